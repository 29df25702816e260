#pragma once
// An ad network for tests: each load is answered from a list of outcomes, each show from a
// list of scripts, at once (on the next Poll). Tests can also push any callback themselves,
// from any thread, to play the faults of a real network: duplicate, late and out-of-order
// callbacks, or a reward together with a failure.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/CallbackQueue.h"

namespace platform {

class ScriptedAdNetwork final : public AdNetwork {
public:
    enum class LoadAnswer { Fill, NoFill, NetworkError, Silent };
    enum class ShowScript {
        Watched,       // displayed, reward received, hidden
        ClosedEarly,   // displayed, hidden
        DisplayFails,  // display failed
        Silent,        // displayed, then nothing: the test pushes the rest
    };

    // Each format's loads, and the shows, in order; empty lists answer Fill and Watched.
    std::deque<LoadAnswer>& loadAnswers(AdFormat f) { return loadAnswers_[Index(f)]; }
    std::deque<ShowScript> showScripts;
    bool initialiseAtOnce = true;  // false: the test pushes Initialised itself
    double revenue = 0;            // what each paid impression reports
    std::string creative = "Scripted";

    // Any callback, from any thread; handed over by the next Poll.
    void Push(AdCallback callback) { queue_.Post(std::move(callback)); }
    void Push(AdCallback::Kind kind, AdFormat format, std::string adUnit = {});

    // What the framework asked for, by format.
    int loads(AdFormat f) const { return loads_[Index(f)]; }
    int shows(AdFormat f) const { return shows_[Index(f)]; }
    int bannerShows(AdFormat f) const { return bannerShows_[Index(f)]; }
    int bannerHides(AdFormat f) const { return bannerHides_[Index(f)]; }
    bool created(AdFormat f) const { return created_[Index(f)]; }
    bool initialised() const { return initialiseCalls_ > 0; }
    // Marks an ad of the format loaded without a callback (the network's own readiness).
    void SetReady(AdFormat f, bool ready) { ready_[Index(f)] = ready; }

    std::string name() const override { return "scripted"; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialise() override;
    void Load(AdFormat format, const std::string& adUnit) override;
    bool IsReady(AdFormat format, const std::string& adUnit) const override;
    void Show(AdFormat format, const std::string& adUnit) override;
    void CreateBanner(AdFormat format, const std::string& adUnit, BannerPosition position) override;
    void ShowBanner(AdFormat format, const std::string& adUnit) override;
    void HideBanner(AdFormat format, const std::string& adUnit) override;
    void Poll(double now, std::vector<AdCallback>& out) override;

    std::string sdkKey;

private:
    static std::size_t Index(AdFormat f) { return static_cast<std::size_t>(f); }
    AdCallback Make(AdCallback::Kind kind, AdFormat format, const std::string& adUnit) const;

    CallbackQueue queue_;
    std::array<std::deque<LoadAnswer>, 6> loadAnswers_;
    std::array<int, 6> loads_{}, shows_{}, bannerShows_{}, bannerHides_{};
    std::array<bool, 6> ready_{}, created_{};
    int initialiseCalls_ = 0;
};

}  // namespace platform
