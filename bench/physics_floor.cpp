// The physics floor: what the simulation alone costs for a match-like scene, built through the
// engine the way the game builds it. 3000 fixed steps of 0.02 s (one minute of play) of:
//   a ground slab, four walls and a roof around a 30 x 18 m pitch, two goals (posts, crossbar, net
//   back, sides and roof, all static boxes) with a goal-line trigger each, a bouncing ball,
//   two footballers (dynamic capsules, rotation frozen) steered at the ball by setting their
//   velocity every step and kicking it on contact, and two keepers (kinematic capsules)
//   sliding along their goal lines.
//
//   bench_physics            Google Benchmark, one iteration = a fresh scene + 3000 steps
//   bench_physics --once [N] builds the scene, runs 3000 (or N) steps once and exits (for
//                            valgrind/callgrind, where the benchmark loop is in the way)

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr int kSteps = 3000;
constexpr float kStep = 0.02f;
constexpr float kHalfLength = 15.0f;      // pitch along x
constexpr float kHalfWidth = 9.0f;        // pitch along z
constexpr float kGoalLine = kHalfLength;  // the goal mouths sit in the end walls
constexpr float kGoalHalfWidth = 1.5f;
constexpr float kGoalHeight = 1.2f;
constexpr float kGoalDepth = 0.9f;

// Puts the ball back on the centre spot when it crosses a goal line.
class GoalLine : public Component {
public:
    int goals = 0;

protected:
    void OnTriggerEnter(const Collision& other) override {
        if (other.tag != "Ball") {
            return;
        }
        ++goals;
        if (auto* rb = other.gameObject->GetComponent<Rigidbody>()) {
            rb->SetPosition({0, 0.5f, 0});
            rb->SetVelocity({0, 0, 0});
            rb->SetAngularVelocity({0, 0, 0});
        }
    }
};

// Runs at the ball and kicks it towards the other goal on contact.
class Chaser : public Component {
public:
    Chaser(Ref<GameObject> ball, float attackDirection) : ball_(ball), attack_(attackDirection) {}
    int kicks = 0;

protected:
    void Start() override { body_ = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>()); }
    void FixedUpdate() override {
        GameObject* ball = ball_.Get();
        Rigidbody* body = body_.Get();
        if (ball == nullptr || body == nullptr) {
            return;
        }
        // Come at the ball from the side away from where it should go.
        const Vec3 ballAt = ball->transform().position();
        const Vec3 behind = ballAt - KickDirection(ballAt) * 0.35f;
        const Vec3 to = Flat(behind - transform().position());
        Vec3 v = to.Normalized() * 6.0f;
        v.y = body->velocity().y;
        body->SetVelocity(v);
        // Close to the ball but not touching it anew (pinned against a wall): kick anyway.
        cooldown_ -= Time::fixedDeltaTime();
        if (Flat(ballAt - transform().position()).Length() < 0.6f && cooldown_ <= 0) {
            Kick(*ball, 0.5f);  // a chip, to get it out of the crowd
        }
    }
    void OnCollisionEnter(const Collision& other) override {
        if (other.gameObject == ball_ && cooldown_ <= 0) {
            Kick(*other.gameObject, 0.25f);
        }
    }

private:
    // At the far goal, varying kick by kick so the ball also finds posts, walls and keepers;
    // near the walls, back into the pitch.
    Vec3 KickDirection(Vec3 ballAt) const {
        const float aim = std::sin(static_cast<float>(kicks) * 1.7f) * 2.5f;
        const bool cornered =
            std::abs(ballAt.x) > kHalfLength - 1.5f || std::abs(ballAt.z) > kHalfWidth - 1.5f;
        const Vec3 target = cornered ? Vec3{0, 0, aim} : Vec3{attack_ * kGoalLine, 0, aim};
        return Flat(target - ballAt).Normalized();
    }
    void Kick(GameObject& ball, float lift) {
        if (auto* rb = ball.GetComponent<Rigidbody>()) {
            const Vec3 dir = KickDirection(ball.transform().position());
            rb->AddForce(Vec3{dir.x, lift, dir.z}.Normalized() * 7.0f, ForceMode::Impulse);
            ++kicks;
            cooldown_ = 0.4f;
        }
    }

private:
    Ref<GameObject> ball_;
    Ref<Rigidbody> body_;
    float attack_;
    float cooldown_ = 0;
};

// Slides side to side in front of its goal.
class Keeper : public Component {
public:
    Keeper(Vec3 home, float phase) : home_(home), phase_(phase) {}

protected:
    void Start() override { body_ = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>()); }
    void FixedUpdate() override {
        t_ += Time::fixedDeltaTime();
        if (Rigidbody* body = body_.Get()) {
            body->MovePosition(home_ + Vec3{0, 0, 1.3f * std::sin(t_ * 2.2f + phase_)});
        }
    }

private:
    Vec3 home_;
    float phase_;
    float t_ = 0;
    Ref<Rigidbody> body_;
};

GameObject& StaticBox(Engine& engine, const char* name, Vec3 center, Vec3 size,
                      float bounciness = 0.3f) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(center);
    auto& box = go.AddComponent<BoxCollider>(size);
    box.SetBounciness(bounciness);
    return go;
}

void BuildGoal(Engine& engine, float side) {
    const float x = side * kGoalLine;
    const float back = side * (kGoalLine + kGoalDepth);
    const float mid = side * (kGoalLine + kGoalDepth * 0.5f);
    const float post = 0.12f;
    StaticBox(engine, "PostLeft", {x, kGoalHeight * 0.5f, -kGoalHalfWidth},
              {post, kGoalHeight, post}, 0.7f);
    StaticBox(engine, "PostRight", {x, kGoalHeight * 0.5f, kGoalHalfWidth},
              {post, kGoalHeight, post}, 0.7f);
    StaticBox(engine, "Crossbar", {x, kGoalHeight, 0}, {post, post, 2 * kGoalHalfWidth + post},
              0.7f);
    StaticBox(engine, "NetBack", {back, kGoalHeight * 0.5f, 0},
              {0.04f, kGoalHeight, 2 * kGoalHalfWidth}, 0.05f);
    StaticBox(engine, "NetLeft", {mid, kGoalHeight * 0.5f, -kGoalHalfWidth},
              {kGoalDepth, kGoalHeight, 0.04f}, 0.05f);
    StaticBox(engine, "NetRight", {mid, kGoalHeight * 0.5f, kGoalHalfWidth},
              {kGoalDepth, kGoalHeight, 0.04f}, 0.05f);
    StaticBox(engine, "NetRoof", {mid, kGoalHeight, 0}, {kGoalDepth, 0.04f, 2 * kGoalHalfWidth},
              0.05f);
    GameObject& line =
        StaticBox(engine, "GoalLine", {side * (kGoalLine + 0.35f), kGoalHeight * 0.5f, 0},
                  {0.5f, kGoalHeight, 2 * kGoalHalfWidth - post});
    line.GetComponent<BoxCollider>()->SetTrigger(true);
    line.AddComponent<GoalLine>();
}

GameObject& Capsule(Engine& engine, const char* name, Vec3 position, float mass) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(position);
    // Frictionless, as characters usually are: pressed against a wall they slide, not climb.
    go.AddComponent<CapsuleCollider>(0.3f, 1.8f).SetFriction(0.0f);
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetFreezeRotation(true);
    return go;
}

// One scene, current while it lives.
struct Match {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();

    Match() {
        engine.time().fixedDeltaTime = kStep;
        StaticBox(engine, "Ground", {0, -0.5f, 0}, {2 * kHalfLength + 4, 1, 2 * kHalfWidth + 4},
                  0.5f);
        const float wallHeight = 4.0f;
        const float t = 0.3f;
        const float sideLength = 2 * kHalfLength + 2 * t;
        StaticBox(engine, "WallNorth", {0, wallHeight * 0.5f, kHalfWidth + t * 0.5f},
                  {sideLength, wallHeight, t});
        StaticBox(engine, "WallSouth", {0, wallHeight * 0.5f, -kHalfWidth - t * 0.5f},
                  {sideLength, wallHeight, t});
        // End walls on both sides of each goal mouth.
        const float endLength = kHalfWidth - kGoalHalfWidth - 0.06f;
        const float endCenter = kHalfWidth - endLength * 0.5f;
        for (float side : {1.0f, -1.0f}) {
            for (float half : {1.0f, -1.0f}) {
                StaticBox(engine, "WallEnd",
                          {side * (kHalfLength + t * 0.5f), wallHeight * 0.5f, half * endCenter},
                          {t, wallHeight, endLength});
            }
            const float above = wallHeight - kGoalHeight - 0.06f;
            StaticBox(engine, "WallOverGoal",
                      {side * (kHalfLength + t * 0.5f), wallHeight - above * 0.5f, 0},
                      {t, above, 2 * kGoalHalfWidth + 0.12f});
        }
        // An arcade arena is closed on top, so no ball leaves it.
        StaticBox(engine, "Roof", {0, wallHeight + 0.5f, 0},
                  {2 * kHalfLength + 4, 1, 2 * kHalfWidth + 4});
        BuildGoal(engine, 1);
        BuildGoal(engine, -1);

        GameObject& ball = engine.CreateObject("Ball");
        ball.SetTag("Ball");
        ball.transform().SetPosition({0, 0.5f, 0});
        auto& sphere = ball.AddComponent<SphereCollider>(0.11f);
        sphere.SetBounciness(0.6f);
        sphere.SetFriction(0.5f);
        Rigidbody& ballBody = ball.AddComponent<Rigidbody>();
        ballBody.SetMass(0.43f);
        ballBody.SetDrag(0.1f);
        ballBody.SetAngularDrag(0.5f);
        ballBody.SetMaxAngularVelocity(150.0f);  // a ball rolls fast
        ballBody.AddForce({1.5f, 0.4f, 2.0f}, ForceMode::Impulse);

        Capsule(engine, "Home", {-5, 0.9f, 1}, 70)
            .AddComponent<Chaser>(Ref<GameObject>(ball), 1.0f);
        Capsule(engine, "Away", {5, 0.9f, -1}, 70)
            .AddComponent<Chaser>(Ref<GameObject>(ball), -1.0f);
        for (float side : {1.0f, -1.0f}) {
            const Vec3 home{side * (kGoalLine - 0.6f), 0.9f, 0};
            GameObject& keeper = Capsule(engine, side > 0 ? "KeeperEast" : "KeeperWest", home, 80);
            keeper.GetComponent<Rigidbody>()->SetKinematic(true);
            keeper.AddComponent<Keeper>(home, side > 0 ? 0.0f : 1.3f);
        }
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            engine.Step(kStep);
        }
    }
};

void BM_PhysicsFloor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<Match>();
        state.ResumeTiming();
        match->Run(kSteps);
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsFloor)->Unit(benchmark::kMillisecond);

int RunOnce(int steps) {
    Match match;
    match.Run(steps);
    GameObject* ball = match.engine.Find("Ball");
    const Vec3 p = ball != nullptr ? ball->transform().position() : Vec3{};
    int goals = 0;
    int kicks = 0;
    for (const auto* o : match.engine.FindGameObjectsWithTag("Untagged")) {
        if (const auto* g = o->GetComponent<GoalLine>()) {
            goals += g->goals;
        }
        if (const auto* c = o->GetComponent<Chaser>()) {
            kicks += c->kicks;
        }
    }
    std::printf(
        "physics floor: %llu steps, %d bodies, %d colliders, %d kicks, %d goals, "
        "ball at (%.2f, %.2f, %.2f)\n",
        static_cast<unsigned long long>(match.world.stepCount()), match.world.bodyCount(),
        match.world.colliderCount(), kicks, goals, p.x, p.y, p.z);
    return match.world.stepCount() == static_cast<std::uint64_t>(steps) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0) {
            // An optional step count, to set the floor beside a match of that length.
            const int steps = i + 1 < argc ? std::atoi(argv[i + 1]) : kSteps;
            return RunOnce(steps > 0 ? steps : kSteps);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
