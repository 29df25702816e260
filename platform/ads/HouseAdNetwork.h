#pragma once
// The game's own ad network, the default one: it fills requests with the game's promotions
// (the knockout cup, a new character, the power shop) and draws them through a presenter the
// game supplies, with a close button; a rewarded creative counts down before its reward.
//
// Fill rate, load latency and failures come from data/ads/house.json, so that a run meets the
// retry, pacing and no-fill paths for real. A load is decided on the network's worker thread
// (its own random source, seeded from the file, so a run repeats) and its answer is queued to be
// due `latency` seconds of real game time after the request; Poll hands it over on the main
// thread. Shows and banners run on the main thread, through the presenter.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/CallbackQueue.h"

namespace platform {

struct HouseCreative {
    std::string title;                 // "Knockout Cup"
    std::string text;                  // the line under it
    std::string action;                // the call to action on its button
    std::string glyph;                 // the picture the painter draws in its badge
    std::vector<std::string> colours;  // "#rrggbb": the creative's two main colours
};

struct HouseAdConfig {
    struct Format {
        float fill = 1;        // share of requests that get an ad, 0..1
        float errorRate = 0;   // share that fail with a network error, 0..1
        float latency = 0.5f;  // seconds from request to answer
    };
    std::uint32_t seed = 1;
    float initialiseSeconds = 0.2f;
    float rewardedSeconds = 5;  // the countdown before a rewarded creative pays
    // The app-open ad after the window comes back: only after at least this long away.
    float appOpenMinAwaySeconds = 30;
    Format formats[6];  // by AdFormat
    std::vector<HouseCreative> creatives;

    Format& For(AdFormat f) { return formats[static_cast<int>(f)]; }
    const Format& For(AdFormat f) const { return formats[static_cast<int>(f)]; }

    // The built-in settings: full fill, short latency, the three promotions.
    static HouseAdConfig Defaults();
    // Reads the file into out; false with "file: field: what" in error (out keeps what it had).
    static bool Load(const std::filesystem::path& file, HouseAdConfig& out, std::string& error);
    static bool Parse(std::string_view text, const std::string& source, HouseAdConfig& out,
                      std::string& error);
};

// What draws the house creatives: the game's interface. All calls on the main thread.
class HouseAdPresenter {
public:
    // How a creative on screen reports back: RewardReceived, Clicked, Hidden.
    using Report = std::function<void(AdCallback::Kind)>;
    virtual ~HouseAdPresenter() = default;
    // Puts a full-screen creative up; false when it cannot be drawn (the show then fails).
    // A rewarded format reports RewardReceived after rewardSeconds of real time on screen; a
    // close reports Hidden, once.
    virtual bool PresentFullScreen(const HouseCreative& creative, AdFormat format,
                                   float rewardSeconds, Report report) = 0;
    virtual void ShowBanner(const HouseCreative& creative, AdFormat format,
                            BannerPosition position) = 0;
    virtual void HideBanner(AdFormat format) = 0;
};

class HouseAdNetwork final : public AdNetwork {
public:
    // clock: the game's real time in seconds, read on the main thread at each request.
    HouseAdNetwork(HouseAdConfig config, std::function<double()> clock);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // Without one every show fails to display and banners stay invisible.
    void SetPresenter(std::unique_ptr<HouseAdPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    HouseAdPresenter* presenter() const { return presenter_.get(); }
    const HouseAdConfig& config() const { return config_; }

    std::string name() const override { return "house"; }
    void SetSdkKey(const std::string&) override {}
    // Its creatives are drawn in the game's own window.
    bool adsLeaveTheGame() const override { return false; }
    void Initialise() override;
    void Load(AdFormat format, const std::string& adUnit) override;
    bool IsReady(AdFormat format, const std::string& adUnit) const override;
    void Show(AdFormat format, const std::string& adUnit) override;
    void CreateBanner(AdFormat format, const std::string& adUnit, BannerPosition position) override;
    void ShowBanner(AdFormat format, const std::string& adUnit) override;
    void HideBanner(AdFormat format, const std::string& adUnit) override;
    // Hands over every answer due at now; an answer due that the worker has not posted yet is
    // waited for, so that a load's outcome lands at the moment its latency says, on the game's
    // clock, however busy the machine is.
    void Poll(double now, std::vector<AdCallback>& out) override;

    // The worker's thread, for tests that check where answers are made and handled.
    std::thread::id workerId() const { return worker_.get_id(); }

private:
    struct Request {
        AdFormat format;
        std::string adUnit;
        double due;
    };
    struct Slot {
        bool ready = false;    // full-screen: an ad is loaded and not shown yet
        int creative = -1;     // which one
        bool created = false;  // banner: created
        bool wanted = false;   // banner: a show was asked and not hidden since
        BannerPosition position = BannerPosition::BottomCenter;
    };

    void WorkerLoop();
    AdCallback Decide(const Request& request, std::uint64_t draw);
    AdInfo InfoFor(AdFormat format, const std::string& adUnit, int creative) const;
    Slot& SlotOf(AdFormat format) { return slots_[static_cast<int>(format)]; }
    const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<int>(format)]; }

    const HouseAdConfig config_;
    std::function<double()> clock_;
    std::unique_ptr<HouseAdPresenter> presenter_;
    // Shared with the reports of creatives on screen, which may outlive the network.
    std::shared_ptr<CallbackQueue> queue_ = std::make_shared<CallbackQueue>();
    Slot slots_[6];

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;  // the worker posted one more answer
    std::deque<Request> requests_;
    std::uint64_t answers_ = 0;  // answers posted by the worker, in request order
    bool stopping_ = false;
    // Main thread only: the due time of each load asked and not yet known answered, in
    // request order (the worker answers in that order), and how many were asked.
    std::deque<double> dues_;
    std::uint64_t asked_ = 0;
    std::thread worker_;  // last: it starts once everything it reads exists
};

}  // namespace platform
