// The opponent: where it runs with the ball, how it takes and shoots it, its strength and its
// power timer, and what stops it.

#include <algorithm>
#include <set>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

using AIControlTest = PlayFixture;

// Draws 400 destinations for each of two ball positions and checks every draw. A spot is either
// exactly x = -3, the place a spot inside the user's box is moved to, or lies between -4.6 and the
// ball or maxX, whichever is smaller.
TEST_F(AIControlTest, RunWithBallSpotsStayBehindTheBallAndOutsideTheUsersBox) {
    KickOff();
    HoldOpponent();
    ai->minX = -8;  // a box reaching into the user's box shows the move back to -3
    struct Case {
        float ballX;
    };
    // With the ball at x = 2 both outcomes can occur. With it at -6 the upper limit is at most -6,
    // below -4.6, so no free spot is left and all 400 draws must give -3.
    for (const Case c : {Case{2}, Case{-6}}) {
        SCOPED_TRACE(c.ballX);
        PlaceBall({c.ballX, 0.22f, 0});
        ai->currState = AIControl::State::hasDisc;
        int movedBack = 0;
        for (int draw = 0; draw < 400; ++draw) {
            ai->SetRandomDestination();
            const Vec3 spot = ai->moveto;
            EXPECT_TRUE(spot.x == -3.0f ||
                        (spot.x >= -4.6f && spot.x <= std::min(c.ballX, ai->maxX)))
                << spot.x;
            EXPECT_GE(spot.z, ai->minZ);
            EXPECT_LE(spot.z, ai->maxZ);
            movedBack += spot.x == -3.0f ? 1 : 0;
        }
        EXPECT_GT(movedBack, 0);
        if (c.ballX < -4.6f) {
            EXPECT_EQ(movedBack, 400) << "never beyond the ball, so always back to -3";
        }
    }
}

// Checks the live agent and the stored constants after the same ten upgrades, since the stored
// ones are what a later match loads. The keeper's 15 is 10 plus ten steps of 0.5.
TEST_F(AIControlTest, TenUpgradesGiveTwoPointFourFourteenAndEighteenAndTheCapsHold) {
    KickOff();
    for (int i = 0; i < 10; ++i) {
        logic->UpgradeDifficultyLevel();
    }
    const auto* agent = ai->agent.Get();
    EXPECT_NEAR(agent->speed(), 2.4f, 1e-4f);
    EXPECT_NEAR(agent->acceleration(), 14.0f, 1e-4f);
    EXPECT_NEAR(ai->shootForce, 18.0f, 1e-4f);
    EXPECT_NEAR(GameConstants::GetAgentSpeed(), 2.4f, 1e-4f);
    EXPECT_NEAR(GameConstants::GetAgentAcceleration(), 14.0f, 1e-4f);
    EXPECT_NEAR(GameConstants::GetAgentShootForce(), 18.0f, 1e-4f);
    EXPECT_FLOAT_EQ(GameConstants::GetGKSpeed(), 15.0f) << "the keeper gains 0.5 each time";
    EXPECT_EQ(GameConstants::GetGameDifficulty(), 11);

    // Calls the step directly, often enough to run into all three caps. Each upper bound leaves
    // room for one step past the cap: speed may end between 3.0 and 3.1, but a second step beyond
    // would fail.
    for (int i = 0; i < 30; ++i) {
        ai->SetAIDifficulty();
    }
    // The cap is tested before the step: at most one step beyond it.
    EXPECT_GE(agent->speed(), 3.0f);
    EXPECT_LT(agent->speed(), 3.1f);
    EXPECT_GE(ai->shootForce, 20.0f);
    EXPECT_LT(ai->shootForce, 20.7f);
    EXPECT_GE(agent->acceleration(), 20.0f);
    EXPECT_LT(agent->acceleration(), 20.4f);

    // The next match starts from what was stored.
    logic = &LoadMatch();
    Run(3.1);
    // Compared with the getters rather than fixed numbers, so the check holds wherever the extra
    // steps above left the stored values.
    EXPECT_NEAR(logic->enemy->GetComponent<engine::NavMeshAgent>()->speed(),
                GameConstants::GetAgentSpeed(), 1e-4f);
    EXPECT_FLOAT_EQ(logic->gkEnemy->GetComponent<GoalKeeper>()->gkMoveSpeed,
                    GameConstants::GetGKSpeed());
}

// Follows powerTime through one whole interval: 15 s at the start, 10 after five seconds, still 10
// after three seconds under power, then past zero.
TEST_F(AIControlTest, ThePowerTimerWaitsTheStoredIntervalAndStandsStillUnderPower) {
    struct Case {
        int unlocked;
        std::size_t cards;
    };
    // The hand holds as many cards as are unlocked, up to three: 0 gives 0, 2 gives 2 and 6 gives
    // 3.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{6, 3}}) {
        SCOPED_TRACE(c.unlocked);
        // Must be stored before KickOff, because the hand checked below is already dealt by then.
        GameConstants::SetMaxPowerCollection(c.unlocked);
        KickOff();
        ai->StopAgent();  // standing, but with its powers
        ASSERT_EQ(ai->powerList.size(), c.cards);
        // A set drops duplicates, so an equal size means no card was dealt twice.
        EXPECT_EQ(std::set<int>(ai->powerList.begin(), ai->powerList.end()).size(), c.cards);
        for (const int card : ai->powerList) {
            EXPECT_GE(card, 0);
            EXPECT_LT(card, c.unlocked);
        }
        Run(5);
        EXPECT_NEAR(ai->powerTime, 10, 0.1f);
        logic->enemyIsUnderPower = true;  // the user's shield, say
        Run(3);
        EXPECT_NEAR(ai->powerTime, 10, 0.1f) << "stands still";
        logic->enemyIsUnderPower = false;
        // Ten seconds were left, so this ends about 0.1 s after the timer runs out. That is why
        // the lower bound below allows 0.2 s under 15.
        Run(10.1);
        if (c.cards == 0) {
            EXPECT_LT(ai->powerTime, 0) << "nothing to fire, so no new interval";
        } else {
            EXPECT_GE(ai->powerTime, 15 - 0.2f) << "fired and drew the next wait, 15 + 0..3 s";
            EXPECT_LE(ai->powerTime, 18);
        }
    }
}

// Plays 20 seconds per stored interval, noting when the first card comes, the shortest wait drawn
// and the number of cards.
TEST_F(AIControlTest, AShortStoredPowerIntervalIsUsedAsItStandsAndZeroOrLessNeverFiresEachFrame) {
    struct Case {
        float stored;
        float firstCardBy;  // seconds: the first card comes after the stored interval
        float shortestWait;
    };
    // 21 steps leave 0.006 s; past that the interval stays there instead of going to zero.
    const float lastStep = 15.0f - 21 * 0.714f;
    const Case cases[] = {{3.0f, 3.0f, 3.0f}, {0.006f, 0.006f, 0.006f}, {-5.0f, 0, lastStep}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameConstants::SetMaxPowerCollection(2);
        engine::Prefs::SetFloat("TimeToUsePower", c.stored);
        KickOff();
        HoldOpponent();
        // KickOff has already used up part of the first wait, so the timer is restarted to make
        // firstAt count from a full interval.
        ai->SetPowerIndex();  // the timer from now, on the stored interval
        ai->powerList = {1};  // the magnet: it leaves the timer running
        int cards = 0;
        double firstAt = -1;
        const double start = engine::Time::time();
        auto token = Events().powerInitiated.Add([&](int, bool byOpponent) {
            cards += byOpponent ? 1 : 0;
            if (firstAt < 0) {
                firstAt = engine::Time::time() - start;
            }
        });
        float shortest = 1e9f;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            const float before = ai->powerTime;
            Run(kFrame);
            // The timer only counts down between cards, so a rise means a card was fired and
            // powerTime now holds the newly drawn wait.
            if (ai->powerTime > before) {
                shortest = std::min(shortest, ai->powerTime);
            }
        }
        // The listener captures this pass's locals by reference, so it has to go before they leave
        // scope.
        Events().powerInitiated.Remove(token);
        // The timer is tested once per frame, so the first card may come up to a frame late.
        EXPECT_NEAR(firstAt, c.firstCardBy, kFrame + 1e-3);
        EXPECT_GE(shortest, c.shortestWait - 1e-3f) << "each wait is the interval plus 0..3 s";
        // The limit is 24 cards, while a card on each frame would give 1200.
        EXPECT_LE(cards, static_cast<int>(20 / 1.0f) + 4) << "about one card per 1.5 s at most";
        // At 3 s the waits are 3 to 6 s, so cards come by 3, 9 and 15 s at the latest. The tiny
        // intervals average about 1.5 s a card, roughly 13 in all.
        EXPECT_GE(cards, c.stored > 1 ? 3 : 8);
    }
}

TEST_F(AIControlTest, TheOpponentTakesABallWithinReachButNotDuringTheUsersPowerShot) {
    KickOff();
    Place(user->gameObject(), {-7, 0, 4}, 90);
    struct Case {
        bool powerShot;
    };
    // The power shot goes first because it leaves the ball free. The other way round, the opponent
    // would already own the ball when the second case began.
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.powerShot);
        logic->powerShotOn = c.powerShot;
        Place(ai->gameObject(), {2, 0, 0}, -90);
        // Puts the ball 0.05 inside minPossessionDistance, on the side the opponent faces.
        PlaceBall({2 - (ai->minPossessionDistance - 0.05f), 0.22f, 0});  // just within reach
        ai->currState = AIControl::State::follow;
        Run(0.05);
        EXPECT_EQ(ball->myOwner == Disc::MyOwner::ENEMY, !c.powerShot);
        EXPECT_EQ(ai->currState == AIControl::State::hasDisc, !c.powerShot);
    }
    EXPECT_TRUE(ai->enemyApproached);
    Run(0.5);
    EXPECT_FALSE(ai->enemyApproached) << "the user may steal again half a second on";
}

// Follows one attack from a free ball to the shot: the opponent takes it, runs to its spot,
// reaches readyToShoot and kicks. The user stands far off and the keeper is disabled, so neither
// disturbs the path.
TEST_F(AIControlTest, TheOpponentRunsToItsSpotAndShootsAtTheUsersGoal) {
    KickOff();
    Place(user->gameObject(), {5, 0, 4.5f}, 90);
    Place(ai->gameObject(), {1, 0, -2}, -90);
    PlaceBall({0, 0.22f, -2});
    userKeeper->Freeze(false);  // a clear view of where the shot goes
    userKeeper->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    ASSERT_TRUE(engine.RunUntil([this] { return ai->currState == AIControl::State::readyToShoot; },
                                8, kFrame));
    const Vec3 spot = ai->transform().position();
    EXPECT_LE(spot.x, 0.0f + 0.35f) << "never beyond where the ball was taken";
    // The shot is recognised by the ball's speed, and its direction is read at once, before
    // anything can deflect it.
    ASSERT_TRUE(engine.RunUntil([this] { return BallVelocity().Length() > 3; }, 1, kFrame));
    const Vec3 goal = logic->playerGoal->transform().position();
    const Vec3 v = BallVelocity();
    // Heights are flattened out, so only the aim across the pitch has to be within 3 degrees.
    EXPECT_LT(engine::Angle(engine::Flat(v), engine::Flat(goal - BallAt())), 3.0f);
    EXPECT_NEAR(v.Length(), ai->shootForce / 0.7f, 1.0f);
    EXPECT_EQ(ball->myOwner, Disc::MyOwner::Null);
}

// Gives the opponent the ball before each hit. A hit that works makes it dizzy and drops the ball,
// while a blocked one changes neither its state nor the owner.
TEST_F(AIControlTest, HitsAndCardsStunTheOpponentUnlessItIsShieldedOrAlreadyUnderPower) {
    KickOff();
    HoldOpponent();
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*hit)(AIControl&);
        bool shield, underPower;
        double stun;  // 0: no effect
    };
    const Case cases[] = {
        {"tackle", [](AIControl& a) { a.GetHit(); }, false, false, 2},
        {"tackle on the shield", [](AIControl& a) { a.GetHit(); }, true, false, 0},
        {"tackle while under a card", [](AIControl& a) { a.GetHit(); }, false, true, 0},
        {"freeze", [](AIControl& a) { a.Freeze(); }, false, false, 10},
        {"freeze on the shield", [](AIControl& a) { a.Freeze(); }, true, false, 0},
        {"tornado", [](AIControl& a) { a.TornadoHit(); }, false, false, 5},
        {"bomb", [](AIControl& a) { a.BombEnemy(); }, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai->currState = AIControl::State::hasDisc;
        GiveOpponentTheBall();
        ai->shieldIsOn = c.shield;
        logic->enemyIsUnderPower = c.underPower;
        c.hit(*ai);
        if (c.stun == 0) {
            EXPECT_EQ(ai->currState, AIControl::State::hasDisc);
            EXPECT_EQ(ball->myOwner, Disc::MyOwner::ENEMY);
        } else {
            EXPECT_EQ(ai->currState, AIControl::State::dizzy);
            EXPECT_FALSE(ball->owner) << "the ball drops";
            // Brackets the end of the stun from both sides: for the 2 s tackle, still dizzy at 1.9
            // s and following again at 2.1 s.
            Run(c.stun - 0.1);
            EXPECT_EQ(ai->currState, AIControl::State::dizzy);
            Run(0.2);
            EXPECT_EQ(ai->currState, AIControl::State::follow);
            EXPECT_FALSE(logic->enemyIsUnderPower);
            EXPECT_FALSE(ai->IsFreezed());
        }
        ai->shieldIsOn = false;
        logic->enemyIsUnderPower = false;
        // After a blocked hit the opponent still holds the ball, so it is released for the next
        // case to start from a free one.
        ball->NullBallOwner();
    }
}

}  // namespace
