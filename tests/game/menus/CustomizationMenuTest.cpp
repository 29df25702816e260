// The character cards: the first opening, unlocking for coins and for ads (the count kept
// across visits), choosing an open card, Buy without an ad framework, a reward that comes with
// nothing asked, and an unlock the save refuses at any of its writes.

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdController.h"
#include "game/menus/CustomizationMenu.h"
#include "game/state/ShopCatalog.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Ref;

constexpr int kKofi = 1;  // 150 coins or 2 ads
constexpr int kMateo = 2;

// Drives the cards through real taps and judges the result by the saved values in GameConstants as
// well as by the labels on screen.
class CustomizationMenuTest : public MenuFixture {
protected:
    CustomizationMenu& Open() {
        return OpenScreen<CustomizationMenu>(MenuState::CustomizationMenu);
    }
    // The step after the tap lets the screen take in the change before a test reads it. The result
    // tells only whether the tap landed, not whether the card was open.
    bool TapCard(CustomizationMenu& menu, int index) {
        const bool tapped = Tap(menu.screen, "Grid/Card" + std::to_string(index));
        Step();
        return tapped;
    }
    bool TapBuy(CustomizationMenu& menu) {
        const bool tapped = Tap(menu.screen, "BuyPanel/BuyBtn");
        Step();
        return tapped;
    }
    // Dereferences what it finds, so the path must lead to a text on the open screen.
    static std::string Label(CustomizationMenu& menu, const std::string& path) {
        return ScreenLayout::Find<engine::Text>(menu.screen, path)->text;
    }

    static constexpr double kPaced = 40;  // one rewarded ad run and the next allowed
};

// Card 0 is opened by the visit itself, not by a purchase. As it is the selected card, Done shows
// and Buy does not. The second Open shows that every opening is counted, which the ad on even
// visits relies on.
TEST_F(CustomizationMenuTest, TheFirstOpeningOpensTheFirstCardAndCountsTheVisit) {
    CustomizationMenu& menu = Open();
    EXPECT_EQ(menu.CardCount(), 8);
    EXPECT_TRUE(GameConstants::GetPlayerCard(0));
    EXPECT_EQ(GameConstants::GetCustomizationMenuCount(), 1);
    EXPECT_EQ(menu.CardState(0), CustomizationMenu::MyState::ON);
    EXPECT_EQ(menu.CardState(kKofi), CustomizationMenu::MyState::LOCK);
    EXPECT_FALSE(Shown(menu.buyBtn));
    EXPECT_TRUE(Shown(menu.doneBtn));
    EXPECT_EQ(Label(menu, "Grid/Card1/Lock/PriceTag/Label"), "150");
    EXPECT_EQ(Label(menu, "Grid/Card1/Lock/Ads/Total"), "/ 2 ADS");
    Open();
    EXPECT_EQ(GameConstants::GetCustomizationMenuCount(), 2);
}

// 200 coins less the price of 150 leaves 50. The ad count is set to 1 beforehand so that the test
// can tell a count left alone from one that was never there.
TEST_F(CustomizationMenuTest, ALockedCardOpensForCoinsAndPlaysAtOnce) {
    GameConstants::SetCoins(200);
    GameConstants::SetRewardAdCount("Character1", 1);
    int told = 0;
    // Counts the avatar updates: tapping the locked card adds none, the purchase brings the count
    // to 1 and the switch back to card 0 to 2.
    testing_support::ScopedListener avatars(session.playerImageUpdate, [&] { ++told; });
    CustomizationMenu& menu = Open();
    ASSERT_TRUE(TapCard(menu, kKofi));
    EXPECT_TRUE(Shown(menu.buyBtn));
    EXPECT_FALSE(Shown(menu.doneBtn));
    EXPECT_EQ(Label(menu, "BuyPanel/BuyBtn/Label"), "UNLOCK 150");
    EXPECT_EQ(Label(menu, "BuyPanel/AdCount"), "1");
    EXPECT_EQ(GameConstants::GetSelectedPlayer(), 0) << "a locked card does not play";

    ASSERT_TRUE(TapBuy(menu));
    EXPECT_EQ(GameConstants::GetCoins(), 50);
    EXPECT_TRUE(GameConstants::GetPlayerCard(kKofi));
    EXPECT_EQ(GameConstants::GetSelectedPlayer(), kKofi);
    EXPECT_EQ(GameConstants::GetSelectedCard(), kKofi);
    EXPECT_EQ(GameConstants::GetPlayerProfileImage(), kKofi);
    EXPECT_EQ(GameConstants::GetRewardAdCount("Character1"), 1) << "its ad count untouched";
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Shown(menu.buyBtn));
    // Goes to the button directly, since a hidden Buy must refuse the tap itself. The balance is
    // read again because a second charge would show there.
    EXPECT_FALSE(ui->Tap(*ButtonAt(menu.screen, "BuyPanel/BuyBtn"))) << "nothing more to buy";
    EXPECT_EQ(GameConstants::GetCoins(), 50);

    // An open card plays on a tap, with no confirmation; Done keeps it and goes home.
    ASSERT_TRUE(TapCard(menu, 0));
    EXPECT_EQ(GameConstants::GetSelectedPlayer(), 0);
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(TapCard(menu, kKofi));
    CustomizationMenu& again = Open();
    EXPECT_EQ(again.selectedIndex, kKofi) << "Done keeps what plays, not card 0 by chance";
    ASSERT_TRUE(Tap(again.screen, "DoneBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetSelectedPlayer(), kKofi);
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
}

// The save starts with 50 coins, short of Kofi's 150, so Buy offers an ad. With two ads required,
// the first pass shows 0 and stores 1; the second shows 1, opens the card and puts the count back
// to 0. That is why the count is not compared with the pass number on the last pass.
TEST_F(CustomizationMenuTest, ShortOfCoinsEachBuyIsOneAdAndTheLastOneOpensTheCard) {
    StartAds();
    const int required = ShopCatalog::Shared().CharacterAt(kKofi).adsRequired;
    ASSERT_GE(required, 2);
    for (int watched = 1; watched <= required; ++watched) {
        SCOPED_TRACE(watched);
        // Odd visits only: an even one starts with an interstitial over the cards.
        GameConstants::SetCustomizationMenuCount(0);
        // With 0 stored, this opening makes the visit count 1. Without the reset the second pass
        // would be visit 2 and start with an interstitial.
        CustomizationMenu& menu = Open();  // the count survives leaving and coming back
        ASSERT_TRUE(TapCard(menu, kKofi));
        EXPECT_EQ(Label(menu, "BuyPanel/BuyBtn/Label"), "WATCH AD");
        EXPECT_EQ(Label(menu, "BuyPanel/AdCount"), std::to_string(watched - 1));
        ASSERT_TRUE(TapBuy(menu));
        Run(kPaced);
        if (watched < required) {
            EXPECT_EQ(GameConstants::GetRewardAdCount("Character1"), watched);
            EXPECT_FALSE(GameConstants::GetPlayerCard(kKofi));
        }
    }
    EXPECT_TRUE(GameConstants::GetPlayerCard(kKofi));
    EXPECT_EQ(GameConstants::GetRewardAdCount("Character1"), 0) << "stored as 0 afterwards";
    EXPECT_EQ(GameConstants::GetSelectedPlayer(), kKofi);
    EXPECT_EQ(GameConstants::GetCoins(), 50) << "nothing charged";

    // A reward no Buy asked for pays nothing.
    CustomizationMenu* menu = Menus().currentScreen->GetComponent<CustomizationMenu>();
    // Mateo is selected but Buy is not tapped. The reward then comes both ways, through the event
    // and by calling the handler directly, and neither may count as an ad for the selected card.
    ASSERT_TRUE(TapCard(*menu, kMateo));
    AdController::events().gaveRewardMethod.Raise();
    menu->OnCompleteRWAd();
    EXPECT_EQ(GameConstants::GetRewardAdCount("Character2"), 0);
    EXPECT_FALSE(GameConstants::GetPlayerCard(kMateo));
}

// The 50 coins of a new save do not cover the price and there is no controller to show an ad, so
// the tap lands but Buy stays up for another try.
TEST_F(CustomizationMenuTest, WithoutAnAdFrameworkBuyShortOfCoinsChangesNothing) {
    CustomizationMenu& menu = Open();
    ASSERT_TRUE(TapCard(menu, kKofi));
    ASSERT_TRUE(TapBuy(menu));
    Run(2);
    EXPECT_FALSE(GameConstants::GetPlayerCard(kKofi));
    EXPECT_EQ(GameConstants::GetRewardAdCount("Character1"), 0);
    EXPECT_EQ(GameConstants::GetCoins(), 50);
    EXPECT_TRUE(Shown(menu.buyBtn));
}

// An unlock writes five keys, and each is refused in turn. Whichever one fails, the other four
// must keep their old values too, or the player would lose coins for nothing or get a character
// for free.
TEST_F(CustomizationMenuTest, AnUnlockTheSaveRefusesAtAnyWriteKeepsNoneOfIt) {
    const char* keys[] = {"Coins", "PlayerCard_1", "SelectedCard", "SelectedPlayer",
                          "PlayerProfileImage"};
    for (const char* refused : keys) {
        SCOPED_TRACE(refused);
        testing_support::TempDir dir;
        // Prefs works on a plain pointer to the store, so it is detached before the old store is
        // replaced. Each pass has its own directory, which keeps the refusal of one key out of the
        // next pass.
        engine::Prefs::Use(nullptr);
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        GameConstants::SetCoins(200);
        // The coins are set and the screen opened before the refusal is put in place. Both write
        // to the save, and "Coins" is itself one of the refused keys, so the other order would
        // break the set-up and not the purchase.
        CustomizationMenu& menu = Open();
        ASSERT_TRUE(store_test::RefuseWritesOf(dir / "save.db", refused));
        int told = 0;
        testing_support::ScopedListener avatars(session.playerImageUpdate, [&] { ++told; });
        engine::LogCapture log;
        ASSERT_TRUE(TapCard(menu, kKofi));
        ASSERT_TRUE(TapBuy(menu));
        // Read back from the file itself, as the next run would.
        store.reset();
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        EXPECT_EQ(GameConstants::GetCoins(), 200) << "no coins spent for nothing";
        EXPECT_FALSE(GameConstants::GetPlayerCard(kKofi)) << "no character for free";
        EXPECT_EQ(GameConstants::GetSelectedPlayer(), 0);
        EXPECT_EQ(GameConstants::GetSelectedCard(), 0);
        EXPECT_EQ(GameConstants::GetPlayerProfileImage(), 0);
        EXPECT_EQ(menu.CardState(kKofi), CustomizationMenu::MyState::LOCK);
        // Listeners hear of a new avatar only once the unlock is saved; here they must hear
        // nothing, as the old character still plays.
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(log.Contains("not saved"));
        Menus().CleanMenus();
        Step();
    }
}

}  // namespace

namespace {

// 400 coins would pay for Kofi twice, so a second charge would show as 100 and not 250. With less,
// the price alone would stop the second tap and the test would prove nothing.
TEST_F(CustomizationMenuTest, TwoBuyTapsInOneFrameBuyOnceAndALateRewardReachesNothing) {
    GameConstants::SetCoins(400);
    std::vector<std::string> bought;
    testing_support::ScopedListener purchases(
        session.purchaseMade, [&](const std::string& line) { bought.push_back(line); });
    CustomizationMenu& menu = Open();
    ASSERT_TRUE(TapCard(menu, kKofi));
    engine::Button* buy = ButtonAt(menu.screen, "BuyPanel/BuyBtn");
    // Tapped through ui and not TapBuy, because TapBuy steps the engine after the tap and the
    // second tap would no longer fall in the same frame.
    ASSERT_TRUE(ui->Tap(*buy));
    ui->Tap(*buy);  // the same frame: the panel is still there
    Step();
    EXPECT_EQ(GameConstants::GetCoins(), 250);
    EXPECT_EQ(bought, std::vector<std::string>{"buy character Kofi 150 coins -> unlocked"});

    // Short of coins for the last card: Buy asks for an ad, the screen closes before it pays.
    StartAds();
    // Ads start only now, so the first half is paid in coins alone. With no coins left, Buy on the
    // last card has to ask for an ad.
    GameConstants::SetCoins(0);
    CustomizationMenu& again = Open();
    const int last = again.CardCount() - 1;
    ASSERT_TRUE(TapCard(again, last));
    // The silent show leaves the callbacks to the test, which can then close the screen first and
    // send the reward afterwards.
    network_->showScripts.push_back(platform::ScriptedAdNetwork::ShowScript::Silent);
    ASSERT_TRUE(TapBuy(again));
    Menus().CleanMenus();
    Step();
    using Kind = platform::AdCallback::Kind;
    // The reward comes twice before the ad is hidden, so this covers a repeated reward as well as
    // a late one.
    network_->Push(Kind::RewardReceived, platform::AdFormat::Rewarded);
    network_->Push(Kind::RewardReceived, platform::AdFormat::Rewarded);
    network_->Push(Kind::Hidden, platform::AdFormat::Rewarded);
    Run(kPaced);
    // Counters are named by card index: with eight cards the last is "Character7".
    const std::string counter = "Character" + std::to_string(last);
    EXPECT_EQ(GameConstants::GetRewardAdCount(counter), 0) << "no screen was there to pay";
    EXPECT_FALSE(GameConstants::GetPlayerCard(last));
    EXPECT_EQ(bought.size(), 1u);
}

}  // namespace

namespace {

// Values out of range in the save: each is told once, read as its default and mended; nothing
// is bought with a negative balance and no count runs past its total.
TEST_F(CustomizationMenuTest, ASaveOutOfRangeIsToldOnceAndBuysNothing) {
    // Written straight to the store, past the setters of GameConstants, as a damaged file would
    // hold them. 99 is beyond the eight cards, whose indexes run from 0 to 7.
    store->SetInt("Coins", -500);
    store->SetInt("AdCount_Character1", -7);
    store->SetInt("SelectedCard", 99);
    // Capturing starts before the screen opens, since opening already reads saved values and their
    // warnings would otherwise be missed.
    engine::LogCapture log;
    CustomizationMenu& menu = Open();
    EXPECT_EQ(menu.selectedIndex, 0);
    ASSERT_TRUE(TapCard(menu, kKofi));
    EXPECT_EQ(Label(menu, "BuyPanel/AdCount"), "0");
    EXPECT_EQ(Label(menu, "BuyPanel/BuyBtn/Label"), "WATCH AD");
    // The mended balance of 50 is short of 150 and no ads were started, so this tap can neither
    // charge nor count anything.
    ASSERT_TRUE(TapBuy(menu));
    EXPECT_FALSE(GameConstants::GetPlayerCard(kKofi));
    EXPECT_EQ(GameConstants::GetCoins(), 50) << "a fresh balance, not a negative one";
    // The values are read more than once, on opening, on the card tap and on Buy. Three lines in
    // all means a mended value is not reported again.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 3) << "one line for each damaged value";
    for (const char* key : {"Coins", "AdCount_Character1", "SelectedCard"}) {
        EXPECT_TRUE(log.Contains(key)) << key;
    }
}

}  // namespace
