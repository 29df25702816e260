#include "app/AdSetup.h"

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/GameAnalytics.h"
#include "game/ads/InappReviewManager.h"
#include "game/menus/NetworkReachability.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/state/GameSession.h"
#include "platform/ads/HouseAdNetwork.h"

namespace AdSetup {

void Start(const std::string& network, bool timeline, GameSession& session) {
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
    const float minAway = config.appOpenMinAwaySeconds;
    auto house = std::make_unique<platform::HouseAdNetwork>(
        std::move(config), [] { return engine::Time::unscaledTime(); });
    house->SetPresenter(std::make_unique<HouseAdScreens>());

    engine::CreateObject("GameAnalytics").AddComponent<GameAnalytics>();
    engine::DontDestroyOnLoad(*engine::Engine::Current().Find("GameAnalytics"));
    AdConstants& flags = AdConstants::Get();
    flags.networkReachable = &NetworkReachability::IsReachable;
    flags.isInternetAvaialble = true;

    engine::GameObject& holder = engine::CreateObject("AdController");
    AdController& ads = holder.AddComponent<AdController>(true);
    holder.AddComponent<InappReviewManager>();
    ads.SetNetwork(std::move(house));
    ads.StartAdController();
    if (AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance()) {
        launcher->minAwaySeconds = minAway;
    }

    if (timeline) {
        AdController::Events& events = AdController::events();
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
