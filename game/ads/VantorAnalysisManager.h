#pragma once
// The ad framework's analytics and remote-settings manager. When first active it sets up its
// remote entries ("Device_Settings", "LowEndDevices" and any the scene added), starts the
// analytics and fetches the remote settings; the completion arrives on the main thread (its
// Update polls the service). A fetched document the game cannot read is refused with one red
// line, and the one kept from an earlier run (in the save), else the built-in settings, stand.
// OnRemoteConfigInitialized is raised once the settings to use are known, fetched or not.
//
// It also sends the framework's ad events: the ad kind just before a full-screen ad shows,
// every banner load and every paid impression.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ads/AdController.h"
#include "platform/ads/AdNetwork.h"
#include "platform/remote/RemoteConfigService.h"

class VantorAnalysisManager : public engine::Component {
public:
    enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };
    // One remote value the game reads; a fetched key applies to every entry whose name
    // contains it.
    struct RemoteData {
        std::string name;
        DataType type = DataType::STRING;
        int DefaultValue_Number = 0;
        std::string DefaultValue_String;
        bool DefaultValue_Boolean = false;
        std::string DefaultValue_Json;
        std::shared_ptr<engine::Event<const RemoteData&>> onFetched;
    };
    // Where the framework's ad events go: the analytics back end (SDK), the same under the
    // engine's event shape (ENGINE), nowhere (OTHER), nowhere with a log line (NONE).
    enum class AnalyticsType { ENGINE = 0, SDK = 1, OTHER = 2, NONE = 3 };

    static VantorAnalysisManager* Instance();

    VantorAnalysisManager() = default;
    explicit VantorAnalysisManager(bool instanced) : isInstanced(instanced) {}

    // --- scene settings
    bool isInstanced = false;
    AnalyticsType analyticsType = AnalyticsType::SDK;
    bool sendAnalytics = true;
    bool fetchOnStart = true;  // the fetch follows the analytics start
    std::string appVersion = "0.1";

    std::vector<RemoteData> remote_Data;
    engine::Event<> OnRemoteConfigInitialized;
    engine::Event<> OnAnalyticsInitialized;

    // The service the fetch goes through; set before the first frame.
    void SetRemoteService(std::unique_ptr<platform::RemoteConfigService> service);
    platform::RemoteConfigService* service() const { return service_.get(); }

    void SetupPluginRemoteData();
    void FetchRemoteConfig();
    void OnRemoteDataFetched(const platform::RemoteValues& values);
    void OnFetchAdsSettings(const RemoteData& entry);
    void OnFetchLowEndDevicesSettings(const RemoteData& entry);
    const RemoteData* Entry(const std::string& name) const;
    // Where the settings in use came from: "fetched", "cached", "built-in" (empty before).
    const std::string& settingsSource() const { return source_; }

    // --- the framework's ad events
    void AdAnalysis(AdController::BannerAdTypes adType);
    void AdAnalysis(AdController::AdType adType);
    void AdAnalysis(const std::string& adType);
    void PaidAdAnalytics(const std::string& adString, const platform::AdInfo& info);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartAnalytics();
    void OnFetchComplete();
    // The settings document's Device_Settings value (every key that lands in that entry) can
    // be read; false with the reason.
    bool Acceptable(const platform::RemoteValues& values, std::string& error) const;
    // A fetch failed or was refused: the kept document, else the built-in settings.
    void UseFallback();

    std::unique_ptr<platform::RemoteConfigService> service_;
    bool published_ = false;
    std::string source_;
};
