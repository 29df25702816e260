// The user's footballer, driven through the HUD's button events and the keyboard axes.

#include <cmath>

#include "engine/core/Log.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

class PlayerControllerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        KickOff();
        HoldOpponent();
        Place(ai->gameObject(), {6, 0, 4.5f}, -90);  // well out of the way
    }
    // The user at `at`, turned `offAim` degrees away from the line to the aim point, with the
    // ball settled at its carry point.
    void ReadyToShoot(Vec3 at, float offAim) {
        const Vec3 aim = logic->enemyGoalPoint->position();
        const float yaw = engine::Quat::LookRotation(engine::Flat(aim - at)).Yaw() + offAim;
        Place(user->gameObject(), at, yaw);
        PlaceBall(at + user->transform().forward() * 1.6f + Vec3{0, 0.22f, 0});
        GiveUserTheBall();
        Run(0.5);
    }
    // Runs until the ball has been kicked; its velocity right after.
    Vec3 RunToKick() {
        EXPECT_TRUE(
            engine.RunUntil([this] { return BallVelocity().Length() > 0.5f; }, 1.0, kFrame));
        return BallVelocity();
    }
    static constexpr float kBallMass = 0.7f;
};

TEST_F(PlayerControllerTest, AShotWithinThirtyDegreesFliesAtTheAimPointWhateverTheCharge) {
    for (const double hold : {0.0, 0.7}) {
        SCOPED_TRACE(hold);
        ReadyToShoot({2, 0, 1.5f}, 20);
        const Vec3 aim = logic->enemyGoalPoint->position();
        const float distance = engine::Distance(UserAt(), aim);
        const Vec3 from = BallAt();
        HoldShoot(hold);
        const Vec3 v = RunToKick();
        EXPECT_LT(engine::Angle(v, aim - from), 2.0f) << "straight at the aim point";
        EXPECT_NEAR(v.Length(), distance * user->shootForceForGoal / kBallMass, 1.0f)
            << "as strong as the distance, not the charge";
        EXPECT_LT(
            engine::Angle(engine::Flat(user->transform().forward()), engine::Flat(aim - UserAt())),
            1.0f)
            << "the footballer turned to the goal";
        Run(1.0);
    }
}

TEST_F(PlayerControllerTest, AShotTurnedFurtherAwayUsesTheChargeAndRises) {
    ReadyToShoot({0, 0, 0}, 60);
    const Vec3 f = user->transform().forward();
    HoldShoot(0.7);  // a full bar after 2/3 s
    const Vec3 v = RunToKick();
    EXPECT_LT(engine::Angle(engine::Flat(v), engine::Flat(f)), 2.0f);
    EXPECT_NEAR(engine::Flat(v).Length(), user->shootForce / kBallMass, 0.6f);
    EXPECT_NEAR(v.y / engine::Flat(v).Length(), user->upwardForce, 0.05f);

    // A tap, down and up between two frames: the least charge, not none.
    Run(2.0);
    ReadyToShoot({0, 0, 0}, 60);
    hud->SwitchToShootUI();  // as taking the ball does
    hud->ShootButtonDownEvent();
    hud->ShootButtonUpEvent();
    const Vec3 tapped = RunToKick();
    EXPECT_NEAR(engine::Flat(tapped).Length(), 0.2f * user->shootForce / kBallMass, 0.2f);
    EXPECT_FALSE(ball->owner);
}

TEST_F(PlayerControllerTest, TheBallCannotBeRetakenForFourFifthsOfASecondAfterAShot) {
    ReadyToShoot({0, 0, 0}, 60);
    hud->ShootButtonDownEvent();
    hud->ShootButtonUpEvent();
    ASSERT_TRUE(engine.RunUntil([this] { return !user->canDetect; }, 1.0, kFrame));
    // Back at the footballer's feet, at once.
    PlaceBall(UserAt() + Vec3{0.3f, 0.22f, 0});
    Run(0.7);
    EXPECT_FALSE(ball->owner);
    Run(0.15);
    EXPECT_EQ(ball->owner.Get(), &user->gameObject());
    EXPECT_EQ(ball->myOwner, Disc::MyOwner::PLAYER);
}

TEST_F(PlayerControllerTest, TheBallIsTakenOnlyWithinReachAndNotJustAfterTheOpponentTookIt) {
    struct Case {
        const char* what;
        float reach;  // from the user's feet to the ball, on the level (the ball's centre is
                      // 0.22 up: 0.45 on the level is 0.5 away)
        bool free, justTaken, powerShot;
        bool stolen;
    };
    const Case cases[] = {
        {"a free ball within reach", 0.43f, true, false, false, true},
        {"a free ball just too far", 0.47f, true, false, false, false},
        {"within reach", 0.3f, false, false, false, true},
        {"too far", 0.47f, false, false, false, false},
        {"the opponent just took it", 0.3f, false, true, false, false},
        {"the opponent's power shot", 0.3f, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The opponent holds the ball; it rides 1.6 ahead of it.
        Place(ai->gameObject(), {0, 0, 0}, 90);
        Place(user->gameObject(), {1.6f + c.reach, 0, 0}, -90);
        PlaceBall({1.6f, 0.22f, 0});
        if (!c.free) {
            GiveOpponentTheBall();
        }
        ai->enemyApproached = c.justTaken;
        logic->enemyPowerShot = c.powerShot;
        Run(0.1);
        EXPECT_EQ(ball->myOwner == Disc::MyOwner::PLAYER, c.stolen);
        EXPECT_EQ(ball->owner.Get() == &user->gameObject(), c.stolen);
        ai->enemyApproached = false;
        logic->enemyPowerShot = false;
        Run(0.6);  // the opponent hears of the steal
        ball->NullBallOwner();
        Run(1.1);
    }
}

TEST_F(PlayerControllerTest, ATackleHitsOnlyAnOpponentWithinOneAndAHalfMetres) {
    int hits = 0;
    const auto token = Events().enemyHit.Add([&] { ++hits; });
    PlaceBall({-5, 0.22f, -4});  // nobody's
    for (const float distance : {1.4f, 1.5f, 1.6f}) {
        SCOPED_TRACE(distance);
        Place(user->gameObject(), {0, 0, 0}, 0);
        Place(ai->gameObject(), {distance, 0, 0}, -90);
        ai->currState = AIControl::State::follow;
        const int before = hits;
        user->GetBall();  // the contact moment of the tackle
        EXPECT_EQ(hits - before, distance <= 1.5f ? 1 : 0);
        EXPECT_EQ(ai->currState == AIControl::State::dizzy, distance <= 1.5f);
        Run(2.2);
    }

    // As a finger does it: hold slide, let go, the opponent a metre ahead goes down.
    Place(user->gameObject(), {0, 0, 0}, 90);
    Place(ai->gameObject(), {1.0f, 0, 0}, 90);
    ai->currState = AIControl::State::follow;
    engine::LogCapture log;
    hits = 0;
    HoldSlide(0.2);
    EXPECT_TRUE(user->IsSliding());
    Run(0.7);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Cued(MatchCue::Slide), 1);
    EXPECT_FALSE(user->IsSliding()) << "the slide is over once the body has been stopped";
    EXPECT_FLOAT_EQ(user->hitSlider->fillAmount, 0);

    // Let go at once: a tap still slides, with the least charge, and the bars empty after.
    Run(2.0);
    hits = 0;
    Place(user->gameObject(), {0, 0, 0}, 90);
    Place(ai->gameObject(), {1.0f, 0, 0}, 90);
    ai->currState = AIControl::State::follow;
    hud->SlideButtonDownEvent();
    engine.Step(kFrame);
    hud->SlideButtonUpEvent();
    EXPECT_TRUE(user->IsSliding());
    Run(0.7);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(user->IsSliding());
    EXPECT_FLOAT_EQ(user->hitSlider->fillAmount, 0);
    EXPECT_FLOAT_EQ(user->moveSpeed, user->normalSpeed);
    Events().enemyHit.Remove(token);
}

TEST_F(PlayerControllerTest, ASlideCanBeSteeredButADashRunsOnItsImpulse) {
    // Sliding along +x, the stick turned to +z bends the slide that way.
    Place(user->gameObject(), {-2, 0, -2}, 90);
    engine::Input::SetAxis("Horizontal", 1);
    Run(1.0);
    hud->SlideButtonDownEvent();
    Run(0.15);
    hud->SlideButtonUpEvent();
    ASSERT_TRUE(user->IsSliding());
    engine::Input::SetAxis("Horizontal", 0);
    engine::Input::SetAxis("Vertical", 1);
    ASSERT_TRUE(engine.RunUntil([this] { return user->rb->velocity().z > 0.5f; }, 0.2, kFrame));
    EXPECT_TRUE(user->IsSliding()) << "steered while still sliding";
    Run(1.0);

    // A dash at the opponent holding the ball keeps its line whatever the stick says.
    engine::Input::SetAxis("Vertical", 0);
    Place(user->gameObject(), {0, 0, 0}, 90);
    Place(ai->gameObject(), {3, 0, 0}, -90);
    PlaceBall({1.4f, 0.22f, 0});
    GiveOpponentTheBall();
    engine::Input::SetAxis("Vertical", 1);
    user->DashToEnemy();
    ASSERT_TRUE(user->isDashing);
    Run(0.3);
    EXPECT_NEAR(user->rb->velocity().z, 0, 0.05f) << "no steering during a dash";
    EXPECT_GT(user->rb->velocity().x, 0.5f);
}

TEST_F(PlayerControllerTest, TheOpponentsCardsStunForFiveSecondsAndKnockTheBallLoose) {
    struct Case {
        const char* what;
        void (*hit)(PlayerController&);
        bool shield;
        bool stuns;
    };
    const Case cases[] = {
        {"freeze", [](PlayerController& p) { p.Freeze(); }, false, true},
        {"tornado", [](PlayerController& p) { p.TornadoHit(); }, false, true},
        {"bomb", [](PlayerController& p) { p.BombPlayer(); }, false, true},
        {"freeze through the shield", [](PlayerController& p) { p.Freeze(); }, true, true},
        {"bomb on the shield", [](PlayerController& p) { p.BombPlayer(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(user->gameObject(), {-2, 0, 0}, 90);
        PlaceBall({-0.4f, 0.22f, 0});
        GiveUserTheBall();
        user->shieldIsOn = c.shield;
        c.hit(*user);
        EXPECT_EQ(user->stopMoving, c.stuns);
        EXPECT_EQ(logic->playerIsUnderPower, c.stuns);
        EXPECT_EQ(!ball->owner, c.stuns) << "the ball drops";
        engine::Input::SetAxis("Vertical", 1);
        Run(4.9);
        if (c.stuns) {
            EXPECT_TRUE(user->stopMoving);
            EXPECT_NEAR(engine::Distance(UserAt(), {-2, 0, 0}), 0, 0.05f) << "no steering";
        }
        Run(0.2);
        EXPECT_FALSE(user->stopMoving);
        EXPECT_FALSE(logic->playerIsUnderPower);
        Run(0.5);
        EXPECT_GT(engine::Distance(UserAt(), {-2, 0, 0}), 0.3f) << "steering again";
        engine::Input::SetAxis("Vertical", 0);
        user->shieldIsOn = false;
        Run(0.5);
    }
}

TEST_F(PlayerControllerTest, AHeldButtonSlowsTheFootballerAndNoStaleChargeOutlivesIt) {
    Place(user->gameObject(), {-4, 0, -2}, 90);
    engine::Input::SetAxis("Horizontal", 1);
    Run(1.0);
    const float running = user->rb->velocity().Length();
    EXPECT_NEAR(running, user->normalSpeed / (user->rb->drag() * 0.02f), 0.1f);

    // Shoot held without the ball: slowed, the bar stays empty.
    hud->ShootButtonDownEvent();
    Run(1.0);
    EXPECT_FLOAT_EQ(user->moveSpeed, user->slowDownSpeed);
    EXPECT_LT(user->rb->velocity().Length(), running * 0.5f);
    EXPECT_FLOAT_EQ(user->powerSlider->fillAmount, 0);
    hud->ShootButtonUpEvent();
    EXPECT_FLOAT_EQ(user->moveSpeed, user->normalSpeed) << "letting go gives the pace back";

    // Slide held, then the ball arrives: letting go tackles nobody and clears the charge.
    hud->SlideButtonDownEvent();
    Run(0.3);
    EXPECT_GT(user->hitSlider->fillAmount, 0.5f);
    GiveUserTheBall();
    hud->SlideButtonUpEvent();
    EXPECT_FALSE(user->isSlideBtnDown);
    EXPECT_FALSE(user->IsSliding());
    EXPECT_FLOAT_EQ(user->hitSlider->fillAmount, 0);
    EXPECT_FLOAT_EQ(user->moveSpeed, user->normalSpeed);
}

TEST_F(PlayerControllerTest, AGoalInExtraTimeDecidesTheMatchThroughTheUsersFootballer) {
    int results = 0;
    bool won = false;
    const auto token = Events().playerWon.Add([&](bool win) {
        ++results;
        won = win;
    });
    Logic().extraTime = true;
    GiveUserTheBall();
    engine::LogCapture log;
    // Into the opponent's net past a frozen keeper.
    enemyKeeper->Freeze(false);
    enemyKeeper->transform().SetPosition({8.55f, 0, -1.35f});
    ball->NullBallOwner();
    PlaceBall({8.0f, 0.3f, 0.8f});
    ball->rb->SetVelocity({8, 0, 0});
    Run(1.0);
    EXPECT_TRUE(log.Contains("Extra time score"));
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(won);
    EXPECT_TRUE(user->rb->isKinematic());
    Events().playerWon.Remove(token);
}

}  // namespace
