/*
 * Drives a loaded match through kick-off, goals, time over and changes of possession, and checks
 * the state GameLogic leaves behind. LoadMatch builds the scene and steps one frame; Run then
 * advances the virtual clock, and 3.2 seconds of it carries the match past the three-second count
 * into play. Goals go through ScoreGoal, which asks CountGoal first and raises isGoal only when
 * the goal is accepted. Stored choices such as the character have to be set before LoadMatch,
 * because the scene is built from them.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/FootballerLook.h"
#include "game/match/GoalKeeper.h"
#include "game/match/MatchManager.h"
#include "game/match/PlayerController.h"
#include "game/match/StadiumLook.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"
#include "tests/game/match/MatchFixture.h"

using engine::Vec3;

namespace {

using MatchDriverTest = MatchFixture;

TEST_F(MatchDriverTest, CountdownShowsThreeTwoOneASecondApartThenKicksOff) {
    // Opened before the load, so a countdown line logged in the very first frame still counts
    // towards the three expected at the end.
    engine::LogCapture log;
    GameLogic& logic = LoadMatch();
    ASSERT_TRUE(logic.player && logic.enemy && logic.disc);
    EXPECT_TRUE(session->fromGamePlay);

    // Sample the label every frame and note when it changes.
    std::vector<std::pair<std::string, double>> shown;
    // The ten-second limit ends the loop when kick-off never comes; the checks below then fail
    // instead of the test hanging.
    while (!Playing() && engine.time().time < 10) {
        // A hidden label is recorded as a change of its own, so a gap between two digits would
        // shift the entries and fail the checks on shown[1] and shown[2].
        const std::string text =
            logic.timerText->gameObject().activeSelf() ? logic.timerText->text : "";
        if (shown.empty() || shown.back().first != text) {
            shown.emplace_back(text, engine.time().time);
        }
        EXPECT_TRUE(logic.noPowerUse()) << "cards are refused during the count";
        EXPECT_TRUE(MoversDisabled(logic)) << "nobody moves during the count";
        engine.Step(kFrame);
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, "3");
    EXPECT_EQ(shown[1].first, "2");
    EXPECT_EQ(shown[2].first, "1");
    // Changes are seen only at frame boundaries, so the tolerance is a little more than one frame
    // (1/60 is about 0.017 s).
    EXPECT_NEAR(shown[1].second - shown[0].second, 1.0, 0.02);
    EXPECT_NEAR(shown[2].second - shown[1].second, 1.0, 0.02);
    EXPECT_NEAR(engine.time().time - shown[2].second, 1.0, 0.04) << "kick-off a second after 1";

    EXPECT_TRUE(Playing());
    EXPECT_FALSE(logic.noPowerUse());
    EXPECT_TRUE(MoversEnabled(logic));
    EXPECT_FALSE(logic.timerText->gameObject().activeSelf());
    // The counter stands at 3 again once play begins, the number the count after a goal opens
    // with.
    EXPECT_EQ(logic.timeCounter, 3);
    EXPECT_TRUE(HudButtonListener::instance()->pauseBtn->activeSelf());
    EXPECT_TRUE(HudButtonListener::instance()->shootBtn->activeSelf());
    EXPECT_TRUE(Logic().calculateTime) << "the clock runs from the whistle";
    EXPECT_FLOAT_EQ(logic.gkEnemy->GetComponent<GoalKeeper>()->gkMoveSpeed, 10.0f);
    EXPECT_EQ(log.Count("countdown"), 3);
    // Loading and the count take roughly 180 frames, so a message logged twice a frame would break
    // this limit.
    EXPECT_LT(log.Lines().size(), 200u);
    EXPECT_EQ(Cued(MatchCue::Whistle), 1);
}

// The checks sit on either side of each step after the goal: at 4.9 s there is no label yet, at
// 5.1 s the count shows 3, and at 8.2 s, three seconds of counting later, play is on.
TEST_F(MatchDriverTest, AGoalFreezesPlayAndRestartsFromTheKickOffSpotsFiveSecondsLater) {
    GameLogic& logic = LoadMatch();
    Run(3.2);
    ASSERT_TRUE(Playing());

    // Play has moved things about.
    logic.player->transform().SetPosition({4, 0, 2});
    logic.disc->transform().SetPosition({8.9f, 0.22f, 0.5f});
    // Raised by hand so that the restart has something to clear; it must read false once the next
    // count begins.
    logic.gkEnemy->GetComponent<GoalKeeper>()->SetGoal(true);

    ScoreGoal(true);
    // No frame runs between the goal and these checks, so the freeze has to happen inside the
    // isGoal listeners and not in a later update.
    EXPECT_TRUE(MoversDisabled(logic)) << "players freeze at once";
    EXPECT_TRUE(logic.noPowerUse());
    EXPECT_EQ(logic.phase(), GameLogic::Phase::GoalPause);
    EXPECT_FALSE(logic.CountGoal(true)) << "the ball bouncing on in the net counts once";

    Run(4.9);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(logic.timerText->gameObject().activeSelf()) << "no count before the delay";
    Run(0.2);
    EXPECT_TRUE(logic.timerText->gameObject().activeSelf());
    EXPECT_EQ(logic.timerText->text, "3");
    EXPECT_EQ(logic.phase(), GameLogic::Phase::Countdown);
    const Vec3 spot = logic.playerStartPos->position();
    EXPECT_NEAR((logic.player->transform().position() - spot).Length(), 0, 0.05f);
    EXPECT_NEAR((logic.disc->transform().position() - logic.discStartPos->position()).Length(), 0,
                0.05f);
    EXPECT_FALSE(logic.gkEnemy->GetComponent<GoalKeeper>()->Goal());
    // Everyone is back on the spot at the start of the count, not at its end, so the movers have
    // to stay off for another three seconds.
    EXPECT_TRUE(MoversDisabled(logic));

    Run(3.1);
    EXPECT_TRUE(Playing()) << "the whistle after a full 3-2-1";
    EXPECT_TRUE(MoversEnabled(logic));
}

TEST_F(MatchDriverTest, AGoalInExtraTimeEndsTheMatchWithoutRestart) {
    GameLogic& logic = LoadMatch();
    Run(3.2);
    // Set directly, without playing a level score down to zero; the goal below then takes the
    // extra-time path.
    Logic().extraTime = true;
    engine::LogCapture log;
    ScoreGoal(false);
    // Longer than the eight seconds of pause and count after an ordinary goal, so a restart would
    // show up as play or as a visible label.
    Run(10);
    EXPECT_TRUE(log.Contains("Extra time return"));
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(logic.timerText->gameObject().activeSelf());
    EXPECT_TRUE(MoversDisabled(logic));
}

TEST_F(MatchDriverTest, TimeOverStopsTheMoversAndTheUsersBody) {
    GameLogic& logic = LoadMatch();
    Run(3.2);
    // A speed of about 3.2 beforehand makes the zero below meaningful: TimeOver itself cleared it,
    // as no frame runs in between.
    logic.player->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 1});
    logic.TimeOver();
    EXPECT_TRUE(MoversDisabled(logic));
    EXPECT_NEAR(logic.player->GetComponent<engine::Rigidbody>()->velocity().Length(), 0, 1e-4f);
    EXPECT_TRUE(Playing()) << "left as it was";
}

// The owner is set by hand and SetPlayerBtnStatus starts the wait. With ENEMY as owner the charge
// still stands at 0.9 s and is gone by 1.1 s; with PLAYER as owner it outlasts 1.2 s.
TEST_F(MatchDriverTest, AStaleChargeIsCancelledASecondAfterTheBallChangesHands) {
    GameLogic& logic = LoadMatch();
    Run(3.2);
    // The ball changes hands only as this test says: the opponent stands still.
    logic.enemy->GetComponent<AIControl>()->StopAgent();
    auto* controller = logic.player->GetComponent<PlayerController>();
    auto* ball = logic.disc->GetComponent<Disc>();
    // Imitates a shot being charged: button held, half speed, bar at 0.7. Each of the three
    // differs from its resting value, so the cancel can be seen to restore it. The bar may be
    // absent, hence the null checks here and below.
    const auto charge = [&] {
        controller->isShootBtnDown = true;
        controller->moveSpeed = controller->normalSpeed * 0.5f;
        if (controller->powerSlider) {
            controller->powerSlider->fillAmount = 0.7f;
        }
    };

    charge();
    ball->myOwner = Disc::MyOwner::ENEMY;
    logic.SetPlayerBtnStatus();
    Run(0.9);
    EXPECT_TRUE(controller->isShootBtnDown);
    Run(0.2);
    EXPECT_FALSE(controller->isShootBtnDown);
    EXPECT_FLOAT_EQ(controller->moveSpeed, controller->normalSpeed);
    if (controller->powerSlider) {
        EXPECT_FLOAT_EQ(controller->powerSlider->fillAmount, 0);
    }

    // The first half ended with the charge cancelled, so it has to be built again before the
    // second owner is tried.
    charge();
    ball->myOwner = Disc::MyOwner::PLAYER;
    logic.SetPlayerBtnStatus();
    Run(1.2);
    EXPECT_TRUE(controller->isShootBtnDown) << "the user has the ball again: keep the charge";
}

TEST_F(MatchDriverTest, StoredStadiumMinusOneGivesARandomStadiumEachMatch) {
    std::set<int> stadiums;
    // Nothing is stored beforehand, so these matches run on the unset choice. If the three
    // stadiums are equally likely, 30 draws miss one of them about once in 60,000 runs, and the
    // fixture's fixed random seed makes the outcome repeatable.
    for (int match = 0; match < 30; ++match) {
        LoadMatch();
        auto* manager = engine.FindObjectOfType<MatchManager>();
        ASSERT_TRUE(manager->stadium);
        stadiums.insert(manager->stadium->GetComponent<StadiumLook>()->stadium);
    }
    // The set drops repeats, so this one comparison shows both that each of the three came up and
    // that no other number did.
    EXPECT_EQ(stadiums, (std::set<int>{0, 1, 2}));

    GameConstants::SetSelectedStadium(1);
    LoadMatch();
    EXPECT_EQ(
        engine.FindObjectOfType<MatchManager>()->stadium->GetComponent<StadiumLook>()->stadium, 1);
}

TEST_F(MatchDriverTest, TheChosenCharacterPlaysWithItsSkin) {
    GameConstants::SetSelectedPlayerIndex(3);
    GameLogic& logic = LoadMatch();
    ASSERT_TRUE(logic.player);
    const FootballerLook* look = logic.player->GetComponent<FootballerLook>();
    EXPECT_EQ(look->character, 3);
    // Checked before the comparison below, which two null skins would also satisfy.
    ASSERT_TRUE(look->skin);
    EXPECT_EQ(look->skin, PlayerProfile::instance()->GetSkin(3));
    EXPECT_EQ(look->kit, PlayerProfile::instance()->playerKitMaterial);
}

TEST_F(MatchDriverTest, AStoredCharacterThatDoesNotExistFallsBackToTheFirst) {
    GameConstants::SetSelectedPlayerIndex(99);
    // The warning is logged while the match loads, so the capture has to exist before LoadMatch.
    engine::LogCapture log;
    GameLogic& logic = LoadMatch();
    ASSERT_TRUE(logic.player);
    EXPECT_EQ(logic.player->GetComponent<FootballerLook>()->character, 0);
    EXPECT_TRUE(log.Contains("SelectedPlayer = 99 is outside"));
}

TEST_F(MatchDriverTest, UpgradingTheDifficultyStoresTheKeepersSpeedAndTheStep) {
    GameLogic& logic = LoadMatch();
    Run(3.2);
    // On a fresh save the opponent's keeper kicks off at speed 10, as the first test checks; one
    // upgrade stores 10.5 and difficulty step 2.
    logic.UpgradeDifficultyLevel();
    EXPECT_FLOAT_EQ(GameConstants::GetGKSpeed(), 10.5f);
    EXPECT_EQ(GameConstants::GetGameDifficulty(), 2);
}

}  // namespace
