#pragma once
// The ad framework's switchboard: the switches, timers and counters the ad controller reads
// before every load and show, and that the device profile writes once it has classified the
// device. One record per run, owned by the session (AdConstants::Get()), so a fresh engine
// starts from the defaults below. Beside it, small helpers: the rating-prompt gate, the
// app-open session rule, the session counter, the network test, the installed-package test
// and the colouring of log lines.

#include <functional>
#include <string>
#include <vector>

class AdConstants {
public:
    // The ad moment that AdController::ChangeState turns into a request.
    enum class States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        OnRewardedInterstitial = 9,
    };
    enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };

    // The run's record.
    static AdConstants& Get();

    States currentState = States::OnGameOver;
    std::string packageName = "com.pitchduel.game";
    bool isInternetAvaialble = false;
    bool shouldShowRateMenu = false;
    bool isfirstTime = false;
    bool isLowEndDevice = false;
    bool limitAds = false;
    bool showBannerAd = true;
    bool showAdaptiveBannerAd = true;
    bool showNativeBannerAd = true;
    bool showStaticAd = true;
    bool showInterstitialAd = true;
    bool showRewardedAd = true;
    bool showRewardedInterstitialAd = true;
    // App-open ads: the mediation network's own path (inert in the controller) and the
    // app-open manager's.
    bool showMediationAppOpen = true;
    bool showAppOpenManagerAd = true;
    int adDelay = 1;  // seconds between a full-screen kind's dismissal and its next show
    // The user earned the reward of the rewarded ad on screen; read and cleared at its close.
    bool sawRewarded = false;
    bool sawCompleteRewardedAd = false;
    bool isRewardedAdClosed = false;
    bool isInternetWorking = false;
    bool isInternetBeingChecked = false;
    int maxTryForInternet = 3;
    int curTryForInternet = 0;
    bool IsAdWasShowing = false;
    bool isUiOverNgui = false;
    bool showAppOpenAfterAd = false;
    int firstAppOpenSession = 0;

    // What the device tells: whether a carrier or local network is reachable, and the
    // installed application identifiers. The app sets them; unset, there is no network and
    // nothing is installed.
    std::function<bool()> networkReachable;
    std::function<std::vector<std::string>()> installedPackages;

    // --- helpers
    // "RATE_KEY" reads 1 (a missing key counts as 1).
    static bool shouldDisplayRateMenu();
    // The user rated: "RATE_KEY" = 0, flushed; the standard banner hides.
    static void userHasRatedApp();
    // The "GameSession" count (default 0) is a multiple of firstAppOpenSession; a divisor of 0
    // holds only while the count is 0.
    static bool CanShowFirstAppOpen();
    static void CountGameSession();
    static bool shouldDisplayCPMenu();
    static bool isInternetReachable();
    // isInternetAvaialble and isInternetReachable(); the network is not asked while the
    // switch is off.
    static bool GetInternetStatus();
    static bool checkPackageAppIsPresent(const std::string& package);
    // "<color=Green><b>text</b></color>" for log lines.
    static std::string Colorize(const std::string& text, const std::string& color, bool bold);
};
