/*
 * Builds the ad side of a run. Start creates the plugin callbacks, and only for the "house"
 * network goes on to build the network, the analytics and the ad controller. Settings come from
 * two JSON files in the content folder; errors in them are logged and the run carries on. The
 * controller isn't started directly: StartRemote ties its start to the remote config's initialized
 * event, so the network has to be set on the controller before that call.
 */
#include "app/AdSetup.h"

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/data/DataReader.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/InappReviewManager.h"
#include "game/ads/VantorAnalysisManager.h"
#include "game/ads/VantorSessionTimeManager.h"
#include "game/menus/NetworkReachability.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/state/GameSession.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/analytics/StoredAnalytics.h"
#include "platform/device/DeviceFacts.h"
#include "platform/remote/RemoteConfigService.h"

namespace AdSetup {
namespace {

// Times are in seconds and both addresses start empty. These initial values are also what a failed
// read falls back to.
struct RemoteSettings {
    std::string remoteConfigUrl;
    std::string analyticsUrl;
    float connectTimeoutSeconds = 3;
    float totalTimeoutSeconds = 8;
};

// Builds the settings in layers: the struct's defaults, then the JSON file, then the addresses
// given by the caller. The caller's addresses are applied after the error check, so they hold even
// when the file can't be used.
RemoteSettings ReadRemoteSettings(const Remote& remote) {
    RemoteSettings read;
    // An address left out switches the fetch or the upload off.
    engine::DataReader doc = engine::DataReader::Load(engine::Paths::Content("ads/remote.json"));
    doc.Only({"remoteConfigUrl", "analyticsUrl", "connectTimeoutSeconds", "totalTimeoutSeconds"});
    doc.Text("remoteConfigUrl", read.remoteConfigUrl);
    doc.Text("analyticsUrl", read.analyticsUrl);
    doc.Float("connectTimeoutSeconds", read.connectTimeoutSeconds, 0.1f, 60);
    doc.Float("totalTimeoutSeconds", read.totalTimeoutSeconds, 0.1f, 300);
    if (!doc.ok()) {
        engine::Log::Error(doc.error() + "; the remote settings run on their defaults");
        // Values read before the error may already sit in the struct, so all of them are dropped
        // rather than mixing half a file with the defaults.
        read = RemoteSettings{};
    }
    if (!remote.remoteConfig.empty()) {
        read.remoteConfigUrl = remote.remoteConfig;
    }
    if (!remote.analyticsUrl.empty()) {
        read.analyticsUrl = remote.analyticsUrl;
    }
    return read;
}

// Hands the analytics SDK over before creating the GameAnalytics component, so it is in place by
// the time the component first runs. The session time object is marked to outlive scene loads.
void StartAnalytics(const RemoteSettings& settings) {
    platform::StoredAnalytics::Settings a;
    a.storeFile = engine::Paths::DataDir() / "analytics.db";
    a.collectorUrl = settings.analyticsUrl;
    // Seconds become whole milliseconds, any fraction cut off: the default 3 gives 3000 and 8
    // gives 8000.
    a.connectTimeoutMs = static_cast<long>(settings.connectTimeoutSeconds * 1000);
    a.totalTimeoutMs = static_cast<long>(settings.totalTimeoutSeconds * 1000);
    GameAnalytics::UseSdk(std::make_shared<platform::StoredAnalytics>(
        std::move(a), std::make_unique<platform::CurlHttpClient>()));
    engine::CreateObject("GameAnalytics").AddComponent<GameAnalytics>();
    engine::CreateObject("VantorSessionTimeManager").AddComponent<VantorSessionTimeManager>();
    engine::DontDestroyOnLoad(*engine::Engine::Current().Find("VantorSessionTimeManager"));
}

// The device profile and the remote settings beside the controller; the controller starts
// once the settings to use are known.
void StartRemote(engine::GameObject& holder, AdController& ads, const RemoteSettings& settings,
                 const Remote& remote, bool timeline) {
    DeviceSettingsManager& device = holder.AddComponent<DeviceSettingsManager>();
    std::string error;
    device.hasTemplate =
        DeviceSettingsManager::LoadBuiltIn(device.templateSettings, device.templateLowEnd, error);
    if (!device.hasTemplate) {
        engine::Log::Error(error + "; without built-in device settings");
    }
    if (!remote.deviceProfile.empty()) {
        platform::DeviceFacts facts;
        if (platform::DeviceFacts::LoadProfile(remote.deviceProfile, facts, error)) {
            // The lambda carries its own copy of the facts, since the local ends with this block
            // while the device manager keeps the function.
            device.facts = [facts] { return facts; };
        } else {
            engine::Log::Error(error + "; the device's own facts are used");
        }
    }
    VantorAnalysisManager& manager = holder.AddComponent<VantorAnalysisManager>(true);
    platform::RemoteConfigService::Settings rs;
    rs.url = settings.remoteConfigUrl;
    rs.connectTimeoutMs = static_cast<long>(settings.connectTimeoutSeconds * 1000);
    rs.totalTimeoutMs = static_cast<long>(settings.totalTimeoutSeconds * 1000);
    rs.waitForFetch = remote.virtualClock;
    manager.SetRemoteService(std::make_unique<platform::RemoteConfigService>(
        std::make_unique<platform::CurlHttpClient>(), std::move(rs)));
    // AdController has a Handle of its own (its callbacks): reach the object's through the base.
    const engine::Ref<engine::Component> controller(&ads);
    // Shared by pointer so that every copy of the handler sees the same flag: if the event fires
    // again, the flag is found set and the controller isn't started twice.
    auto started = std::make_shared<bool>(false);
    manager.OnRemoteConfigInitialized.Add([controller, started, timeline] {
        // The cast down is valid because the reference was made from an AdController. A null means
        // the controller is gone and there is nothing left to start.
        auto* a = static_cast<AdController*>(controller.Get());
        if (a == nullptr || *started) {
            return;
        }
        *started = true;
        a->StartAdController();
        if (timeline) {
            if (DeviceSettingsManager* d = a->gameObject().GetComponent<DeviceSettingsManager>()) {
                std::printf("%s\n", d->Summary().c_str());
                std::fflush(stdout);
            }
        }
    });
}

}  // namespace

void Start(const std::string& network, bool timeline, GameSession& session, const Remote& remote) {
    PluginCallbacksManager::Create();
    if (network != "house") {
        engine::Log::Debug("ads: none in this run");
        return;
    }
    platform::HouseAdConfig config = platform::HouseAdConfig::Defaults();
    std::string error;
    if (!platform::HouseAdConfig::Load(engine::Paths::Content("ads/house.json"), config, error)) {
        engine::Log::Error(error + "; the house ads run on their built-in settings");
    }
    // Copied out now, because config is moved into the network just below and can't be relied on
    // after that.
    const float minAway = config.appOpenMinAwaySeconds;
    auto house = std::make_unique<platform::HouseAdNetwork>(
        std::move(config), [] { return engine::Time::unscaledTime(); });
    house->SetPresenter(std::make_unique<HouseAdScreens>());

    const RemoteSettings settings = ReadRemoteSettings(remote);
    StartAnalytics(settings);
    AdConstants& flags = AdConstants::Get();
    flags.networkReachable = [] { return NetworkReachability::IsReachable(); };
    flags.isInternetAvaialble = true;

    engine::GameObject& holder = engine::CreateObject("AdController");
    AdController& ads = holder.AddComponent<AdController>(true);
    holder.AddComponent<InappReviewManager>();
    ads.SetNetwork(std::move(house));
    StartRemote(holder, ads, settings, remote, timeline);
    if (AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance()) {
        launcher->minAwaySeconds = minAway;
    }

    if (timeline) {
        AdController::Events& events = AdController::events();
        // Each line is flushed at once, so a program reading the output through a pipe sees it
        // when the ad is shown, not when the buffer fills.
        events.adShown.Add(
            [](AdController::AdType type, const std::string& net, const std::string& creative) {
                std::printf("ad %s %s '%s'\n", AdController::AdTypeName(type), net.c_str(),
                            creative.c_str());
                std::fflush(stdout);
            });
        events.gaveRewardMethod.Add([] {
            std::printf("ad REWARDED reward paid\n");
            std::fflush(stdout);
        });
    }
    (void)session;
}

}  // namespace AdSetup
