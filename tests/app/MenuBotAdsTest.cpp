// The bot and the house ads, in process on the virtual clock: on a result screen with a
// rewarded offer it taps the offer, watches the countdown, closes the ad and goes on; the real
// house network answers from its worker thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/MenuBot.h"
#include "game/ads/AdController.h"
#include "game/modes/ResultScreens.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "platform/ads/HouseAdNetwork.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

class MenuBotAdsTest : public MenuFixture {};

TEST_F(MenuBotAdsTest, TheBotWatchesTheRewardedOfferToItsRewardAndGoesHome) {
    ASSERT_TRUE(ResultScreens::Register());
    platform::HouseAdConfig config = platform::HouseAdConfig::Defaults();
    for (auto& f : config.formats) {
        f = {1, 0, 0.1f};
    }
    config.rewardedSeconds = 3;
    auto house = std::make_unique<platform::HouseAdNetwork>(
        config, [] { return engine::Time::unscaledTime(); });
    house->SetPresenter(std::make_unique<HouseAdScreens>());
    platform::HouseAdNetwork* net = house.get();
    engine::GameObject& holder = engine.CreateObject("AdController");
    AdController& ads = holder.AddComponent<AdController>(true);
    ads.SetNetwork(std::move(house));
    ads.StartAdController();
    PluginCallbacksManager::Create();
    OpenMenus();
    // Loads are answered on the worker: wait on real time for them, stepping the game's clock.
    ASSERT_TRUE(engine.RunUntil(
        [net] {
            if (net->IsReady(platform::AdFormat::Rewarded, "house-rewarded")) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        30));
    Run(1.1);  // past the pacing that starts with the kind

    int paid = 0;
    testing_support::ScopedListener listen(AdController::events().gaveRewardMethod,
                                           [&paid] { ++paid; });
    MenuBot& bot = engine.CreateObject("MenuBot").AddComponent<MenuBot>();
    bot.matchesWanted = 100;  // it must not stop on this result screen
    Menus().CleanMenus();
    session.gameMode = GameMode::Challenges;
    session.isPlayerWon = true;
    const int before = GameConstants::GetCoins();
    MenuManager::LoadMenu(MenuState::MatchEndMenu);
    ASSERT_TRUE(engine.RunUntil([&] { return bot.adsClosed() > 0; }, 30));
    Run(0.1);  // the close reaches the controller on its next poll
    EXPECT_EQ(bot.rewardedWatched(), 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(GameConstants::GetCoins(), before + 3 * 200) << "the win and its doubling";
    bool loading = false;
    testing_support::ScopedListener leave(session.menuRequested, [&loading](MenuState state) {
        loading = loading || state == MenuState::LoadingMenu;
    });
    EXPECT_TRUE(engine.RunUntil([&] { return loading; }, 10))
        << "then on, through the loading screen";
    ResultScreens::Unregister();
}
