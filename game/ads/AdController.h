#pragma once
// The one object through which the game asks for advertisements. It starts the ad network,
// keeps the banner kinds (standard, adaptive, medium rectangle) and the four full-screen kinds
// (static, interstitial, rewarded, rewarded interstitial), paces each full-screen kind, retries
// failed loads after 2^min(6, n) s of real time, raises the game-sound event off before and on
// after every full-screen ad, pays rewards through its events and forwards paid impressions to
// the analytics.
//
// Game code reaches it through AdController::instance() and copes with its absence (--ads
// none). The events are the run's (AdController::events()), so a screen can subscribe while
// no controller exists. Every network callback is handled here, on the main thread, in Update:
// the network queues them, whichever thread produced them.
//
// A reward is paid once per rewarded ad that was on screen and was watched: a reward callback
// counts only while its ad is on screen (a late one, after the close, is dropped), a second
// close or a failure after the close is ignored, and a failure clears an earned reward.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/ads/AdNetwork.h"

class InappReviewManager;

class AdController : public engine::Component {
public:
    enum class AdType {
        STATIC = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
        REWARDED_INTERSTITIAL = 3,
        NO_AD = 4,
        OPEN_AD = 5
    };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };
    static const char* AdTypeName(AdType type);

    // The run's framework events.
    struct Events {
        engine::Event<> gaveRewardMethod;           // a rewarded ad closed after its reward
        engine::Event<> cancelRewardedAdMethod;     // ... closed without it
        engine::Event<> noRewardedVideoMethod;      // no rewarded ad to show, or it failed to show
        engine::Event<> reviewDialogMethod;         // PromptRateMenu while rating is allowed
        engine::Event<bool> updateGameSoundMethod;  // false before a full-screen ad, true after
        engine::Event<const std::map<std::string, std::string>&> onRemoteConfigSuccess;
        // A full-screen ad went up: its kind, network and creative (the timeline's line).
        engine::Event<AdType, const std::string&, const std::string&> adShown;
    };
    static Events& events();

    // The registered controller, or nullptr.
    static AdController* instance();

    AdController() = default;
    // instanced: registers as instance() (set before Awake runs, so it is a constructor's).
    explicit AdController(bool instanced) : isInstanced(instanced) {}

    // --- scene settings
    std::string SdkKey = "house";
    std::string StaticAdUnitId;  // empty: no static ads; STATIC requests use the interstitial
    std::string InterstitialAdUnitId = "house-interstitial";
    std::string RewardedAdUnitId = "house-rewarded";
    std::string RewardedInterstitialAdUnitId = "house-rewarded-interstitial";
    std::string BannerAdUnitId = "house-banner";
    bool isSmartBanner = false;
    std::string AdaptiveBannerAdUnitId;  // empty: one banner strip is enough
    std::string MRECBannerAdUnitId = "house-mrec";
    platform::BannerPosition bannerPosition = platform::BannerPosition::BottomRight;
    platform::BannerPosition adaptiveBannerPosition = platform::BannerPosition::BottomCenter;
    platform::BannerPosition NativeBannerPos = platform::BannerPosition::Center;
    bool showAdsOnBecomeActive = false;
    bool showAppOpenAdOnInitialize = false;
    bool showBannerOnInitialization = false;
    bool showAdaptiveBannerOnInitialization = false;
    bool dontDestroyOnLoad = true;
    bool isInstanced = false;  // only an instanced controller registers as instance()
    engine::Ref<InappReviewManager> iapInstance;

    // The network the controller talks to; set before StartAdController.
    void SetNetwork(std::unique_ptr<platform::AdNetwork> network);
    platform::AdNetwork* network() const { return network_.get(); }

    // --- requests
    void ShowAd(AdType type);
    void LoadAd(AdType type);
    void ChangeState();
    void StartAdController();
    bool isSdkInitialized() const { return isSdkInitialized_; }
    int staticAdCount() const { return staticAdCount_; }

    // --- banners
    void ShowBannerAd() { ShowBannerAd(BannerAdTypes::BANNER, false); }
    void ShowBannerAd(BannerAdTypes type, bool IsFirstCall);
    void HideBannerAd() { HideBanner(); }
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }
    void ShowAdaptiveBannerAd() { ShowAdaptiveBanner(); }
    void HideAdaptiveBannerAd() { HideAdaptiveBanner(); }
    void showNativeBannerAd() { ShowMRec(); }
    void hideNativeBannerAd() { HideMRec(); }
    void ToggleBannerVisibility(bool show);
    void ToggleAdaptiveBannerVisibility(bool show);
    void ToggleMRecVisibility(bool show);
    void ShowBanner();
    void HideBanner();
    bool IsBannerAdReadyToLoad() const;
    bool IsBannerAdAvailable() const;
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    bool IsAdaptiveBannerAdReadToLoad() const;
    bool IsAdaptiveBannerAdAvailable() const;
    void ShowMRec();
    void HideMRec();
    bool IsMRecBannerAdReadToLoad() const;
    bool IsMRecBannerAdAvailable() const;
    // The banner of that kind has loaded since it was last requested or hidden.
    bool isBannerShowing(BannerAdTypes type) const;

    // --- full-screen kinds
    void LoadStatic() { LoadStep(Kind::Static); }
    void ShowStatic() { ShowStep(Kind::Static); }
    bool IsStaticReadyToLoad() const { return ReadyToLoad(Kind::Static); }
    bool IsStaticAdAvailable() const { return Available(Kind::Static); }
    void ResetStaticTime() { ResetTime(Kind::Static); }
    void LoadInterstitial() { LoadStep(Kind::Interstitial); }
    void ShowInterstitial() { ShowStep(Kind::Interstitial); }
    bool IsInterstitialReadyToLoad() const { return ReadyToLoad(Kind::Interstitial); }
    bool IsInterstitialAdAvailable() const { return Available(Kind::Interstitial); }
    void ResetInterstitialTime() { ResetTime(Kind::Interstitial); }
    void LoadRewardedAd() { LoadStep(Kind::Rewarded); }
    void ShowRewardedAd();
    bool IsRewardedAdReadyToLoad() const { return ReadyToLoad(Kind::Rewarded); }
    bool IsRewardedAdAvailable() const { return Available(Kind::Rewarded); }
    void ResetRewardedTime() { ResetTime(Kind::Rewarded); }
    void LoadRewardedInterstitialAd() { LoadStep(Kind::RewardedInterstitial); }
    void ShowRewardedInterstitialAd();
    bool IsRewardedInterstitialAdReadyToLoad() const {
        return ReadyToLoad(Kind::RewardedInterstitial);
    }
    bool IsRewardedInterstitialAdAvailable() const { return Available(Kind::RewardedInterstitial); }
    void ResetRewardedInterstitialTime() { ResetTime(Kind::RewardedInterstitial); }
    // The mediation network's own app-open path is unused: app-open ads come through the
    // AppOpenAdManager.
    bool IsAppOpenAdAvailable() const { return false; }
    bool IsAppOpenAdReadyToLoad() const { return false; }
    void ShowAdIfReady();

    // Consecutive load failures: static and interstitial share one counter.
    int interstitialRetryAttempt() const { return interstitialRetryAttempt_; }
    int rewardedRetryAttempt() const { return rewardedRetryAttempt_; }
    bool isLoading(AdType type) const;
    // A full-screen ad of the kind is on screen (shown and not yet closed or failed).
    bool isOnScreen(AdType type) const;

    // --- outcomes and events
    void NoAdAvailable();
    void GaveReward();
    void CancelReward();
    void DecideForReward();
    void UpdateGameSound(bool status);
    void UpdateGame_Sounds_Banners(bool status) { UpdateGameSound(status); }
    void PromptRateMenu(bool ratePopUp);
    void OnRemoteConfigCompleteFetching(const std::map<std::string, std::string>& values);

    // 2^min(6, n) seconds: the wait before the n-th consecutive failed load is retried.
    static float RetryDelay(int failures);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Kind { Static = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3 };
    struct FullScreen {
        const char* name;        // "Interstitial", for the log lines
        const char* notReady;    // "Interstitial Ad"
        const char* initialise;  // "interstitial Ad"
        AdType type;
        platform::AdFormat format;
        bool loading = false;
        bool started = false;
        bool onScreen = false;
        bool revenueReported = false;
        double anchor = 0;  // real time of its start or its last close
    };
    struct Banner {
        const char* name;
        BannerAdTypes type;
        platform::AdFormat format;
        bool showing = false;
        bool loading = false;
        bool started = false;
    };

    FullScreen& Of(Kind kind) { return fullScreen_[static_cast<unsigned>(kind) % 4]; }
    const FullScreen& Of(Kind kind) const { return fullScreen_[static_cast<unsigned>(kind) % 4]; }
    Banner& Of(BannerAdTypes type) { return banners_[static_cast<unsigned>(type) % 3]; }
    const Banner& Of(BannerAdTypes type) const { return banners_[static_cast<unsigned>(type) % 3]; }
    const std::string& UnitOf(Kind kind) const;
    const std::string& UnitOf(BannerAdTypes type) const;
    bool ShowFlag(Kind kind) const;
    bool ShowFlag(BannerAdTypes type) const;
    int& RetryOf(Kind kind);
    static bool Configured(const std::string& unit) { return !unit.empty(); }
    static bool Rewarded(Kind kind) {
        return kind == Kind::Rewarded || kind == Kind::RewardedInterstitial;
    }

    bool ReadyToLoad(Kind kind) const;
    bool Available(Kind kind) const;
    void ResetTime(Kind kind);
    void LoadStep(Kind kind);
    void ShowStep(Kind kind);
    void RewardedRequest(Kind kind);
    void StartKind(Kind kind);
    void StartBanner(BannerAdTypes type);
    bool BannerReadyToLoad(BannerAdTypes type) const;
    bool BannerAvailable(BannerAdTypes type) const;
    void TrackAdRevenue(const char* adString, const platform::AdInfo& info);
    engine::Routine RetryLoad(Kind kind, float delay);

    void Handle(const platform::AdCallback& callback);
    void OnSdkInitialized();
    void HandleFullScreen(Kind kind, const platform::AdCallback& callback);
    void HandleFullScreenCallback(Kind kind, const platform::AdCallback& callback);
    void HoldGameWhileCovered();
    void HandleBanner(BannerAdTypes type, const platform::AdCallback& callback);
    // The kind a callback of a full-screen format belongs to, by its ad unit; false for a
    // unit that is none of ours.
    bool KindOf(const platform::AdCallback& callback, Kind& out) const;

    std::unique_ptr<platform::AdNetwork> network_;
    std::vector<platform::AdCallback> inbox_;
    bool published_ = false;
    bool isSdkInitialized_ = false;
    bool holdingTime_ = false;  // a full-screen ad is up and game time is held for it
    int interstitialRetryAttempt_ = 0;
    int rewardedRetryAttempt_ = 0;
    int rewardedInterstitialRetryAttempt_ = 0;
    int staticAdCount_ = 0;
    FullScreen fullScreen_[4] = {
        {"Static", "Static Ad", "Static Ad", AdType::STATIC, platform::AdFormat::Interstitial},
        {"Interstitial", "Interstitial Ad", "interstitial Ad", AdType::INTERSTITIAL,
         platform::AdFormat::Interstitial},
        {"Rewarded ad", "Rewarded Ad", "Rewarded Ad", AdType::REWARDED,
         platform::AdFormat::Rewarded},
        {"Rewarded interstitial ad", "Rewarded interstitial Ad", "Rewarded interstitial Ad",
         AdType::REWARDED_INTERSTITIAL, platform::AdFormat::RewardedInterstitial},
    };
    Banner banners_[3] = {
        {"Banner ad", BannerAdTypes::BANNER, platform::AdFormat::Banner},
        {"Adaptive Banner ad", BannerAdTypes::ADAPTIVE, platform::AdFormat::Banner},
        {"MRec ad", BannerAdTypes::NATIVE, platform::AdFormat::MRec},
    };
};
