// The user's power cards on the HUD, the field pick-ups and the match camera.

#include "engine/core/Engine.h"
#include "game/match/CameraMotion.h"
#include "game/match/EffectLook.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/match/PowerUp.h"
#include "game/match/PowerUpSpawner.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/support/TestSupport.h"

using engine::Vec3;

namespace {

// Checks the user's power cards, the field pick-ups and the camera viewpoints in a running match,
// mostly by tapping HUD buttons and letting match time pass. Holders and amounts go into
// GameConstants before the scene loads, because the cards are built from them; Start then plays to
// the kick-off, holds the opponent still and finds the card manager. Results are read back from
// the card, the saved amounts, the match flags and the raised events. PowerUpTest builds on this
// fixture and adds the spawner, while CameraTest starts from PlayFixture and needs no cards.
class PowerCardTest : public PlayFixture {
protected:
    // Stocks the holders as the power shop would, then plays to the kick-off.
    void Stock(std::initializer_list<std::pair<int, int>> kindsAndAmounts) {
        // Holders are numbered by position in the list, amounts by kind: {{2, 3}, {3, 3}} puts
        // kind 2 in holder 0 and kind 3 in holder 1, with three cards of each.
        int slot = 0;
        for (const auto& [kind, amount] : kindsAndAmounts) {
            GameConstants::SetMySelectedPower(slot++, kind);
            GameConstants::SetCardAmountAtIndex(kind, amount);
        }
    }
    void Start() {
        KickOff();
        HoldOpponent();
        // Looked up after KickOff, since the manager comes with the match scene. A failed
        // assertion here leaves only Start, not the test that called it.
        manager = engine.FindObjectOfType<PowerCardManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Counts the cards that were made, not the holders: with holder 1 empty, the card from holder
    // 2 is Card(1). An index past the end gives null.
    PowerCard* Card(std::size_t i) const {
        const auto cards = manager->Cards();
        return i < cards.size() ? cards[i] : nullptr;
    }
    static bool AdShown(const PowerCard* card) {
        const engine::GameObject* tag = card->adTag.Get();
        return tag != nullptr && tag->activeSelf();
    }
    static float Fill(const PowerCard* card) { return card->fill->fillAmount; }
    // Taps a card the way a finger does.
    bool Tap(PowerCard* card) { return ui->Tap(*card->myButton.Get()); }
    // Steps a frame at a time because the refill pace varies by card, and returns at once if the
    // card is already full. The cap of 1500 frames turns a card that stays empty into a failure
    // instead of an endless loop.
    void RunUntilFull(PowerCard* card) {
        for (int i = 0; i < 1500 && !card->isPowerOn; ++i) {
            Run(kFrame);
        }
        ASSERT_TRUE(card->isPowerOn);
    }

    PowerCardManager* manager = nullptr;
};

TEST_F(PowerCardTest, CardsComeFromTheFourHoldersAndFillInTenSteps) {
    GameConstants::SetMySelectedPower(0, 2);
    GameConstants::SetMySelectedPower(2, 0);   // holder 1 stays empty
    GameConstants::SetMySelectedPower(3, 42);  // a damaged save: skipped with an error
    GameConstants::SetCardAmountAtIndex(2, 3);
    Start();
    int filled = -1;
    // Listens only from the kick-off on, so the -1 above stays until some card fills during the
    // test.
    testing_support::ScopedListener full(Events().powerIsFull, [&](int index) { filled = index; });
    ASSERT_EQ(manager->Cards().size(), 2u);
    EXPECT_EQ(Card(0)->PowerIndex(), 2);
    EXPECT_EQ(Card(0)->PowerName(), "Freeze Opponent");
    EXPECT_EQ(Card(0)->totalAmountTxt->text, "3");
    EXPECT_EQ(Card(1)->PowerIndex(), 0);
    EXPECT_EQ(Card(1)->TotalAmount(), 0);
    EXPECT_GE(Card(0)->FillTime(), 1.0f);
    EXPECT_LE(Card(0)->FillTime(), 2.0f);
    // Created 0.5 s into the scene; one step a second on the first enable.
    EXPECT_NEAR(Fill(Card(0)), 0.2f, 0.01f);
    EXPECT_FALSE(Card(0)->isPowerOn);
    // The steps fall at 1.5 s, 2.5 s and so on. KickOff's 3.1 s therefore hold two of them, a fill
    // of 0.2, and the tenth comes at 10.5 s, before this run ends at 11.6 s.
    Run(8.5);
    EXPECT_TRUE(Card(0)->isPowerOn);
    EXPECT_FLOAT_EQ(Fill(Card(0)), 1.0f) << "ten tenths make exactly one";
    EXPECT_EQ(filled, 0);
}

TEST_F(PowerCardTest, TapsAreRefusedBeforeKickOffInTheGoalPauseAndWhileAPowerRuns) {
    Stock({{2, 3}, {3, 3}});
    GameConstants::SetLevel(1);  // every card starts full
    // Loads the scene directly because KickOff would run past the countdown. One second is late
    // enough for the cards, made at 0.5 s, and still early enough for taps to be refused.
    engine.scenes().LoadScene("Match");
    Run(1.0);
    GameLogic* driver = GameLogic::instance();
    manager = engine.FindObjectOfType<PowerCardManager>();
    ASSERT_TRUE(driver->noPowerUse());
    ASSERT_TRUE(Card(0)->isPowerOn);
    Tap(Card(0));
    EXPECT_EQ(Card(0)->TotalAmount(), 3) << "refused during the countdown";

    Run(2.2);
    // KickOff normally sets this handle, and HoldOpponent works through it.
    ai = driver->enemy->GetComponent<AIControl>();
    HoldOpponent();
    // The user's shield: nothing else of the user's fires while it runs, and the opponent's
    // power timer stands still.
    ASSERT_TRUE(Tap(Card(1)));
    EXPECT_TRUE(driver->enemyIsUnderPower);
    const float timer = ai->powerTime;
    Tap(Card(0));
    EXPECT_EQ(Card(0)->TotalAmount(), 3) << "refused under the shield";
    // 9.5 s is still inside the shield and the 0.6 s below takes it past its end, so the next tap
    // is accepted.
    Run(9.5);
    EXPECT_FLOAT_EQ(ai->powerTime, timer);
    Run(0.6);
    ASSERT_TRUE(Tap(Card(0)));
    EXPECT_EQ(Card(0)->TotalAmount(), 2);
    EXPECT_TRUE(ai->IsFreezed());

    // While the opponent is frozen nothing else fires; once it thaws the card works.
    RunUntilFull(Card(1));
    // The card has been refilling since the shield went up and must be full while the ten-second
    // freeze still holds. Otherwise an empty card, not the freeze, would explain the refusal.
    Tap(Card(1));
    EXPECT_EQ(Card(1)->TotalAmount(), 2) << "refused while the opponent is frozen";
    Run(10.2);
    Tap(Card(1));
    EXPECT_EQ(Card(1)->TotalAmount(), 1);
    Run(10.2);

    RunUntilFull(Card(0));
    // By now the second shield has run out and the card is full, so the goal pause is the only
    // thing left to refuse the tap.
    ASSERT_TRUE(driver->CountGoal(true));  // the goal pause
    Events().isGoal.Raise(true);
    Tap(Card(0));
    EXPECT_EQ(Card(0)->TotalAmount(), 2) << "refused in the goal pause";
}

TEST_F(PowerCardTest, TwoCardsRefillOnceThenTheAdMarkerShowsAndTheSaveCountsDown) {
    Stock({{4, 2}});
    Start();
    int used = 0;
    testing_support::ScopedListener counting(Events().powerCardUsed, [&] { ++used; });
    PowerCard* card = Card(0);
    RunUntilFull(card);
    ASSERT_TRUE(Tap(card));
    EXPECT_EQ(used, 1);
    EXPECT_FLOAT_EQ(Fill(card), 0);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(4), 1);
    EXPECT_FALSE(AdShown(card));
    Run(10.5);  // the clock freeze is over
    RunUntilFull(card);
    ASSERT_TRUE(Tap(card));
    EXPECT_EQ(card->TotalAmount(), 0);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(4), 0);
    EXPECT_TRUE(AdShown(card)) << "exhausted";
    // Longer than the refill that followed the first use, so a card that was merely slow would
    // show some fill by now.
    Run(30);
    EXPECT_FLOAT_EQ(Fill(card), 0) << "an exhausted card stays empty";
    EXPECT_FALSE(card->isPowerOn);
    Tap(card);
    EXPECT_EQ(used, 2) << "no ad framework: the tap is ignored";
}

// ---------------------------------------------------------------- field power-ups

class PowerUpTest : public PowerCardTest {
protected:
    void SetUp() override {
        PowerCardTest::SetUp();
        Start();
        spawner = engine.FindObjectOfType<PowerUpSpawner>();
        ASSERT_NE(spawner, nullptr);
    }
    // Searches the scene afresh on each call, so a pick-up that has been taken drops out of the
    // list.
    std::vector<PowerUp*> PickUps() const { return engine.FindObjectsOfType<PowerUp>(); }
    bool Shown(const engine::Ref<engine::GameObject>& button) const {
        return button && button->activeSelf();
    }
    PowerUpSpawner* spawner = nullptr;
};

TEST_F(PowerUpTest, OnlyOnePickUpAtATimeAndOnlyTheUserTakesIt) {
    spawner->timeToSpawn = 0.01f;
    Run(0.1);
    ASSERT_EQ(PickUps().size(), 1u);
    ASSERT_TRUE(logic->isPowerUpInScene);
    Run(60);
    EXPECT_EQ(PickUps().size(), 1u) << "no second one while it lies there";

    PowerUp* pickUp = PickUps()[0];
    // Forces the kind so that the test knows which HUD button to expect. The position is copied
    // now because the pick-up is gone once the user takes it.
    pickUp->myFeature = PowerUp::Feature::FreezeGK;
    const Vec3 at = pickUp->transform().position();
    Place(ai->gameObject(), {at.x, 0, at.z});
    Run(0.3);
    EXPECT_EQ(PickUps().size(), 1u) << "the opponent runs through it";
    // The opponent is moved off first, so that only the user can be the one who takes the pick-up.
    Place(ai->gameObject(), {6, 0, 4});
    Place(user->gameObject(), {at.x, 0, at.z});
    Run(0.3);
    EXPECT_TRUE(PickUps().empty());
    EXPECT_TRUE(Shown(hud->freezeGKBtn));
    EXPECT_TRUE(logic->isPowerUpInScene) << "the button still waits";
    Run(60);
    EXPECT_TRUE(PickUps().empty()) << "nor while its button waits";

    // Its button fires the user's power and lets the next pick-up come.
    ASSERT_TRUE(ui->Tap(*hud->freezeGKBtn->GetComponent<engine::Button>()));
    EXPECT_TRUE(enemyKeeper->isFrozen);
    EXPECT_FALSE(logic->isPowerUpInScene);
    EXPECT_FALSE(Shown(hud->freezeGKBtn));
    // Firing the button cleared isPowerUpInScene, and the next pick-up is due within the spawner's
    // longest wait; the half second is margin.
    Run(spawner->maxTimeToSpawn + 0.5);
    EXPECT_EQ(PickUps().size(), 1u);
}

TEST_F(PowerUpTest, TheOpponentsMagnetFreezeOrTornadoTakesAWaitingButtonAway) {
    for (int power : {1, 2, 6}) {
        SCOPED_TRACE(power);
        // Sets up by hand the state left by a taken pick-up: the flag still raised and the freeze
        // button waiting.
        logic->isPowerUpInScene = true;
        hud->GotFreezePlayerFeature();
        logic->PowerInitiate(power, true);
        EXPECT_FALSE(logic->isPowerUpInScene);
        EXPECT_FALSE(Shown(hud->freezeBtn));
        EXPECT_FALSE(ai->IsFreezed()) << "without firing it";
        // Outlasts the five-second stun, so the next power starts on a user who is free again.
        Run(6);
    }
}

// ---------------------------------------------------------------- camera

class CameraTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        KickOff();
        HoldOpponent();
        camera = engine.FindObjectOfType<CameraMotion>();
        ASSERT_NE(camera, nullptr);
        ASSERT_GE(camera->cameraPositions.size(), 3u);
    }
    // Where the view follows to; the framing then steps back from there (see the app tests).
    Vec3 At() const { return camera->followed(); }
    CameraMotion* camera = nullptr;
};

TEST_F(CameraTest, TheCameraFollowsTheBallWithinItsWindowAtTheViewpointsOffset) {
    ASSERT_TRUE(camera->turnOnMotion);
    const Vec3 offset = camera->offset;
    struct Case {
        Vec3 ball, held;
    };
    // The first ball lies inside the window and is followed as it is. The second, at x 8 and z 5,
    // is held to 2.7 and 3.8; the third, at -8 and -5, to -2.7 and 0.9. The height passes through
    // unchanged.
    for (const Case c :
         {Case{{1, 0.22f, 2}, {1, 0.22f, 2}}, Case{{8, 0.22f, 5}, {2.7f, 0.22f, 3.8f}},
          Case{{-8, 0.22f, -5}, {-2.7f, 0.22f, 0.9f}}}) {
        ball->NullBallOwner();
        PlaceBall(c.ball);
        ball->rb->SetKinematic(true);  // hold it there
        Run(3);
        const Vec3 expected = c.held + offset;
        EXPECT_NEAR(At().x, expected.x, 0.02f);
        EXPECT_NEAR(At().z, expected.z, 0.02f);
        // Place clears the velocity only of a body that is not kinematic, so the ball is released
        // before the next case moves it.
        ball->rb->SetKinematic(false);
    }
}

TEST_F(CameraTest, TheButtonCyclesTheViewpointsAndFollowingKeepsTheNewOffset) {
    auto* button = engine::Engine::Current().Find("CameraBtn");
    ASSERT_NE(button, nullptr);
    const int views = static_cast<int>(camera->cameraPositions.size());
    // The index wraps while the label counts from one: with three viewpoints the taps give indices
    // 1, 2, 0 and labels 2, 3, 1. The loop ends on the first viewpoint.
    for (int i = 1; i <= views; ++i) {
        ASSERT_TRUE(ui->Tap(*button->GetComponent<engine::Button>()));
        EXPECT_EQ(camera->currentCameraPtr, i % views);
        EXPECT_EQ(camera->camNumber->text, std::to_string(i % views + 1));
    }
    ui->Tap(*button->GetComponent<engine::Button>());  // the second viewpoint
    const engine::Transform* view = camera->cameraPositions[1].Get();
    EXPECT_EQ(camera->followed(), view->position()) << "jumps there";
    EXPECT_LT(engine::Angle(camera->transform().forward(), view->forward()), 15.0f)
        << "looking the way the viewpoint looks, turned only to frame the pitch";
    ball->NullBallOwner();
    PlaceBall({1, 0.22f, 2});
    ball->rb->SetKinematic(true);
    Run(3);
    // The offset is read after the switch, so the check fails if following falls back to the first
    // viewpoint's distance or height.
    const Vec3 expected = Vec3{1, 0.22f, 2} + camera->offset;
    EXPECT_NEAR(At().x, expected.x, 0.02f);
    EXPECT_NEAR(At().y, expected.y, 0.02f);
}

}  // namespace
