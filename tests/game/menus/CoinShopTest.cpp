/*
 * Plays the coin shop from the player's side: the shop is opened through the plus button in the
 * header, a pack's watch button is tapped, and time runs until the rewarded ad has paid. The
 * balance and the pack's stored ad count are then read back. The fixture starts without ads, so a
 * test that wants them calls StartAds before tapping.
 */
#include <memory>

#include "engine/store/Prefs.h"
#include "game/menus/ShopMenuListner.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class CoinShopTest : public MenuFixture {
protected:
    // Returns null when no screen is up or the current one is not the shop, so callers assert
    // before using it.
    ShopMenuListner* OpenShop() {
        OpenMenus();
        EXPECT_TRUE(Tap(Menus().header, "Header/CoinBase/CoinPlus"));
        Step();
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<ShopMenuListner>() : nullptr;
    }
    static constexpr double kPaced = 40;  // one rewarded ad played and the next allowed
};

TEST_F(CoinShopTest, APackPaysAfterItsLastAdAndItsProgressOutlivesTheScreen) {
    StartAds();
    ShopMenuListner* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const int before = GameConstants::GetCoins();

    ASSERT_TRUE(Tap(shop->screen, "Panel/Pack2/WatchBtn"));
    Run(kPaced);
    EXPECT_EQ(GameConstants::GetCoins(), before) << "one ad of two";
    EXPECT_EQ(engine::Prefs::GetInt("AdCount_CoinShopPack2"), 1);
    // rfind with position 0 can match only at the start, so a result of 0 means the progress text
    // begins with "1", whatever follows it.
    EXPECT_EQ(
        ScreenLayout::Find<engine::Text>(shop->screen, "Panel/Pack2/Progress")->text.rfind("1", 0),
        0u);

    // Closed and opened again: the count is where it was.
    Menus().CleanMenus();
    MenuManager::LoadMenu(MenuState::MainMenu);
    Step();
    shop = nullptr;
    ASSERT_TRUE(Tap(Menus().header, "Header/CoinBase/CoinPlus"));
    Step();
    // CleanMenus took the old screen down, so the shop is looked up again instead of reusing the
    // first pointer.
    shop = Menus().currentScreen->GetComponent<ShopMenuListner>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Tap(shop->screen, "Panel/Pack2/WatchBtn"));
    Run(kPaced);
    // The second ad completes the pack: the count goes 0, 1, then back to 0, and the 100 coins
    // come in one payment.
    EXPECT_EQ(GameConstants::GetCoins(), before + 100);
    EXPECT_EQ(engine::Prefs::GetInt("AdCount_CoinShopPack2"), 0) << "the pack starts again";
}

TEST_F(CoinShopTest, WithoutAnAdFrameworkNothingIsPaid) {
    ShopMenuListner* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const int before = GameConstants::GetCoins();
    ASSERT_TRUE(Tap(shop->screen, "Panel/Pack4/WatchBtn"));
    Run(5);
    EXPECT_EQ(GameConstants::GetCoins(), before);
    EXPECT_EQ(engine::Prefs::GetInt("AdCount_CoinShopPack4"), 0);
}

}  // namespace
