// The keepers: tracking within their stretch of the line, the confusion of the user's keeper,
// clearances, and the freeze and bomb cards.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

// Starts each test in play with the opponent held and both footballers parked on the middle line
// at z 4.5 and -4.5, well away from the keepers at x -8.55 and 8.55, so that the keepers react to
// the ball alone.
class GoalKeeperTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The clearance test asks the ball's source whether it is playing, which needs an audio
        // system but no sound device.
        engine.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        KickOff();
        HoldOpponent();
        Place(ai->gameObject(), {0, 0, 4.5f}, 0);
        Place(user->gameObject(), {0, 0, -4.5f}, 0);
    }
    // Keepers slide along z while their x stays put, so z is the coordinate the tracking checks
    // compare.
    static float Z(const GoalKeeper* keeper) { return keeper->transform().position().z; }
};

TEST_F(GoalKeeperTest, KeepersStayLevelWithTheBallWithinTheirStretchOfTheLine) {
    struct Case {
        float ballZ, expected;
    };
    // A ball at 1.0 is matched exactly; at 4.0 and -4.0 the keepers stop at 1.35 and -1.35, the
    // ends of their stretch. The 2.5 seconds have to cover the longest trip, 2.7 from one end to
    // the other.
    for (const Case c : {Case{1.0f, 1.0f}, Case{4.0f, 1.35f}, Case{-4.0f, -1.35f}}) {
        SCOPED_TRACE(c.ballZ);
        PlaceBall({0, 0.22f, c.ballZ});
        Run(2.5);
        EXPECT_NEAR(Z(userKeeper), c.expected, 0.02f);
        EXPECT_NEAR(Z(enemyKeeper), c.expected, 0.02f);
        EXPECT_NEAR(userKeeper->transform().position().x, -8.55f, 1e-4f) << "x is kept";
    }

    // Confused, the user's keeper heads for the mirror image of the ball; the other one cannot be.
    PlaceBall({0, 0.22f, 1.0f});
    // Both keepers settle at 1.0 before the flags go up, so the user's keeper ending at -1.0 can
    // only come from the confusion.
    Run(2.5);
    userKeeper->playerGkConfuseState = true;
    enemyKeeper->playerGkConfuseState = true;
    Run(2.5);
    EXPECT_NEAR(Z(userKeeper), -1.0f, 0.02f);
    EXPECT_NEAR(Z(enemyKeeper), 1.0f, 0.02f);
}

// The chance rises in bands of steps: 0.2 up to 5, 0.3 up to 10, 0.6 up to 15 and 0.8 from 16 on.
// The cases take both edges of each band, where an off-by-one would show.
TEST_F(GoalKeeperTest, TheConfusionChanceFollowsTheStoredDifficulty) {
    struct Case {
        int difficulty;
        float chance;
    };
    const Case cases[] = {
        {0, 0.2f} /* no step 0: damage reads as step 1 */,
        {1, 0.2f},
        {5, 0.2f},
        {6, 0.3f},
        {10, 0.3f},
        {11, 0.6f},
        {15, 0.6f},
        {16, 0.8f},
        {40, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        engine::Prefs::SetInt("GameDifficulty", c.difficulty);
        constexpr int kRolls = 2000;
        int confused = 0;
        for (int roll = 0; roll < kRolls; ++roll) {
            // Each call reads the stored difficulty and rolls once; ResetState then clears the
            // flag so that one success does not count for the rolls after it.
            userKeeper->SetMyDifficulty();
            confused += userKeeper->playerGkConfuseState ? 1 : 0;
            userKeeper->ResetState();
        }
        // With 2000 rolls the share strays by about 0.011 at most as a standard deviation, so
        // 0.035 allows some three of them and still tells 0.2 from 0.3.
        EXPECT_NEAR(static_cast<float>(confused) / kRolls, c.chance, 0.035f);
    }
}

// Clearing the flag by hand leaves the pending reset in place. The first roll succeeds at 0 s and
// the second at 1 s; at 1.9 s the keeper is still confused, and at 2.1 s the first reset ends it,
// although the second confusion is only 1.1 s old.
TEST_F(GoalKeeperTest, AnEarlierConfusionsResetEndsALaterOne) {
    engine::Prefs::SetInt("GameDifficulty", 40);
    // At step 40 a roll succeeds with chance 0.8, so the loop repeats until one does; no game time
    // passes meanwhile.
    while (!userKeeper->playerGkConfuseState) {
        userKeeper->SetMyDifficulty();
    }
    Run(1.0);
    userKeeper->playerGkConfuseState = false;
    while (!userKeeper->playerGkConfuseState) {
        userKeeper->SetMyDifficulty();
    }
    Run(0.9);
    EXPECT_TRUE(userKeeper->playerGkConfuseState);
    Run(0.2);
    EXPECT_FALSE(userKeeper->playerGkConfuseState) << "the first roll's reset, two seconds on";
}

TEST_F(GoalKeeperTest, AClearancePushesStraightAwayFromTheKeeperHarderWithDistance) {
    struct Case {
        const char* what;
        Vec3 offset;  // of the ball from the keeper
    };
    // Behind the keeper, between it and the line, the push goes on into its own net.
    const Case cases[] = {
        {"in front", {0.8f, 0, 0.3f}},
        {"closer in front", {0.4f, 0, 0.15f}},
        {"level and to one side", {0, 0, 0.75f}},
        {"behind", {-0.3f, 0, 0.45f}},
    };
    // The ball's own source sounds each clearance (the match's sounds give it its clip).
    auto* sound = ball->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    sound->SetClip(engine::AudioClip::Silence("thump", 4410));
    userKeeper->ballShootDistance = 1.0f;  // every case within reach
    float speedPerMetre = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 keeper{-8.55f, 0, 0};
        userKeeper->transform().SetPosition(keeper);
        PlaceBall(keeper + c.offset + Vec3{0, 0.22f, 0});
        // Taken from the ball's real position, so the 0.22 lift counts: about 0.88 for the first
        // case and 0.48 for the second, both inside the reach of 1.0.
        const Vec3 push = BallAt() - keeper;
        engine::Rigidbody* body = ball->rb.Get();
        // The kick is measured as a change of velocity, so speed the ball already had does not
        // distort its direction or size.
        const Vec3 before = body->velocity();
        // Silenced first, so a playing source afterwards is the work of this Shoot and not of the
        // case before.
        sound->Stop();
        userKeeper->Shoot();
        EXPECT_TRUE(sound->isPlaying()) << "heard";
        const Vec3 kick = body->velocity() - before;
        EXPECT_LT(engine::Angle(kick, push), 1.0f) << "along ball minus keeper";
        const float perMetre = kick.Length() / push.Length();
        // The first case sets the reference; the others must give the same speed per metre within
        // one percent, which is what growing in proportion to distance means.
        if (speedPerMetre == 0) {
            speedPerMetre = perMetre;
        }
        EXPECT_NEAR(perMetre, speedPerMetre, 0.01f * speedPerMetre) << "grows with the distance";
        PlaceBall({0, 0.22f, 0});
    }

    // A frozen keeper lets a ball at its feet roll on.
    userKeeper->Freeze(false);
    // About 0.7 from the keeper and so within the reach set above: only the freeze keeps it from
    // being cleared.
    PlaceBall({-7.9f, 0.22f, 0.2f});
    sound->Stop();
    Run(0.35);
    EXPECT_LT(BallVelocity().Length(), 0.5f) << "left where it lies";
    EXPECT_FALSE(sound->isPlaying());
}

// The bomb holds for ten seconds, checked at 9.9 and 10.1. The flags and the collider come back at
// once, while the body gets two more seconds to stand up before its pose is checked.
TEST_F(GoalKeeperTest, ABombedKeeperLiesDownWithoutACollider) {
    auto* collider = enemyKeeper->gameObject().GetComponent<engine::Collider>();
    enemyKeeper->HitByBomb();
    EXPECT_TRUE(enemyKeeper->bomb);
    EXPECT_TRUE(enemyKeeper->isFrozen);
    EXPECT_FALSE(collider->enabled());
    EXPECT_GT(enemyKeeper->transform().forward().y, 0.9f) << "facing almost straight up";
    const float z = Z(enemyKeeper);
    // One metre along the line from the keeper, so tracking would show as a change of z.
    PlaceBall({5, 0.22f, z + 1.0f});
    Run(9.9);
    EXPECT_NEAR(Z(enemyKeeper), z, 1e-4f) << "no tracking while down";
    Run(0.2);
    EXPECT_FALSE(enemyKeeper->bomb);
    EXPECT_FALSE(enemyKeeper->isFrozen);
    EXPECT_TRUE(collider->enabled());
    Run(2.0);
    EXPECT_LT(enemyKeeper->transform().forward().y, 0.1f) << "upright again";
}

}  // namespace
