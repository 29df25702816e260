#include <gtest/gtest.h>

#include "game/match/GoalKeeper.h"
#include "game/match/PlayerController.h"
#include "game/match/Testing.h"
#include "tests/game/match/MatchFixture.h"

namespace {

using TuningTest = MatchFixture;

// The tuning panel acts on the running match at once, and only while it is on.
TEST_F(TuningTest, ValuesReachTheFootballerAndBothKeepersOnlyWhileTuningIsOn) {
    GameLogic& logic = LoadMatch();
    Run(4);  // past the countdown, the footballers are live
    Testing* tuning = Testing::instance();
    ASSERT_NE(tuning, nullptr) << "every match has a panel, off";
    EXPECT_FALSE(tuning->enableTesting);
    auto* user = logic.player->GetComponent<PlayerController>();
    ASSERT_NE(user, nullptr);
    const float shippedSpeed = user->normalSpeed;

    // Moved while off: the match does not notice.
    tuning->sliders[0] = shippedSpeed + 3;
    tuning->OnVariableValueChanged();
    Run(0.1);
    EXPECT_FLOAT_EQ(user->normalSpeed, shippedSpeed);

    // Turned on, it starts from what the match runs with: nothing jumps.
    tuning->SetEnabled(true);
    EXPECT_FLOAT_EQ(tuning->PlayerSpeed, shippedSpeed);
    Run(0.1);
    EXPECT_FLOAT_EQ(user->normalSpeed, shippedSpeed);

    tuning->sliders[0] = 3.5f;   // PlayerSpeed
    tuning->sliders[3] = 21;     // PlayerShootForce
    tuning->sliders[6] = 4;      // GkOwnSpeed
    tuning->sliders[10] = 17;    // GkAiSpeed
    tuning->sliders[12] = 2.5f;  // GkAiShootDistance
    tuning->OnVariableValueChanged();
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(user->normalSpeed, 3.5f);
    EXPECT_FLOAT_EQ(user->shootForce, 21);
    const auto* own = logic.gkPlayer->GetComponent<GoalKeeper>();
    const auto* theirs = logic.gkEnemy->GetComponent<GoalKeeper>();
    ASSERT_TRUE(own && theirs);
    EXPECT_FLOAT_EQ(own->gkMoveSpeed, 4);
    EXPECT_FLOAT_EQ(theirs->gkMoveSpeed, 17);
    EXPECT_FLOAT_EQ(theirs->ballShootDistance, 2.5f);

    tuning->TogglePause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_STREQ(tuning->PauseResumeText(), "Resume");
    tuning->TogglePause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
