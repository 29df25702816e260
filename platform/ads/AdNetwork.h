#pragma once
// The ad network the game's ad framework talks to: what a phone's mediation service offers,
// reduced to what the framework calls. Requests are made on the main thread; every answer comes
// back as an AdCallback, which the network queues (from whatever thread produced it) and hands
// over only through Poll, on the main thread. Nothing an implementation does off the main
// thread may touch a game object.
//
// Two networks ship: HouseAdNetwork (the game's own promotions, drawn by the game) and
// ScriptedAdNetwork (tests: each request answered from a list).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
const char* AdFormatName(AdFormat format);

// Where a banner or a medium rectangle stands on the screen.
enum class BannerPosition { TopCenter, TopRight, BottomCenter, BottomLeft, BottomRight, Center };

// Why a request failed, named as the log prints it.
enum class AdError { None, NoFill, NetworkError, Timeout, NotReady, DisplayFailed, NotInitialised };
const char* AdErrorName(AdError error);

// What a paid impression or a loaded ad reports.
struct AdInfo {
    double revenue = 0;  // in the network's currency; 0 for the house network
    std::string networkName;
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string revenuePrecision;
    std::string creative;  // the title of what was shown, for the log and the timeline
};

struct AdCallback {
    enum class Kind {
        Initialised,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,
        RewardReceived,
        RevenuePaid,
    };
    Kind kind = Kind::Initialised;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    AdError error = AdError::None;
    AdInfo info;
};
const char* AdCallbackName(AdCallback::Kind kind);

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Its name in the log and the timeline ("house").
    virtual std::string name() const = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Whether a full-screen ad takes the player out of the game's window (a phone's ad
    // activity), so that its close looks like a return to the game.
    virtual bool adsLeaveTheGame() const { return true; }
    // Answers with an Initialised callback when ready.
    virtual void Initialise() = 0;

    // --- full-screen formats: load answers Loaded or LoadFailed; a show of a ready ad answers
    // Displayed ... Hidden (with RewardReceived for the rewarded formats and RevenuePaid), or
    // DisplayFailed.
    virtual void Load(AdFormat format, const std::string& adUnit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnit) const = 0;
    virtual void Show(AdFormat format, const std::string& adUnit) = 0;

    // --- banners and medium rectangles: a show answers Loaded (then RevenuePaid) or
    // LoadFailed.
    virtual void CreateBanner(AdFormat format, const std::string& adUnit,
                              BannerPosition position) = 0;
    virtual void ShowBanner(AdFormat format, const std::string& adUnit) = 0;
    virtual void HideBanner(AdFormat format, const std::string& adUnit) = 0;

    // Main thread: moves the callbacks due at real time `now` (seconds, the game's unscaled
    // clock) into out, in the order they were produced.
    virtual void Poll(double now, std::vector<AdCallback>& out) = 0;
};

}  // namespace platform
