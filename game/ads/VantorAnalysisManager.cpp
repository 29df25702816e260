/*
 * Brings remote settings into the game and reports ad events to analytics. Start registers the
 * entries, opens analytics and, if wanted, begins a fetch whose result arrives in OnFetchComplete.
 * Accepted values go through OnRemoteDataFetched, which updates matching entries, calls their
 * listeners and hands the values to the ad controller. A failure or refusal leads to UseFallback,
 * which tries the saved copy and otherwise leaves the built-in settings in place. The analytics
 * half does not depend on the fetch: sendAnalytics gates it and analyticsType shapes what is sent.
 */
#include "game/ads/VantorAnalysisManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdConstants.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/ads/GameAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::Log;
using engine::Str;
using platform::RemoteConfigService;

namespace {

std::string Green(const std::string& text) {
    return AdConstants::Colorize(text, "green", true);
}
std::string Red(const std::string& text) {
    return AdConstants::Colorize(text, "red", true);
}

// These serve both as entry names and as the text that incoming keys are matched against in
// Acceptable and OnRemoteDataFetched.
constexpr const char* kDeviceSettings = "Device_Settings";
constexpr const char* kLowEndDevices = "LowEndDevices";

}  // namespace

VantorAnalysisManager* VantorAnalysisManager::Instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<VantorAnalysisManager>() : nullptr;
}

void VantorAnalysisManager::SetRemoteService(std::unique_ptr<RemoteConfigService> service) {
    service_ = std::move(service);
}

// With isInstanced false the component still runs but is not published for Instance() to find.
// published_ records that this object is the registered one, so a refused duplicate does not
// withdraw the real one in OnDestroy.
void VantorAnalysisManager::Awake() {
    if (!isInstanced) {
        return;
    }
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    published_ = true;
}

void VantorAnalysisManager::OnDestroy() {
    if (GameSession* session = GameSession::Find(); session != nullptr && published_) {
        session->Withdraw(*this);
    }
}

// OnRemoteDataFetched fills only entries already in remote_Data, so they are registered before any
// fetch begins.
void VantorAnalysisManager::Start() {
    SetupPluginRemoteData();
    StartAnalytics();
    if (fetchOnStart) {
        FetchRemoteConfig();
    }
}

void VantorAnalysisManager::Update() {
    if (service_) {
        service_->Poll();
    }
}

// ---------------------------------------------------------------- remote settings

void VantorAnalysisManager::SetupPluginRemoteData() {
    // Without a template on the same game object there are no defaults to register, so no entries
    // are added and no listener here passes a fetched document on to DeviceSettingsManager.
    DeviceSettingsManager* device = gameObject().GetComponent<DeviceSettingsManager>();
    if (device == nullptr || !device->hasTemplate) {
        return;
    }
    auto add = [this](const char* name, const std::string& json,
                      void (VantorAnalysisManager::*on)(const RemoteData&)) {
        RemoteData entry;
        entry.name = name;
        entry.type = DataType::JSON;
        entry.DefaultValue_Json = json;
        // Held by shared_ptr, so copies of the entry, such as the one made in OnRemoteDataFetched,
        // share one listener list.
        entry.onFetched = std::make_shared<engine::Event<const RemoteData&>>();
        // The listener keeps a Ref instead of the bare this pointer, so a call that comes after
        // the component is gone finds null and does nothing.
        engine::Ref<VantorAnalysisManager> self(this);
        entry.onFetched->Add([self, on](const RemoteData& e) {
            if (VantorAnalysisManager* m = self.Get()) {
                (m->*on)(e);
            }
        });
        remote_Data.push_back(std::move(entry));
    };
    const std::string settings = device->templateSettings.ToJson();
    Log::Debug("Defaul Device Json Settings " + settings);
    add(kDeviceSettings, settings, &VantorAnalysisManager::OnFetchAdsSettings);
    const std::string lowEnd = device->templateLowEnd.ToJson();
    Log::Debug("Defaul Low End Json Settings " + lowEnd);
    add(kLowEndDevices, lowEnd, &VantorAnalysisManager::OnFetchLowEndDevicesSettings);
}

// Needs the exact name and gives nullptr when there is none. The pointer leads into remote_Data,
// so do not keep it while the list may change.
const VantorAnalysisManager::RemoteData* VantorAnalysisManager::Entry(
    const std::string& name) const {
    for (const RemoteData& e : remote_Data) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// Without a service the step still finishes: OnRemoteConfigInitialized is raised at once, so code
// waiting for it goes on with the built-in settings. source_ is set first, so a listener that
// reads it sees the outcome.
void VantorAnalysisManager::FetchRemoteConfig() {
    if (!service_) {
        Log::Debug("remote settings: no service; the built-in settings stand");
        source_ = "built-in";
        OnRemoteConfigInitialized.Raise();
        return;
    }
    engine::Ref<VantorAnalysisManager> self(this);
    service_->FetchAsync([self] {
        if (VantorAnalysisManager* m = self.Get()) {
            m->OnFetchComplete();
        }
    });
}

// A trial parse: the parsed objects are thrown away and only the verdict counts. Keys that match
// neither name are passed over, an empty set is accepted, and the first failure ends the check.
bool VantorAnalysisManager::Acceptable(const platform::RemoteValues& values,
                                       std::string& error) const {
    for (const auto& [key, value] : values) {
        if (std::string(kDeviceSettings).find(key) != std::string::npos) {
            DeviceSettings parsed;
            if (!DeviceSettings::Parse(value.text, "Device_Settings", parsed, error)) {
                return false;
            }
        }
        if (std::string(kLowEndDevices).find(key) != std::string::npos) {
            LowEndDevicesRoot parsed;
            if (!LowEndDevicesRoot::Parse(value.text, "LowEndDevices", parsed, error)) {
                return false;
            }
        }
    }
    return true;
}

// Pending returns without raising anything. Each other ending raises OnRemoteConfigInitialized
// once, after source_ is set and any values have been delivered.
void VantorAnalysisManager::OnFetchComplete() {
    const RemoteConfigService::FetchInfo& info = service_->Info();
    switch (info.lastFetchStatus) {
        case RemoteConfigService::FetchStatus::Pending:
            Log::Debug("Latest Fetch call still pending.");
            return;
        case RemoteConfigService::FetchStatus::Failure:
            Log::Debug("Fetch encountered an error.");
            break;
        case RemoteConfigService::FetchStatus::Success:
            Log::Debug("Fetch completed successfully!");
            break;
    }
    std::string refused;
    // A completed download is not enough; its documents must parse as well. The check comes before
    // SetRemoteSettingsCache, so a refused document does not replace the copy kept in the save.
    if (info.lastFetchStatus == RemoteConfigService::FetchStatus::Success &&
        Acceptable(service_->fetched(), refused)) {
        GameConstants::SetRemoteSettingsCache(service_->fetchedText());
        service_->ActivateAsync([](const std::string& fetchTime) {
            Log::Debug("Remote data loaded and ready (last fetch time " + fetchTime + ").");
        });
        source_ = "fetched";
        OnRemoteDataFetched(service_->GetAll());
        OnRemoteConfigInitialized.Raise();
        return;
    }
    // refused is filled only when the download worked but its content failed the check, and it
    // then takes the place of the service's own error. The comparison below needs the exact
    // wording for a missing address; any other wording turns the quiet debug line into a warning.
    const std::string why =
        refused.empty() ? info.error : "the fetched remote settings are refused: " + refused;
    // Without an address nothing was tried: nothing for the player to hear about.
    const bool tried = why != "no remote settings address is set";
    const std::string line = Red("Local Json Activated Reason: " + why);
    tried ? Log::Warning(line) : Log::Debug(line);
    UseFallback();
    OnRemoteConfigInitialized.Raise();
    if (info.lastFailureReason == RemoteConfigService::FailureReason::Throttled) {
        Log::Debug(Str("Fetch throttled until ", info.throttledEndTime));
    } else if (refused.empty()) {
        Log::Debug("Fetch failed for unknown reason");
    }
}

// The saved text goes through the same parse and check as a fresh document, so a copy that no
// longer reads ends in the built-in settings and not in a half-applied set.
void VantorAnalysisManager::UseFallback() {
    const std::string cached = GameConstants::GetRemoteSettingsCache();
    if (!cached.empty()) {
        platform::RemoteValues values;
        std::string error;
        if (RemoteConfigService::ParseDocument(cached, values, error) &&
            Acceptable(values, error)) {
            Log::Debug("remote settings: using the ones kept from an earlier fetch");
            source_ = "cached";
            OnRemoteDataFetched(values);
            return;
        }
        Log::Warning(Red("the remote settings kept in the save cannot be read (" + error +
                         "); using the built-in settings"));
    }
    // Nothing is delivered on this path: the entries keep their defaults and deviceSettingsJson
    // stays as it was. If that is empty, DeviceSettingsManager writes out its own template.
    source_ = "built-in";
}

// Serves fetched and cached values alike. Entry listeners run before the ad controller is told, so
// a matching document is already in deviceSettingsJson when OnRemoteConfigCompleteFetching is
// called.
void VantorAnalysisManager::OnRemoteDataFetched(const platform::RemoteValues& values) {
    try {
        std::map<std::string, std::string> all;
        for (const auto& [key, value] : values) {
            all[key] = value.text;
            for (RemoteData& entry : remote_Data) {
                if (entry.name.find(key) == std::string::npos) {
                    continue;
                }
                switch (entry.type) {
                    case DataType::NUMBER: {
                        const double n = value.AsNumber();
                        // Converting a double outside the int range, or a NaN, is undefined, so
                        // these become 0; n != n is true only for a NaN. A value of 12.9 becomes
                        // 12, and 3000000000 becomes 0.
                        entry.DefaultValue_Number = n > 2147483647.0 || n < -2147483648.0 || n != n
                                                        ? 0
                                                        : static_cast<int>(n);
                        break;
                    }
                    case DataType::STRING:
                        entry.DefaultValue_String = value.text;
                        break;
                    case DataType::JSON:
                        entry.DefaultValue_Json = value.text;
                        break;
                    case DataType::BOOLEAN:
                        entry.DefaultValue_Boolean = value.AsBool();
                        break;
                }
                if (entry.onFetched) {
                    // The listeners may change the list; hand them a copy.
                    const RemoteData copy = entry;
                    copy.onFetched->Raise(copy);
                }
            }
        }
        // The map holds the text of each key, including keys that no entry matched.
        if (AdController* ads = AdController::instance()) {
            ads->OnRemoteConfigCompleteFetching(all);
        }
        Log::Debug(Green("Custom Remote Settings Fetched"));
    } catch (const std::exception& e) {
        // An exception ends the delivery but not the start-up: control returns to OnFetchComplete,
        // which still raises OnRemoteConfigInitialized.
        Log::Error(e.what());
        Log::Error(Red(std::string("Local Json Activated Reason:") + e.what()));
    }
}

// Hands over the raw text only; it is parsed when DeviceSettingsManager::ApplyDeviceSettings runs,
// so this has to happen before that call to have an effect.
void VantorAnalysisManager::OnFetchAdsSettings(const RemoteData& entry) {
    Log::Debug(Green("Android Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json));
    if (DeviceSettingsManager* device = gameObject().GetComponent<DeviceSettingsManager>()) {
        device->deviceSettingsJson = entry.DefaultValue_Json;
    }
}

void VantorAnalysisManager::OnFetchLowEndDevicesSettings(const RemoteData& entry) {
    Log::Debug(
        Green("Low End Devices Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json));
}

// ---------------------------------------------------------------- analytics

void VantorAnalysisManager::StartAnalytics() {
    Log::Debug("Checking Dependencies");
    // The back end has to be set through GameAnalytics::UseSdk before Start runs, because
    // sendAnalytics is decided here. OnAnalyticsInitialized is raised in both cases, so it does
    // not by itself mean that events will be sent.
    if (GameAnalytics::Sdk() != nullptr) {
        sendAnalytics = true;
        Log::Debug("=================> Analytics Initialized Successfully =================>");
    } else {
        Log::Debug("=================> Analytics Initialization Failed =================>");
    }
    OnAnalyticsInitialized.Raise();
}

// Only translates the type into a word; the string overload decides whether and in what shape it
// is sent.
void VantorAnalysisManager::AdAnalysis(AdController::BannerAdTypes adType) {
    switch (adType) {
        case AdController::BannerAdTypes::BANNER:
            return AdAnalysis(std::string("ad_banner"));
        case AdController::BannerAdTypes::ADAPTIVE:
            return AdAnalysis(std::string("ad_adaptive_banner"));
        case AdController::BannerAdTypes::NATIVE:
            return AdAnalysis(std::string("ad_native"));
    }
}

void VantorAnalysisManager::AdAnalysis(AdController::AdType adType) {
    switch (adType) {
        case AdController::AdType::STATIC:
            return AdAnalysis(std::string("ad_static"));
        case AdController::AdType::INTERSTITIAL:
            return AdAnalysis(std::string("ad_interstitial"));
        case AdController::AdType::REWARDED:
            return AdAnalysis(std::string("ad_rewarded"));
        case AdController::AdType::REWARDED_INTERSTITIAL:
            return AdAnalysis(std::string("ad_rewarded_interstitial"));
        case AdController::AdType::NO_AD:
            return AdAnalysis(std::string("ad_no_reward"));
        case AdController::AdType::OPEN_AD:
            return AdAnalysis(std::string("ad_app_open"));
    }
}

// The same word travels in two shapes. For a rewarded ad, ENGINE logs the event Ads_Analysis with
// a parameter named by appVersion whose value is ad_rewarded, while SDK logs an event called
// ad_rewarded without parameters.
void VantorAnalysisManager::AdAnalysis(const std::string& adType) {
    if (!sendAnalytics) {
        return;
    }
    platform::AnalyticsSdk* sdk = GameAnalytics::Sdk();
    try {
        switch (analyticsType) {
            case AnalyticsType::ENGINE:
                // sendAnalytics remembers what StartAnalytics saw, so the back end is tested again
                // at each send.
                if (sdk != nullptr) {
                    sdk->LogEvent("Ads_Analysis", {{appVersion, adType}});
                }
                break;
            case AnalyticsType::SDK:
                if (sdk != nullptr) {
                    sdk->LogEvent(adType);
                }
                break;
            case AnalyticsType::NONE:
                Log::Debug("No analytics sent");
                break;
            case AnalyticsType::OTHER:
                break;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("analytics: ") + e.what());
    }
}

// The unnamed first argument is not used; the details of the ad come from info. SDK and ENGINE
// differ in event name and in parameter names, so a query written for one does not find the
// other's events. NONE and OTHER send nothing.
void VantorAnalysisManager::PaidAdAnalytics(const std::string&, const platform::AdInfo& info) {
    if (!sendAnalytics) {
        return;
    }
    platform::AnalyticsSdk* sdk = GameAnalytics::Sdk();
    switch (analyticsType) {
        case AnalyticsType::SDK:
            if (sdk != nullptr) {
                sdk->LogEvent("paid_ad_impressions_new", {{"ad_platform", std::string("house")},
                                                          {"ad_source", info.networkName},
                                                          {"ad_unit_name", info.adUnitIdentifier},
                                                          {"ad_format", info.adFormat},
                                                          {"value", info.revenue},
                                                          {"currency", std::string("USD")}});
            }
            break;
        case AnalyticsType::ENGINE:
            if (sdk != nullptr) {
                sdk->LogEvent("paid_ad_impressions", {{"valueMicros", info.revenue},
                                                      {"currency", std::string("USD")},
                                                      {"precision", info.revenuePrecision},
                                                      {"network", info.networkName}});
            }
            break;
        case AnalyticsType::NONE:
            Log::Debug("No analytics sent");
            break;
        case AnalyticsType::OTHER:
            break;
    }
}
