// The power shop: prices and refusals, placing and removing cards, taps twice in a frame, the
// holder locks paid with ads, rewards that come twice or late, the tutorial of the first
// visit, Play, and a purchase the save refuses at any of its writes.

#include <memory>
#include <string>

#include "engine/core/Paths.h"
#include "game/ads/AdController.h"
#include "game/menus/PowerShopMenu.h"
#include "game/menus/PowerShopTutorial.h"
#include "game/state/ShopCatalog.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Ref;

// These numbers index the grid's cards, the saved card amounts and the powers reported by the
// holders alike. The coin sums in the tests rest on these prices and on the 50 coins of a fresh
// save.
constexpr int kFreezeKeeper = 0;  // 25 coins
constexpr int kMagnet = 1;        // 40 coins
constexpr int kTimeFreeze = 4;    // one rewarded ad

// Works the shop through its own buttons and compares the screen's holders with what the save
// holds. The tap helpers step a frame after the tap, so a test can check the outcome at once.
class PowerShopTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        StandIns({MenuState::LoadingMenu});
    }
    // The shop as the only screen; tutorial says whether the first visit's guide is still due.
    PowerShopMenu& OpenShop(bool tutorial = false) {
        // The guide is settled when the screen opens, so the flag has to be written first. Passing
        // true does not reset it: a save whose tutorial is done stays done.
        if (!tutorial) {
            GameConstants::PowerShopTutrialCompleted();
        }
        return OpenScreen<PowerShopMenu>(MenuState::PowerShopMenu);
    }
    // The result says whether the tap reached the button, not whether anything was bought. A card
    // refused for lack of coins still returns true, and the refusal shows in AlertText.
    bool TapCard(PowerShopMenu& shop, int power) {
        const bool tapped = Tap(shop.screen, "Grid/Card" + std::to_string(power));
        Step();
        return tapped;
    }
    // Holders count from 0. A tap on a filled one takes its card out.
    bool TapHolder(PowerShopMenu& shop, int holder) {
        const bool tapped = Tap(shop.screen, "Holders/Holder" + std::to_string(holder));
        Step();
        return tapped;
    }
    // Returns an empty string while the alert is hidden, so a text left in the hidden label is not
    // taken for a current message.
    static std::string AlertText(PowerShopMenu& shop) {
        if (!Shown(shop.alertMsg)) {
            return {};
        }
        return ScreenLayout::Find<engine::Text>(shop.screen, "Alert/Message")->text;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // This Step hides the fixture's own one of the same name. Without the qualifier the
            // call would find this method again and never end.
            MenuFixture::Step();
        }
    }

    // Seconds of play for one rewarded ad to run and the next to be allowed.
    static constexpr double kPaced = 40;
};

TEST_F(PowerShopTest, PlayOnTheMainMenuOpensTheShopAndItsPlayTheStadiumChoice) {
    // With the tutorial still due, the shop would hide the Play button this test needs.
    GameConstants::PowerShopTutrialCompleted();
    OpenMenus();
    ASSERT_TRUE(Tap(Main()->screen, "Modes/PlayBtn"));
    Step();
    ASSERT_EQ(session.currentState, MenuState::PowerShopMenu);
    // Taken from the screen the menu button opened, since the way into the shop is itself under
    // test here.
    PowerShopMenu* shop = Menus().currentScreen->GetComponent<PowerShopMenu>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(TapCard(*shop, kFreezeKeeper));
    ASSERT_TRUE(Tap(shop->screen, "PlayBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::StadiumMenu);
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), kFreezeKeeper) << "what the match gets";
}

TEST_F(PowerShopTest, CardsAreBoughtWithCoinsIntoTheFirstFreeHolderAndRefusedWhenShort) {
    PowerShopMenu& shop = OpenShop();
    // Holders 2 and 3 are the ones behind locks: slotLock[0] belongs to holder 2 and slotLock[1]
    // to holder 3.
    EXPECT_FALSE(shop.HolderOpen(2));
    EXPECT_FALSE(shop.HolderOpen(3));
    EXPECT_TRUE(Shown(shop.slotLock[0]) && Shown(shop.slotLock[1])) << "a fresh install";
    EXPECT_EQ(shop.CardState(kFreezeKeeper), PowerShopMenu::MyState::LOCK);

    ASSERT_TRUE(TapCard(shop, kFreezeKeeper));
    // 50 coins at the start less the card's 25.
    EXPECT_EQ(GameConstants::GetCoins(), 25);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 1);
    EXPECT_EQ(shop.HolderPower(0), kFreezeKeeper);
    // The placed power is saved in two places, the selected index and AtPower0, and both have to
    // name the same card.
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), kFreezeKeeper);
    EXPECT_EQ(GameConstants::GetAtPower0(), kFreezeKeeper);
    EXPECT_EQ(shop.CardState(kFreezeKeeper), PowerShopMenu::MyState::SELECTED);
    EXPECT_TRUE(Shown(shop.cardHolder[0].card));

    // Held already: one more of it in the same holder, charged again.
    ASSERT_TRUE(TapCard(shop, kFreezeKeeper));
    EXPECT_EQ(GameConstants::GetCoins(), 0);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 2);
    EXPECT_EQ(shop.HolderPower(1), -1) << "no second holder for it";
    EXPECT_EQ(shop.cardHolder[0].amount->text, "x2");

    // Too few coins: the alert, and nothing changes.
    ASSERT_TRUE(TapCard(shop, kMagnet));
    EXPECT_EQ(AlertText(shop), PowerShopMenu::kInsufficientCoins);
    EXPECT_EQ(GameConstants::GetCoins(), 0);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kMagnet), 0);
    EXPECT_FALSE(GameConstants::GetUnlockedPowerIndex(kMagnet));
    EXPECT_EQ(shop.HolderPower(1), -1);
}

TEST_F(PowerShopTest, ARemovedCardGoesBackFreeAndCardsOwnedFromBeforeArePlacedFree) {
    GameConstants::SetCoins(100);
    PowerShopMenu& shop = OpenShop();
    ASSERT_TRUE(TapCard(shop, kMagnet));
    ASSERT_EQ(GameConstants::GetCoins(), 60);
    // Taking the card out clears the holder on the screen and in the save but leaves the amount at
    // 1.
    ASSERT_TRUE(TapHolder(shop, 0));
    EXPECT_EQ(shop.HolderPower(0), -1);
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), -1);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kMagnet), 1) << "its cards stay owned";
    // Owned but in no holder is the state that makes the next tap free. A tap on a card that is
    // already in a holder buys another one instead.
    EXPECT_TRUE(shop.OwnedUnplaced(kMagnet));
    ASSERT_TRUE(TapCard(shop, kMagnet));
    EXPECT_EQ(GameConstants::GetCoins(), 60) << "put back without charge";
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kMagnet), 1);
    EXPECT_EQ(shop.HolderPower(0), kMagnet);

    // The next visit opens empty; the card owned from this one goes in free.
    PowerShopMenu& again = OpenShop();
    EXPECT_EQ(again.HolderPower(0), -1);
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), -1) << "the shop opens empty";
    ASSERT_TRUE(TapCard(again, kMagnet));
    EXPECT_EQ(GameConstants::GetCoins(), 60);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kMagnet), 1);
    EXPECT_EQ(again.HolderPower(0), kMagnet);
}

TEST_F(PowerShopTest, FullHoldersRefuseANewCardAndAnOpenedFourthHolderTakesTheThirdCard) {
    // 1000 coins pay for every card tapped here, so the refusal below can only be about the
    // holders.
    GameConstants::SetCoins(1000);
    // Written before the shop opens, which then starts with its fourth holder free. Powers 0, 1
    // and 2 end up in holders 0, 1 and 3.
    GameConstants::SetSlot2Unlocked(true);  // the fourth open, the third still locked
    PowerShopMenu& shop = OpenShop();
    for (const int p : {0, 1, 2}) {
        ASSERT_TRUE(TapCard(shop, p));
    }
    EXPECT_EQ(shop.HolderPower(2), -1);
    EXPECT_EQ(shop.HolderPower(3), 2) << "the third card skips the locked holder";
    // Read after the three purchases, so that the refused fourth card has to leave exactly this
    // sum.
    const int coins = GameConstants::GetCoins();
    ASSERT_TRUE(TapCard(shop, 3));
    EXPECT_EQ(AlertText(shop), PowerShopMenu::kMaxCards);
    EXPECT_EQ(GameConstants::GetCoins(), coins);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(3), 0);
}

TEST_F(PowerShopTest, TwoTapsInOneFrameBuyOnce) {
    GameConstants::SetCoins(100);
    PowerShopMenu& shop = OpenShop();
    engine::Button* card = ButtonAt(shop.screen, "Grid/Card0");
    ASSERT_NE(card, nullptr);
    // Raising the click directly, without the helper that steps a frame, puts both taps into one
    // frame. The drop onto holder 1 is a third request in that same frame, and only 25 of the 100
    // coins may go.
    card->onClick.Raise();
    card->onClick.Raise();
    shop.DropCard(kFreezeKeeper, 1);
    Step();
    EXPECT_EQ(GameConstants::GetCoins(), 75);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 1);
}

TEST_F(PowerShopTest, ACardDraggedOntoAHolderGoesIntoThatHolder) {
    GameConstants::SetCoins(100);
    PowerShopMenu& shop = OpenShop();
    engine::Vec2 from, to;
    ASSERT_TRUE(ui->ScreenCentre(*ButtonAt(shop.screen, "Grid/Card1"), from));
    ASSERT_TRUE(ui->ScreenCentre(*ButtonAt(shop.screen, "Holders/Holder1"), to));
    // Down, move and up have to carry the same pointer number to count as one drag.
    ui->PointerDown(7, from);
    Step();
    // Stopping halfway for a frame lets the picture be seen while the finger is still down. The
    // last move and the release then fall into a single frame.
    ui->PointerMove(7, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    Step();
    EXPECT_TRUE(Shown(shop.dragGhost)) << "the card's picture follows the finger";
    ui->PointerMove(7, to);
    ui->PointerUp(7, to);
    Step();
    EXPECT_FALSE(Shown(shop.dragGhost));
    // Holder 0 is free too, but a drop goes where it was let go, while a tap fills the first free
    // holder.
    EXPECT_EQ(shop.HolderPower(1), kMagnet);
    EXPECT_EQ(shop.HolderPower(0), -1);
    EXPECT_EQ(GameConstants::GetCoins(), 60);

    // Dropped anywhere else: nothing bought.
    ASSERT_TRUE(ui->ScreenCentre(*ButtonAt(shop.screen, "Grid/Card0"), from));
    // Press, move and release come without a frame between them and end 200 to the side of the
    // card. This must count neither as a drop nor as a tap on the card, so the 60 coins stay.
    ui->PointerDown(7, from);
    ui->PointerMove(7, {from.x + 200, from.y});
    ui->PointerUp(7, {from.x + 200, from.y});
    Step();
    EXPECT_EQ(GameConstants::GetCoins(), 60);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 0);
}

TEST_F(PowerShopTest, AdsOpenTheLockedHoldersAndPayForAdCardsOnceEach) {
    // The framework runs before the shop opens. Without it the locks cannot be tapped and ad cards
    // are handed out at once.
    StartAds();
    PowerShopMenu& shop = OpenShop();
    // The number of ads comes from the catalog, so the loop follows the shipped setting instead of
    // a fixed count.
    const int required = ShopCatalog::Shared().holderLocks[0].adsRequired;
    for (int watched = 1; watched <= required; ++watched) {
        ASSERT_TRUE(Tap(shop.screen, "Holders/Slot1Lock")) << watched;
        // The reward arrives during this run, and the run is long enough for the next tap to be
        // allowed its ad.
        Run(kPaced);
    }
    EXPECT_TRUE(GameConstants::GetSlot1Unlocked());
    EXPECT_FALSE(Shown(shop.slotLock[0]));
    // Both locks are paid the same way, so the ads of the first must leave the second untouched.
    EXPECT_FALSE(GameConstants::GetSlot2Unlocked());

    // An ad card after a lock's ads: its reward is the card's, not the other lock's.
    ASSERT_TRUE(TapCard(shop, kTimeFreeze));
    Run(kPaced);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kTimeFreeze), 1);
    EXPECT_EQ(shop.HolderPower(0), kTimeFreeze);
    // A card's reward booked to the wrong place would show up here as progress on the fourth
    // holder.
    EXPECT_EQ(GameConstants::Get4thSlotAdCount(), 0);
    EXPECT_EQ(GameConstants::GetCoins(), 50) << "an ad card costs no coins";

    // A reward nobody asked for, and one for a shop that has closed, pay nothing.
    AdController::events().gaveRewardMethod.Raise();
    Step();
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kTimeFreeze), 1);
    // The click is raised directly because TapCard would step a frame, and the shop has to close
    // before one passes.
    ButtonAt(shop.screen, "Grid/Card4")->onClick.Raise();  // asks for one more ...
    Menus().CleanMenus();                                  // ... and the shop closes at once
    Step();
    Run(kPaced);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kTimeFreeze), 1) << "the shop was gone";
}

TEST_F(PowerShopTest, WithoutAnAdFrameworkAdCardsAreHandedOutAndTheLocksStay) {
    PowerShopMenu& shop = OpenShop();
    // StartAds was not called in this test, so the card arrives with the tap and no ad has to run
    // first.
    ASSERT_TRUE(TapCard(shop, kTimeFreeze));
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kTimeFreeze), 1);
    EXPECT_EQ(shop.HolderPower(0), kTimeFreeze);
    // The result of the tap is not checked, since the lock's button is not interactable without
    // ads. What counts is that the holder stays locked.
    Tap(shop.screen, "Holders/Slot1Lock");
    Step();
    EXPECT_FALSE(GameConstants::GetSlot1Unlocked());
}

TEST_F(PowerShopTest, TheFirstVisitIsGuidedUntilTheFirstCardTap) {
    // Nothing has marked the tutorial as done in this save, so passing true leaves the first visit
    // due.
    PowerShopMenu& shop = OpenShop(true);
    PowerShopTutorial* tutorial = shop.gameObject().GetComponent<PowerShopTutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->running());
    EXPECT_FALSE(Shown(shop.playBtn));
    EXPECT_FALSE(ButtonAt(shop.screen, "Grid/Card1")->interactable());
    EXPECT_FALSE(ButtonAt(shop.screen, "Holders/Slot1Lock")->interactable());
    EXPECT_TRUE(Shown(ScreenLayout::Find(shop.screen, "Tutorial/GkThumb")));
    // The red channel stands for the whole tint: below 0.6 while the guide runs, back at 1 once it
    // has ended.
    EXPECT_LT(shop.backdrop->GetComponent<engine::Image>()->color.r, 0.6f) << "the shop greyed";
    // The lambda holds a reference to this local, which is fine as long as the listener ends
    // before the test does.
    int completed = 0;
    tutorial->ftfPSCompleted.Add([&] { ++completed; });  // gone with the overlay

    ASSERT_TRUE(TapCard(shop, kFreezeKeeper));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(GameConstants::GetPowerShopTutrialComp());
    EXPECT_TRUE(Shown(shop.playBtn));
    EXPECT_TRUE(ButtonAt(shop.screen, "Grid/Card1")->interactable());
    // The end of the guide gives each button back its own state and does not simply switch all of
    // them on. The lock stays off here because ads never started.
    EXPECT_FALSE(ButtonAt(shop.screen, "Holders/Slot1Lock")->interactable()) << "no ad framework";
    EXPECT_FALSE(Shown(ScreenLayout::Find(shop.screen, "Tutorial")));
    EXPECT_FLOAT_EQ(shop.backdrop->GetComponent<engine::Image>()->color.r, 1.0f);
    EXPECT_EQ(shop.gameObject().GetComponent<PowerShopTutorial>(), nullptr)
        << "the overlay is gone";

    // true asks for the guide again, but the saved flag now wins and the component is not even
    // added.
    PowerShopMenu& again = OpenShop(true);
    EXPECT_TRUE(Shown(again.playBtn)) << "done for good";
    EXPECT_EQ(again.gameObject().GetComponent<PowerShopTutorial>(), nullptr);
}

TEST_F(PowerShopTest, APurchaseTheSaveRefusesAtAnyWriteKeepsNoneOfIt) {
    // One purchase of card 0 writes all five of these keys. Each pass refuses a different one, so
    // the purchase fails once at every write and the values already written have to be taken back.
    const char* keys[] = {"Coins", "UnlockPower_0", "CardAmount_0", "Power_0", "Power0"};
    for (const char* refused : keys) {
        SCOPED_TRACE(refused);
        // A new folder for each pass gives a new save with its 50 coins, untouched by the pass
        // before.
        testing_support::TempDir dir;
        // Prefs lets go of the old store before the assignment below replaces it. The new one is
        // handed over once it is open.
        engine::Prefs::Use(nullptr);
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        PowerShopMenu& shop = OpenShop();
        // The refusal starts after the shop has opened, so that the purchase is what runs into it.
        ASSERT_TRUE(store_test::RefuseWritesOf(dir / "save.db", refused));
        int told = 0;
        // Counts announcements of changed coins. A purchase that is taken back must not announce
        // any, or the displays would follow a sum the save does not hold.
        testing_support::ScopedListener counting(session.coinsAdded, [&] { ++told; });
        engine::LogCapture log;
        ASSERT_TRUE(TapCard(shop, kFreezeKeeper));
        // Read back from the file itself, as the next run would.
        store.reset();
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        EXPECT_EQ(GameConstants::GetCoins(), 50) << "no coins spent for nothing";
        EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 0) << "no card for free";
        EXPECT_FALSE(GameConstants::GetUnlockedPowerIndex(kFreezeKeeper));
        EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), -1);
        EXPECT_EQ(shop.HolderPower(0), -1) << "the screen shows what the save holds";
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(log.Contains("not saved"));
        // The shop closes before the next pass exchanges the store beneath it.
        Menus().CleanMenus();
        Step();
    }
    // And with nothing refused, all of it lands.
    testing_support::TempDir dir;
    engine::Prefs::Use(nullptr);
    store = engine::KeyValueStore::Open(dir / "save.db");
    engine::Prefs::Use(store.get());
    PowerShopMenu& shop = OpenShop();
    ASSERT_TRUE(TapCard(shop, kFreezeKeeper));
    store.reset();
    store = engine::KeyValueStore::Open(dir / "save.db");
    engine::Prefs::Use(store.get());
    EXPECT_EQ(GameConstants::GetCoins(), 25);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kFreezeKeeper), 1);
    EXPECT_TRUE(GameConstants::GetUnlockedPowerIndex(kFreezeKeeper));
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), kFreezeKeeper);
}

TEST(ShopCatalogTest, PricesOutOfRangeAreRefusedWithTheFieldNamed) {
    const std::string card = R"({"price": 10})";
    // Builds a complete document of nine cards in which only the first one varies. A refusal
    // therefore has to name powerCards[0], and the two holder locks and the character stay valid.
    const auto doc = [&](const std::string& first) {
        std::string cards = first;
        for (int i = 1; i < 9; ++i) {
            cards += "," + card;
        }
        return R"({"powerCards": [)" + cards +
               R"(], "holderLocks": [{"name": "a", "adsRequired": 2}, {"name": "b",
               "adsRequired": 3}], "characters": [{"price": 0, "adsRequired": 0}]})";
    };
    ShopCatalog read = ShopCatalog::BuiltIn();
    std::string error;
    ASSERT_TRUE(ShopCatalog::Parse(doc(card), read, error)) << error;
    EXPECT_EQ(read.Power(3).price, 10);
    // A negative price, the first whole number beyond a signed 32-bit int, and a fraction.
    for (const char* bad : {R"({"price": -1})", R"({"price": 2147483648})", R"({"price": 1.5})"}) {
        SCOPED_TRACE(bad);
        // A fresh built-in catalog for each case. Comparing its price afterwards shows that a
        // refused document leaves nothing behind in the catalog passed in.
        ShopCatalog kept = ShopCatalog::BuiltIn();
        EXPECT_FALSE(ShopCatalog::Parse(doc(bad), kept, error));
        EXPECT_NE(error.find("powerCards[0].price"), std::string::npos) << error;
        EXPECT_EQ(kept.Power(0).price, ShopCatalog::BuiltIn().Power(0).price) << "left as it was";
    }
    // The characters' prices and ad totals the same way.
    const std::string good = doc(card);
    const std::string character = R"({"price": 0, "adsRequired": 0})";
    // 4294967296 is 2 to the 32nd. Cut down to 32 bits it would turn into 0 ads, so it has to be
    // refused before any narrowing.
    for (const auto& [bad, field] :
         {std::pair{R"({"price": -5, "adsRequired": 0})", "characters[0].price"},
          std::pair{R"({"price": 0, "adsRequired": 4294967296})", "characters[0].adsRequired"},
          std::pair{R"({"price": 0, "adsRequired": -1})", "characters[0].adsRequired"}}) {
        SCOPED_TRACE(bad);
        std::string text = good;
        // The character's text occurs once in the document, so only that entry is exchanged. It
        // has to match doc letter for letter: if find came back empty-handed, replace would throw.
        text.replace(text.find(character), character.size(), bad);
        ShopCatalog kept = ShopCatalog::BuiltIn();
        EXPECT_FALSE(ShopCatalog::Parse(text, kept, error));
        EXPECT_NE(error.find(field), std::string::npos) << error;
        EXPECT_EQ(kept.CharacterAt(1).price, ShopCatalog::BuiltIn().CharacterAt(1).price);
    }
}

TEST(ShopCatalogTest, TheShippedFileReads) {
    ShopCatalog c;
    std::string error;
    ASSERT_TRUE(ShopCatalog::LoadFile(engine::Paths::Content("shop.json"), c, error)) << error;
    // Powers are used as indices into the cards, so the file has to bring exactly one card for
    // each of them.
    EXPECT_EQ(static_cast<int>(c.powerCards.size()), ShopCatalog::kPowers);
}

}  // namespace

namespace {

// The replay of a match opens the shop over its result: the holders the match was played with
// are filled again from the cards still owned, for nothing; a card used up stays out. Any other
// visit opens with empty holders.
TEST_F(PowerShopTest, AReplayKeepsTheHoldersItsMatchWasPlayedWith) {
    GameConstants::PowerShopTutrialCompleted();
    StandIns({MenuState::LoadingMenu, MenuState::MatchEndMenu});
    // Both powers count as unlocked, so the only difference between them is the amount still
    // owned: two of power 0, none of power 2.
    for (const int p : {0, 2}) {
        GameConstants::SaveUnlockedPowerIndex(p);
    }
    GameConstants::SetCardAmountAtIndex(0, 2);
    GameConstants::SetCardAmountAtIndex(2, 0);  // used up in the match
    // Writes the holders as the match had them, power 0 in the first and power 2 in the second. It
    // is used before both visits, so that they differ only in where the shop is opened from.
    const auto played = [] {
        GameConstants::SetAtPower0(0);
        GameConstants::SetAtPower1(2);
    };
    played();
    OpenMenus();
    // The Match scene with the result screen up is the situation of a replay. The second visit
    // below starts from the Menus scene instead.
    engine.scenes().LoadScene("Match");
    Step();
    MenuManager::LoadMenu(MenuState::MatchEndMenu);
    Step();
    // Read just before the shop opens, so the check that follows covers exactly the refilling.
    const int coins = GameConstants::GetCoins();
    MenuManager::LoadMenu(MenuState::PowerShopMenu);
    Step();
    PowerShopMenu* shop = engine.FindObjectOfType<PowerShopMenu>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->HolderPower(0), 0) << "an owned card goes back in";
    EXPECT_EQ(shop->HolderPower(1), -1) << "a used-up one does not";
    EXPECT_EQ(GameConstants::GetCoins(), coins);
    // Refilling neither buys another card nor uses one up.
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(0), 2);

    // The record is written again, so the empty holder below cannot be explained by a missing one.
    played();
    engine.scenes().LoadScene("Menus");
    Step();
    PowerShopMenu& fresh = OpenShop();
    EXPECT_EQ(fresh.HolderPower(0), -1) << "from the menus the holders start empty";
}

}  // namespace
