// The two footballers are solid bodies to each other: neither walks into or through the other,
// and neither gets stuck on the other.

#include "engine/core/Time.h"
#include "tests/game/match/PlayFixture.h"

using engine::Vec3;

namespace {

class FootballerContactTest : public PlayFixture {
protected:
    float Apart() const {
        return engine::Distance(engine::Flat(UserAt()), engine::Flat(ai->transform().position()));
    }
    // The stick points at the free ball, or at the opponent's goal with the ball at the feet.
    void ChaseTheBall() {
        const Vec3 target = ball->myOwner == Disc::MyOwner::PLAYER ? Vec3{9, 0, 0} : BallAt();
        const Vec3 to = engine::Flat(target - UserAt()).Normalized();
        engine::Input::SetAxis("Horizontal", to.x);
        engine::Input::SetAxis("Vertical", to.z);
    }
};

TEST_F(FootballerContactTest, AWholeMatchOfDuelsNeverPutsOneFootballerInsideTheOther) {
    // Down to the lowest frame rate a phone is played at: the opponent's agent moves it in
    // bigger strides per frame there.
    for (const double fps : {60.0, 15.0}) {
        SCOPED_TRACE(fps);
        KickOff();
        const float apart = 2 * MatchTemplates::kFootballerRadius;
        float closest = 1e9f;
        int duels = 0;
        Vec3 side{};
        int crossed = 0;
        for (int frame = 0; frame < 60 * fps; ++frame) {
            ChaseTheBall();
            engine.RunFor(1 / fps, static_cast<float>(1 / fps));
            if (!Playing()) {
                continue;
            }
            const Vec3 now = engine::Flat(ai->transform().position() - UserAt());
            closest = std::min(closest, Apart());
            duels += Apart() < apart + 0.05f ? 1 : 0;
            crossed += now.Length() < 1.0f && engine::Dot(now, side) < 0 ? 1 : 0;
            side = now;
        }
        EXPECT_GT(duels, 20) << "they met often enough to tell";
        EXPECT_GE(closest, apart - 0.01f);
        EXPECT_EQ(crossed, 0) << "one passed through the other";
    }
}

TEST_F(FootballerContactTest, AFootballerInTheWayIsPushedAsideNotStuckTo) {
    KickOff();
    ai->powerList.clear();
    // The user stands still on the opponent's straight line to a free ball.
    Place(user->gameObject(), {0, 0, 0}, 90);
    Place(ai->gameObject(), {3, 0, 0}, -90);
    PlaceBall({-2.5f, 0.22f, 0});
    EXPECT_TRUE(engine.RunUntil(
        [this] {
            EXPECT_GE(Apart(), 2 * MatchTemplates::kFootballerRadius - 0.01f);
            return ball->myOwner == Disc::MyOwner::ENEMY;
        },
        6.0, kFrame))
        << "the opponent reaches the ball past the user";
}

TEST_F(FootballerContactTest, AUserPinnedToTheBoardsIsNotPushedIntoThem) {
    KickOff();
    ai->powerList.clear();
    // The boards' pitch side is 5.5 m out; the user stands against it, the opponent comes in.
    constexpr float kBoards = 5.5f;
    Place(user->gameObject(), {0, 0, 4.9f}, 0);
    Place(ai->gameObject(), {0, 0, 2}, 0);
    PlaceBall({0, 0.22f, 5.25f});
    float deepest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Run(kFrame);
        deepest = std::max(deepest, UserAt().z);
        EXPECT_GE(Apart(), 2 * MatchTemplates::kFootballerRadius - 0.01f);
    }
    EXPECT_LE(deepest, kBoards - MatchTemplates::kFootballerRadius + 0.02f);
}

}  // namespace
