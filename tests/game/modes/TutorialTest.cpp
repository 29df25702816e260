// The guided first match on the real match scene and the virtual clock: its steps in order,
// what each step switches, and the triggers that must not move it on.

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/match/CoachingHud.h"
#include "game/match/Disc.h"
#include "game/match/PlayerController.h"
#include "game/modes/ModeRules.h"
#include "game/modes/TutorialManger.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

namespace {

using engine::GameObject;

class TutorialTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ModeRules::Install(*session);
        session->gameMode = GameMode::Tutorial;
        LoadMatch();
        Events().tutorialStep.Add([this](TutorialState s) { steps.push_back(s); });
        Events().jsMoved.Add([this] { ++moved; });
        Run(3.1);  // the countdown: kick-off
    }
    static TutorialState Step() { return TutorialManger::state(); }
    HudButtonListener& Hud() { return *HudButtonListener::instance(); }
    CoachingHud& Coach() { return *CoachingHud::Of(); }
    void Drag() {
        ui->DragJoystick(*Hud().myJoyStick, {1, 0});
        Run(0.1);
        ui->ReleasePointer(engine::UISystem::kBotPointer);
    }
    void GiveBall() { Events().playerGotBall.Raise(); }
    // From the kick-off to the shoot step with the shoot button usable.
    void ToShootStep() {
        Run(3.1);
        Drag();
        Run(2.1);
        GiveBall();
        Run(2.1);
        ASSERT_EQ(Step(), TutorialState::Shoot);
        Run(3.1);
    }
    // A real ball into a real goal: at the user's goal (-x) or the opponent's (+x), clear of
    // the footballer.
    void Kick(bool intoOpponentsGoal) {
        Logic().player->transform().SetPosition({0, 0, -4});
        GameObject& ball = *Logic().disc;
        const float end = intoOpponentsGoal ? 1.0f : -1.0f;
        ball.transform().SetPosition({end * 7.5f, 0.3f, 0.6f});
        auto* body = ball.GetComponent<engine::Rigidbody>();
        body->SetVelocity({end * 7, 0, 0});
    }
    int Goals() const { return Logic().playerGoals + Logic().enemyGoals; }
    engine::Vec3 BallAt() const { return Logic().disc->transform().position(); }
    engine::Vec3 BallSpot() const { return Logic().discStartPos->position(); }
    // The tutorial's summary, when it is up.
    engine::Ref<GameObject> Summary() {
        const TutorialManger* t = engine.FindObjectOfType<TutorialManger>();
        return t != nullptr && t->endPanel && t->endPanel->activeInHierarchy()
                   ? t->endPanel
                   : engine::Ref<GameObject>();
    }
    bool TapContinue() {
        engine::Button* b =
            ScreenLayout::Find<engine::Button>(Summary(), "Panel/TutorialDoneBtn").Get();
        return b != nullptr && ui->Tap(*b);
    }
    std::string Said(const char* path) {
        const engine::Text* text = ScreenLayout::Find<engine::Text>(Summary(), path).Get();
        return text != nullptr ? text->text : "?";
    }
    std::vector<TutorialState> steps;
    int moved = 0;
};

TEST_F(TutorialTest, StepsRunInOrderEachSwitchingItsControlsAndEndOnTheLoadingScreen) {
    EXPECT_EQ(Step(), TutorialState::Idle);
    EXPECT_FALSE(Hud().shootBtn->activeSelf()) << "only the joystick at first";
    EXPECT_FALSE(Hud().slideBtn->activeSelf());
    EXPECT_FALSE(Hud().scoreboard->activeInHierarchy()) << "no score or clock to tell";
    Run(3.1);
    ASSERT_EQ(Step(), TutorialState::Movement);
    EXPECT_TRUE(Coach().leftThumb->activeSelf());
    EXPECT_EQ(Coach().leftThumbTxt->text, "USE JOYSTICK TO MOVE");

    Drag();
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::PickBall);
    EXPECT_FALSE(Coach().leftThumb->activeSelf());
    EXPECT_TRUE(Coach().InstructionShown());
    EXPECT_EQ(Coach().mainInstructionTxt->text, "RUN TO THE BALL");

    GiveBall();
    EXPECT_FALSE(Coach().InstructionShown()) << "taken: the word goes";
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::Shoot);
    EXPECT_TRUE(Hud().shootBtn->activeSelf());
    EXPECT_FALSE(Hud().ShootBtnInteract()) << "the shot is shown before it is played";
    EXPECT_TRUE(Coach().shootFiller->gameObject().activeSelf());
    EXPECT_TRUE(Coach().rightThumbTxt->gameObject().activeInHierarchy());
    Run(3.1);
    EXPECT_TRUE(Hud().ShootBtnInteract());
    EXPECT_FALSE(Coach().shootFiller->gameObject().activeSelf());
    EXPECT_EQ(Coach().mainInstructionTxt->text, "SHOOT INTO THE GOAL");

    Events().isGoal.Raise(false);  // as the tutorial hears it
    Run(2.5);
    EXPECT_EQ(Step(), TutorialState::Shoot) << "an opponent's goal teaches nothing";
    ScoreGoal(true);
    EXPECT_TRUE(Hud().OnGoalSplash->gameObject().activeSelf()) << "a goal's banner";
    EXPECT_EQ(Hud().OnGoalSplash->sprite, Hud().goalImage);
    EXPECT_TRUE(Coach().InstructionShown());
    EXPECT_EQ(Coach().mainInstructionTxt->text, "GOAL!  1 - 0") << "and its score";
    Run(2.1);
    EXPECT_FALSE(Coach().InstructionShown());
    ASSERT_EQ(Step(), TutorialState::Slide);
    EXPECT_FALSE(Logic().disc->activeSelf());
    Run(1.6);
    EXPECT_TRUE(Hud().slideBtn->activeSelf());
    EXPECT_FALSE(Hud().shootBtn->activeSelf());
    EXPECT_EQ(Coach().slideThumbTxt->text, "HOLD TO SLIDE");
    EXPECT_TRUE(Coach().hitSlider->gameObject().activeInHierarchy());
    Run(3.1);
    EXPECT_TRUE(Hud().SlideBtnInteract());

    const int requests = session->menuRequests;
    const int coins = GameConstants::GetCoins();
    Events().slided.Raise();
    Run(7.9);
    EXPECT_FALSE(Summary()) << "2 + 3 + 3 s from the slide to the summary";
    Run(0.2);
    ASSERT_TRUE(Summary());
    // What was learned, and coins for the versus stake the tutorial leads to, paid with the
    // tutorial recorded as played.
    EXPECT_EQ(Said("Panel/Skills/Skill0"), "MOVE WITH THE JOYSTICK");
    EXPECT_EQ(Said("Panel/Reward/Coins"), "+150 COINS");
    EXPECT_EQ(GameConstants::GetCoins(), coins + TutorialManger::kRewardCoins);
    EXPECT_TRUE(VersusRules::CanStake(GameConstants::GetCoins())) << "a new player's 50 and these";
    EXPECT_TRUE(GameConstants::GetPlayedTutorial());
    EXPECT_EQ(session->menuRequests, requests) << "the summary waits for its Continue";
    Run(10);
    EXPECT_EQ(session->menuRequests, requests);
    ASSERT_TRUE(TapContinue());
    EXPECT_EQ(session->currentState, MenuState::LoadingMenu);
    EXPECT_TRUE(session->fromTutorial);
    EXPECT_EQ(steps, (std::vector<TutorialState>{
                         TutorialState::Movement, TutorialState::PickBall, TutorialState::Shoot,
                         TutorialState::Slide, TutorialState::HitEnemy, TutorialState::Completed}));
}

TEST_F(TutorialTest, EarlyDragOrBallCompletesNothingAndALaterDragStillMovesOn) {
    Drag();
    Drag();
    EXPECT_EQ(moved, 1) << "the joystick tells of its first drag only";
    GiveBall();
    Run(2.5);
    EXPECT_EQ(Step(), TutorialState::Idle);
    Run(1);
    ASSERT_EQ(Step(), TutorialState::Movement);
    GiveBall();
    Run(2.5);
    EXPECT_EQ(Step(), TutorialState::Movement) << "the ball before its step moves nothing on";
    // The first drag is spent, yet a person dragging now must not be stuck here.
    ui->DragJoystick(*Hud().myJoyStick, {0, 1});
    Run(2.2);
    ui->ReleasePointer(engine::UISystem::kBotPointer);
    EXPECT_EQ(Step(), TutorialState::PickBall);
}

// Goals do not stop play here, so a goal the step does not take must not leave the ball in the
// net with play paused: the goal that is asked for would never count. A goal before the shot
// is taught, then an own goal in the shoot step, then the shot the step asks for.
TEST_F(TutorialTest, AGoalTheStepDoesNotTakeBringsTheBallBackAndTheAskedGoalStillCounts) {
    Run(3.1);
    Drag();
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::PickBall);
    const auto notTaken = [this](bool intoOpponentsGoal, int goalsBefore) {
        const TutorialState before = Step();
        Kick(intoOpponentsGoal);
        Run(1.0);
        ASSERT_EQ(Goals(), goalsBefore + 1) << "the goal counted";
        EXPECT_FALSE(Playing());
        Run(2.0);  // the ball rests in the net meanwhile: no second goal
        EXPECT_EQ(Goals(), goalsBefore + 1);
        EXPECT_EQ(Step(), before) << "nothing learnt from it";
        EXPECT_TRUE(Playing()) << "the ball is back in play";
        EXPECT_LT(engine::Flat(BallAt() - BallSpot()).Length(), 0.5f) << "on its spot";
    };
    notTaken(true, 0);
    GiveBall();
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::Shoot);
    Run(3.1);
    notTaken(false, 1);
    Kick(true);
    Run(1.0);
    EXPECT_EQ(Logic().playerGoals, 2);
    Run(1.5);
    EXPECT_EQ(Step(), TutorialState::Slide);
}

// The cards' way to the end: three cards fired, then "PLAY AND SCORE A GOAL" with the ball back
// on the pitch even after the slide step took it away, and a goal of the user's ends it.
TEST_F(TutorialTest, TheCardsWayEndsWithAGoalThatCountsAfterEarlierGoals) {
    ToShootStep();
    Kick(true);
    Run(2.3);
    ASSERT_EQ(Step(), TutorialState::Slide);
    ASSERT_FALSE(Logic().disc->activeSelf());
    for (int i = 0; i < 3; ++i) {
        Events().powerCardUsed.Raise();
        Run(2.1);
    }
    EXPECT_EQ(Coach().mainInstructionTxt->text, "POWER CARD TAKE TIME TO REFILL");
    Run(3.1);
    ASSERT_EQ(Step(), TutorialState::Completed);
    EXPECT_EQ(Coach().mainInstructionTxt->text, "PLAY AND SCORE A GOAL");
    EXPECT_TRUE(Logic().disc->activeSelf()) << "a ball to score with";
    EXPECT_TRUE(Playing());

    Kick(false);  // an own goal first: back in play, no end
    Run(3.0);
    EXPECT_EQ(Logic().enemyGoals, 1);
    EXPECT_TRUE(Playing());
    const int requests = session->menuRequests;
    Kick(true);
    Run(1.0);
    EXPECT_EQ(Logic().playerGoals, 2);
    Run(8.2);
    ASSERT_TRUE(Summary());
    EXPECT_TRUE(GameConstants::GetPlayedTutorial());
    ASSERT_TRUE(TapContinue());
    EXPECT_GT(session->menuRequests, requests);
    EXPECT_EQ(session->currentState, MenuState::LoadingMenu);
}

// A player takes the time each step needs: no match clock runs out on the tutorial.
TEST_F(TutorialTest, NoClockRunsOutOnASlowPlayer) {
    Run(75);
    EXPECT_EQ(Step(), TutorialState::Movement);
    EXPECT_FALSE(Logic().extraTime);
    EXPECT_EQ(Logic().phase(), GameLogic::Phase::Playing);
    EXPECT_EQ(Cued(MatchCue::ClockTickOn), 0) << "no ticking for the last seconds";
    Drag();
    Run(2.1);
    EXPECT_EQ(Step(), TutorialState::PickBall);
}

}  // namespace

namespace {

// In a window the instructions name the keys and the pad; the skip button ends on the same
// summary, which pays its coins once.
TEST_F(TutorialTest, InAWindowTheWordsNameTheKeysAndASkipEndsOnTheSummary) {
    session->keysAndPad = true;
    Run(3.1);
    ASSERT_EQ(Step(), TutorialState::Movement);
    EXPECT_EQ(Coach().leftThumbTxt->text, TutorialManger::kMoveKeysText);
    const int coins = GameConstants::GetCoins();
    TutorialManger* tutorial = engine.FindObjectOfType<TutorialManger>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->OnClick_CompleteTutotial();
    Run(0.02);
    ASSERT_TRUE(Summary());
    EXPECT_EQ(Said("Panel/Skills/Skill0"), "MOVE: ARROWS, WASD OR THE STICK");
    EXPECT_EQ(GameConstants::GetCoins(), coins + TutorialManger::kRewardCoins);
    tutorial->OnClick_CompleteTutotial();  // a second tap pays nothing more
    EXPECT_EQ(GameConstants::GetCoins(), coins + TutorialManger::kRewardCoins);
    ASSERT_TRUE(TapContinue());
    EXPECT_EQ(session->currentState, MenuState::LoadingMenu);
}

}  // namespace

namespace {

// A footballer already at the ball's spot when "RUN TO THE BALL" comes up has run to it: the
// step takes it there and then. Before that step the ball is not the user's to take, and it
// is not on the pitch either, so nobody walks through a ball that will not come.
TEST_F(TutorialTest, AFootballerAtTheBallWhenItsStepComesTakesIt) {
    Run(3.1);
    ASSERT_EQ(Step(), TutorialState::Movement);
    GameObject& player = *Logic().player;
    GameObject& ball = *Logic().disc;
    EXPECT_FALSE(ball.activeSelf()) << "no ball before its step";
    Drag();
    const engine::Vec3 spot = Logic().discStartPos->position();
    player.transform().SetPosition({spot.x - 0.1f, player.transform().position().y, spot.z});
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::PickBall);
    EXPECT_TRUE(ball.activeSelf());
    Run(0.3);
    const Disc* disc = ball.GetComponent<Disc>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->owner.Get(), &player) << "standing on the ball takes it";
    Run(2.1);
    EXPECT_EQ(Step(), TutorialState::Shoot);
}

}  // namespace
