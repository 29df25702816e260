// The guided first match on the real match scene and the virtual clock: its steps in order,
// what each step switches, and the triggers that must not move it on.

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/match/CoachingHud.h"
#include "game/match/PlayerController.h"
#include "game/modes/ModeRules.h"
#include "game/modes/TutorialManger.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

namespace {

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
    std::vector<TutorialState> steps;
    int moved = 0;
};

TEST_F(TutorialTest, StepsRunInOrderEachSwitchingItsControlsAndEndOnTheLoadingScreen) {
    EXPECT_EQ(Step(), TutorialState::Idle);
    EXPECT_FALSE(Hud().shootBtn->activeSelf()) << "only the joystick at first";
    EXPECT_FALSE(Hud().slideBtn->activeSelf());
    Run(3.1);
    ASSERT_EQ(Step(), TutorialState::Movement);
    EXPECT_TRUE(Coach().leftThumb->activeSelf());
    EXPECT_EQ(Coach().leftThumbTxt->text, "USE JOYSTICK TO MOVE");

    Drag();
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::PickBall);
    EXPECT_FALSE(Coach().leftThumb->activeSelf());

    GiveBall();
    Run(2.1);
    ASSERT_EQ(Step(), TutorialState::Shoot);
    EXPECT_TRUE(Hud().shootBtn->activeSelf());
    EXPECT_FALSE(Hud().ShootBtnInteract()) << "the shot is shown before it is played";
    EXPECT_TRUE(Coach().shootFiller->gameObject().activeSelf());
    EXPECT_TRUE(Coach().rightThumbTxt->gameObject().activeInHierarchy());
    Run(3.1);
    EXPECT_TRUE(Hud().ShootBtnInteract());
    EXPECT_FALSE(Coach().shootFiller->gameObject().activeSelf());

    Events().isGoal.Raise(false);  // as the tutorial hears it
    Run(2.5);
    EXPECT_EQ(Step(), TutorialState::Shoot) << "an opponent's goal teaches nothing";
    ScoreGoal(true);
    Run(2.1);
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
    Events().slided.Raise();
    Run(7.9);
    EXPECT_EQ(session->menuRequests, requests) << "2 + 3 + 3 s from the slide to the menus";
    EXPECT_TRUE(session->currentState != MenuState::LoadingMenu);
    Run(0.2);
    EXPECT_EQ(session->currentState, MenuState::LoadingMenu);
    EXPECT_TRUE(session->fromTutorial);
    EXPECT_TRUE(GameConstants::GetPlayedTutorial());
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

}  // namespace
