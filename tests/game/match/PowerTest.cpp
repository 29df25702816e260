// Powers through the match driver: which side each kind lands on, how long it holds, the
// effects it leaves on the pitch, and the power shot.

#include <functional>

#include "engine/physics/Collider.h"
#include "game/match/EffectLook.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

// Fires each kind of power through the match driver's PowerInitiate and checks which side it lands
// on, how long it holds and which effect it leaves. SetUp plays to the kick-off, holds the
// opponent and stands both footballers apart, away from the goals. Time is then run in short steps
// to look just before and just after a power should end. The driver keeps one current effect in
// vfxInstance, which the helpers inspect, and the two under-power flags show whose side is
// affected.
class PowerTest : public PlayFixture {
public:
    // The table below checks through a reference to the fixture.
    using PlayFixture::ai;
    using PlayFixture::ball;
    using PlayFixture::enemyKeeper;
    using PlayFixture::hud;
    using PlayFixture::logic;
    using PlayFixture::user;
    using PlayFixture::userKeeper;

protected:
    void SetUp() override {
        PlayFixture::SetUp();
        KickOff();
        HoldOpponent();
        Place(ai->gameObject(), {2, 0, 2}, -90);
        Place(user->gameObject(), {-2, 0, -2}, 90);
    }
    // An effect already marked for destruction can still be reached through the reference, so it
    // counts as gone here. Null therefore means no effect, one on its way out, or an object
    // without an EffectLook.
    const EffectLook* LiveEffect() const {
        const engine::GameObject* o = logic->effects().vfxInstance.Get();
        return o != nullptr && !o->IsDestroying() ? o->GetComponent<EffectLook>() : nullptr;
    }
    // Checks only where the effect hangs in the transform tree, whatever its kind, so it tells
    // whom the effect is attached to.
    bool EffectOn(const engine::Component* holder) const {
        const engine::GameObject* o = logic->effects().vfxInstance.Get();
        return o != nullptr && o->transform().IsChildOf(holder->transform());
    }

public:
    // A bomb or a power shot opens the goal by switching the keeper's collider off, so false means
    // that the ball can pass.
    bool KeeperCollider(const GoalKeeper* keeper) const {
        return keeper->gameObject().GetComponent<engine::Collider>()->enabled();
    }
};

TEST_F(PowerTest, EachKindLandsOnTheSideItIsFiredAt) {
    using Kind = EffectLook::Kind;
    // The flag byOpponent names who fires, not who suffers: freeze, kind 2, with false lands on
    // the opponent. The effect field is read only when hasEffect is true, so the Ice in the row
    // for kind 4 is just a filler.
    struct Case {
        int power;
        bool byOpponent;
        std::function<bool(PowerTest&)> landed;
        bool hasEffect;
        Kind effect;
    };
    const Case cases[] = {
        {0, false, [](PowerTest& t) { return t.enemyKeeper->isFrozen && !t.userKeeper->isFrozen; },
         true, Kind::Ice},
        {0, true, [](PowerTest& t) { return t.userKeeper->isFrozen && !t.enemyKeeper->isFrozen; },
         true, Kind::Ice},
        {1, false, [](PowerTest& t) { return t.ball->myOwner == Disc::MyOwner::PLAYER; }, true,
         Kind::Magnet},
        {1, true, [](PowerTest& t) { return t.ball->myOwner == Disc::MyOwner::ENEMY; }, true,
         Kind::Magnet},
        {2, false, [](PowerTest& t) { return t.ai->IsFreezed() && t.logic->enemyIsUnderPower; },
         true, Kind::Ice},
        {2, true, [](PowerTest& t) { return t.user->stopMoving && t.logic->playerIsUnderPower; },
         true, Kind::Ice},
        {3, false, [](PowerTest& t) { return t.user->shieldIsOn && t.logic->enemyIsUnderPower; },
         true, Kind::Shield},
        {3, true,
         [](PowerTest& t) {
             // The two shields differ: the user's raises enemyIsUnderPower, while the opponent's
             // raises neither flag.
             return t.ai->shieldIsOn && !t.logic->enemyIsUnderPower && !t.logic->playerIsUnderPower;
         },
         true, Kind::Shield},
        {4, false, [](PowerTest& t) { return !t.Logic().calculateTime; }, false, Kind::Ice},
        {5, false,
         [](PowerTest& t) { return t.enemyKeeper->bomb && !t.KeeperCollider(t.enemyKeeper); }, true,
         Kind::Bomb},
        {5, true,
         [](PowerTest& t) { return t.userKeeper->bomb && !t.KeeperCollider(t.userKeeper); }, true,
         Kind::Bomb},
        {6, false, [](PowerTest& t) { return t.logic->enemyIsUnderPower; }, true, Kind::Tornado},
        {6, true, [](PowerTest& t) { return t.user->stopMoving; }, true, Kind::Tornado},
        {7, false, [](PowerTest& t) { return t.logic->enemyIsUnderPower; }, true, Kind::Bomb},
        {7, true, [](PowerTest& t) { return t.user->stopMoving; }, true, Kind::Bomb},
        {8, false,
         [](PowerTest& t) {
             // Three things must hold together: the shot is armed, the ball has come to the user,
             // and the opposing keeper is open.
             return t.logic->powerShotOn && t.ball->myOwner == Disc::MyOwner::PLAYER &&
                    !t.KeeperCollider(t.enemyKeeper);
         },
         true, Kind::BallFire},
        {8, true,
         [](PowerTest& t) {
             return t.logic->enemyPowerShot && t.ball->myOwner == Disc::MyOwner::ENEMY &&
                    !t.KeeperCollider(t.userKeeper);
         },
         true, Kind::BallFire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "power " << c.power << (c.byOpponent ? " by opponent" : ""));
        logic->PowerInitiate(c.power, c.byOpponent);
        Run(0.1);
        EXPECT_TRUE(c.landed(*this));
        if (c.hasEffect) {
            ASSERT_NE(LiveEffect(), nullptr);
            EXPECT_EQ(LiveEffect()->kind, c.effect);
        }
        // The longest hold checked here is about ten seconds, so twelve leave nothing running that
        // could spill into the next row.
        Run(12);  // every power is over
        EXPECT_FALSE(logic->playerIsUnderPower);
        EXPECT_FALSE(logic->enemyIsUnderPower);
        EXPECT_FALSE(user->stopMoving);
        EXPECT_TRUE(KeeperCollider(userKeeper));
        EXPECT_TRUE(KeeperCollider(enemyKeeper));
        EXPECT_EQ(LiveEffect(), nullptr) << "every effect expires";
        Place(ai->gameObject(), {2, 0, 2}, -90);
        Place(user->gameObject(), {-2, 0, -2}, 90);
        // The magnet and the power shot hand the ball to a side. Dropping it and moving it away
        // keeps the next row's ownership check from passing on a leftover.
        ball->NullBallOwner();
        PlaceBall({0, 0.22f, 3});
    }
    // Kinds outside the table do nothing.
    for (int bad : {-1, 9, 100}) {
        // Valid kinds run from 0 to 8, so -1 and 9 sit right at the edges.
        logic->PowerInitiate(bad, false);
    }
    Run(0.1);
    EXPECT_FALSE(logic->enemyIsUnderPower);
    EXPECT_EQ(LiveEffect(), nullptr);
}

TEST_F(PowerTest, FreezeHoldsTheUserFiveSecondsAndTheOpponentTenAndTheIceGoesWithTheUsersStun) {
    GiveUserTheBall();
    logic->PowerInitiate(2, true);
    Run(0.1);
    EXPECT_EQ(ball->myOwner, Disc::MyOwner::Null) << "the ball drops";
    ASSERT_TRUE(EffectOn(user));
    // Together with the 0.1 s above this is 4.8 s, still stunned; the 0.3 s below makes 5.1 s,
    // just past the end. The opponent's freeze is bracketed the same way, at 9.8 s and 10.1 s.
    Run(4.7);
    EXPECT_TRUE(user->stopMoving);
    EXPECT_NE(LiveEffect(), nullptr);
    Run(0.3);
    EXPECT_FALSE(user->stopMoving);
    EXPECT_EQ(LiveEffect(), nullptr) << "the end of the stun takes the ice away at 5 s";

    logic->PowerInitiate(2, false);
    Run(9.8);
    EXPECT_TRUE(ai->IsFreezed());
    Run(0.3);
    EXPECT_FALSE(ai->IsFreezed());
    EXPECT_FALSE(logic->enemyIsUnderPower);
}

TEST_F(PowerTest, AShieldedOpponentShrugsOffTheUsersStunsButNotTheMagnet) {
    // The loop and the magnet take about half a second in all, so the shield is still up for every
    // power tried.
    logic->PowerInitiate(3, true);
    Run(0.1);
    for (int power : {2, 6, 7}) {
        SCOPED_TRACE(power);
        logic->PowerInitiate(power, false);
        Run(0.1);
        // Besides leaving the opponent free, a stun stopped by the shield must not raise the flag,
        // which would block the user's cards for nothing.
        EXPECT_FALSE(logic->enemyIsUnderPower);
        EXPECT_FALSE(ai->IsFreezed());
    }
    logic->PowerInitiate(1, false);
    Run(0.1);
    EXPECT_EQ(ball->myOwner, Disc::MyOwner::PLAYER);
}

TEST_F(PowerTest, ThePowerShotFliesStraightPastTheKeeperAndIsSpentByTheShot) {
    Place(user->gameObject(), {2, 0, 2.5f}, 90);
    logic->PowerInitiate(8, false);
    Run(0.1);
    ASSERT_EQ(ball->myOwner, Disc::MyOwner::PLAYER) << "the ball comes at once";
    // Turned well away from goal: without the power this would be a free kick upfield.
    Place(user->gameObject(), UserAt(), 0);
    // Yaw 0 faces along +z while the opponent's goal lies towards +x, so only the power can send
    // this shot at the goal.
    HoldShoot(0.3);
    Run(0.3);
    EXPECT_FALSE(logic->powerShotOn) << "the shot spends it";
    EXPECT_FALSE(KeeperCollider(enemyKeeper)) << "the keeper stays open to the end of the window";
    EXPECT_TRUE(logic->enemyIsUnderPower);
    const Vec3 v = BallVelocity();
    const Vec3 aim = logic->GetEnemyGoalPoint()->position() - BallAt();
    // A dot product above 0.98 between the two level directions allows an angle of about 11
    // degrees. Height is left out of the comparison.
    EXPECT_GT(engine::Dot(engine::Flat(v).Normalized(), engine::Flat(aim).Normalized()), 0.98f)
        << "straight at the aim point";
    Run(6);
    EXPECT_TRUE(KeeperCollider(enemyKeeper));
    EXPECT_FALSE(logic->enemyIsUnderPower);
}

TEST_F(PowerTest, DizzyStarsNeverCoverALiveEffectAndAGoalClearsTheEffect) {
    logic->PowerInitiate(0, false);  // ice on the opponent's keeper
    Run(0.1);
    const engine::GameObject* ice = logic->effects().vfxInstance.Get();
    ASSERT_NE(ice, nullptr);
    // The dizzy effect must give way to the ice: the same object has to remain in vfxInstance, not
    // a new one of either kind.
    logic->effects().PlayDizzyEffect(&ai->transform(), ai->dizzyVfxPos.Get());
    EXPECT_EQ(logic->effects().vfxInstance.Get(), ice);

    logic->effects().DestroyVFX();
    // Gives the engine time to finish removing the ice, so that the dizzy effect finds the place
    // free.
    Run(0.1);
    logic->effects().PlayDizzyEffect(&ai->transform(), ai->dizzyVfxPos.Get());
    ASSERT_NE(LiveEffect(), nullptr);
    EXPECT_EQ(LiveEffect()->kind, EffectLook::Kind::Dizzy);
    EXPECT_TRUE(EffectOn(ai));

    // Rolls the ball over the line just in front of it, so the effect is cleared by a real goal
    // and not by a raised event.
    PlaceBall({8.9f, 0.22f, 0});
    ball->rb->SetVelocity({6, 0, 0});
    Run(0.5);
    EXPECT_EQ(LiveEffect(), nullptr) << "a goal takes the live effect away";
}

}  // namespace
