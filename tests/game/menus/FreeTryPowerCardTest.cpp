// The free-try card over a real, paused match: the pause screen's offer, the cards it leaves
// out, a card paid by one rewarded ad going into the third holder and the match, one card a
// match, declining, no ad framework, and rewards that come twice or after the offer closed.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/ads/AdController.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/menus/FreeTryPowerCard.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/PauseMenuListner.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/game/menus/MenusOverMatchFixture.h"

namespace {

using engine::GameObject;

constexpr int kFreezeKeeper = 0, kMagnet = 1, kShield = 3, kKeeperBomb = 5;

class FreeTryPowerCardTest : public MenusOverMatchFixture {
protected:
    void SetUp() override {
        MenusOverMatchFixture::SetUp();
        // The shop sent Freeze Keeper and Magnet in the first two holders, Shield in the third.
        for (const auto& [holder, power] : {std::pair{0, kFreezeKeeper}, std::pair{1, kMagnet}}) {
            GameConstants::SetMySelectedPower(holder, power);
            GameConstants::SetCardAmountAtIndex(power, 2);
        }
        GameConstants::SetAtPower0(kFreezeKeeper);
        GameConstants::SetAtPower1(kMagnet);
        GameConstants::SetAtPower2(kShield);
        GameConstants::SetMySelectedPower(2, kShield);
        GameConstants::SetCardAmountAtIndex(kShield, 1);
        GameConstants::SetCardAmountAtIndex(kKeeperBomb, 3);
    }
    // A single match past its countdown and its cards dealt, paused.
    PauseMenuListner& PausedMatch() {
        session->gameMode = GameMode::Match;
        LoadMatch();
        MenuManager::LoadMenu(MenuState::GamePlay);
        Run(3.2);
        EXPECT_TRUE(PauseMenuListner::PauseMatch());
        engine.Step(kFrame);
        PauseMenuListner* pause = PauseMenuListner::Current();
        if (pause == nullptr) {
            ADD_FAILURE() << "no pause screen";
            std::abort();
        }
        return *pause;
    }
    FreeTryPowerCard* Offer() { return engine.FindObjectOfType<FreeTryPowerCard>(); }
    bool Tap(const engine::Ref<GameObject>& screen, const std::string& path) {
        engine::Button* button = ScreenLayout::Find<engine::Button>(screen, path).Get();
        const bool tapped = button != nullptr && ui->Tap(*button);
        engine.Step(kFrame);
        return tapped;
    }
    static bool Up(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    int CardsOf(int power) {
        int n = 0;
        for (const PowerCard* card : engine.FindObjectOfType<PowerCardManager>()->Cards()) {
            n += card->PowerIndex() == power ? 1 : 0;
        }
        return n;
    }
    PowerCard* CardOf(int power) {
        for (PowerCard* card : engine.FindObjectOfType<PowerCardManager>()->Cards()) {
            if (card->PowerIndex() == power) {
                return card;
            }
        }
        return nullptr;
    }

    static constexpr double kAdRun = 40;  // one rewarded ad watched to its reward
};

TEST_F(FreeTryPowerCardTest, OneAdLendsACardForThisMatchOnlyAndTheMatchResumes) {
    StartAds();
    PauseMenuListner& pause = PausedMatch();
    ASSERT_TRUE(Up(pause.freeCardBtn)) << "a paused single match offers a free card";
    ASSERT_TRUE(Tap(pause.screen, "Panel/FreeCardBtn"));
    FreeTryPowerCard* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(session->currentState, MenuState::FreeTryCardMenu);
    EXPECT_EQ(PauseMenuListner::Current(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "still paused under the offer";
    EXPECT_FALSE(offer->OnOffer(kFreezeKeeper)) << "holder 0's power is not offered";
    EXPECT_FALSE(offer->OnOffer(kMagnet)) << "holder 1's power is not offered";
    EXPECT_TRUE(offer->OnOffer(kShield)) << "holder 2's power still is";
    EXPECT_TRUE(offer->OnOffer(kKeeperBomb));

    ASSERT_TRUE(Tap(offer->screen, "Panel/Cards/Card5"));
    Run(kAdRun);
    EXPECT_EQ(Offer(), nullptr) << "the offer closed";
    EXPECT_EQ(session->currentState, MenuState::GamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GameConstants::GetAtPower2(), kKeeperBomb) << "replaces what holder 2 held";
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(2), kKeeperBomb);
    ASSERT_EQ(CardsOf(kKeeperBomb), 1);
    PowerCard* lent = CardOf(kKeeperBomb);
    EXPECT_EQ(lent->TotalAmount(), 1) << "one use";
    EXPECT_EQ(CardsOf(kShield), 1) << "the match's own cards stay";

    // A late or repeated reward for it gives nothing more.
    AdController::events().gaveRewardMethod.Raise();
    AdController::events().gaveRewardMethod.Raise();
    engine.Step(kFrame);
    EXPECT_EQ(CardsOf(kKeeperBomb), 1);

    // Fired, it spends none of the three Keeper Bombs the user owns.
    const auto fireable = [&] {
        return lent->isPowerOn && !Logic().noPowerUse() && !Logic().playerIsUnderPower &&
               !Logic().enemyIsUnderPower;
    };
    for (int frame = 0; frame < 2000 && !fireable(); ++frame) {
        engine.Step(kFrame);  // between goals, with no power running
    }
    ASSERT_TRUE(fireable());
    lent->OnClick();
    EXPECT_EQ(lent->TotalAmount(), 0);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(kKeeperBomb), 3);

    // One free card a match.
    ASSERT_TRUE(PauseMenuListner::PauseMatch());
    engine.Step(kFrame);
    ASSERT_NE(PauseMenuListner::Current(), nullptr);
    EXPECT_FALSE(Up(PauseMenuListner::Current()->freeCardBtn));
}

TEST_F(FreeTryPowerCardTest, NoThanksResumesWithNothingChanged) {
    StartAds();
    ASSERT_TRUE(Tap(PausedMatch().screen, "Panel/FreeCardBtn"));
    FreeTryPowerCard* offer = Offer();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Tap(offer->screen, "Panel/NoThanksBtn"));
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(session->currentState, MenuState::GamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // A reward arriving now reaches no offer.
    AdController::events().gaveRewardMethod.Raise();
    engine.Step(kFrame);
    EXPECT_EQ(GameConstants::GetAtPower2(), kShield);
    EXPECT_EQ(CardsOf(kKeeperBomb), 0);
    EXPECT_FALSE(engine.FindObjectOfType<PowerCardManager>()->freeCardTaken);
}

TEST_F(FreeTryPowerCardTest, WithoutAnAdFrameworkThereIsNoOfferAndATapSaysNoAd) {
    PauseMenuListner& pause = PausedMatch();
    EXPECT_FALSE(Up(pause.freeCardBtn)) << "no ads, no offer";
    pause.OnClick_FreeCardBtn();
    engine.Step(kFrame);
    EXPECT_EQ(Offer(), nullptr);

    // Opened all the same (another way in), a card tap pays nothing and says so.
    ASSERT_TRUE(MenuManager::LoadMenu(MenuState::FreeTryCardMenu));
    engine.Step(kFrame);
    FreeTryPowerCard* offer = Offer();
    ASSERT_NE(offer, nullptr);
    PluginCallbacksManager& toasts = PluginCallbacksManager::Create();
    ASSERT_TRUE(Tap(offer->screen, "Panel/Cards/Card5"));
    ASSERT_TRUE(toasts.toastShown());
    EXPECT_EQ(ScreenLayout::Find<engine::Text>(toasts.toastShown(), "Box/Label")->text,
              FreeTryPowerCard::kNoAdText);
    EXPECT_EQ(GameConstants::GetAtPower2(), kShield);
    EXPECT_EQ(Offer(), offer) << "the offer stays for No thanks";
}

}  // namespace
