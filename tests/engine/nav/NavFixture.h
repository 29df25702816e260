#pragma once
// A fresh engine with a navigation system, and builders for the pitch, obstacles and agents.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"

namespace nav_test {

using namespace engine;

inline constexpr float kDt = 1.0f / 60.0f;
// The pitch is raised so a height taken from anything but the surface shows.
inline constexpr float kGroundY = 0.5f;

// Builders over one engine, which gets a navigation system.
class NavScene {
public:
    explicit NavScene(Engine& engine) : engine_(engine), nav(engine.AddSystem<NavMeshSystem>()) {}

    GameObject& AddBox(NavMeshSourceKind kind, Vec3 position, Vec3 size, float yaw = 0) {
        GameObject& go =
            engine_.CreateObject(kind == NavMeshSourceKind::Walkable ? "Ground" : "Obstacle");
        go.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        go.AddComponent<NavMeshSource>(kind, size);
        return go;
    }
    // 30 x 18 m, top at kGroundY.
    GameObject& AddPitch() {
        return AddBox(NavMeshSourceKind::Walkable, {0, kGroundY - 0.25f, 0}, {30, 0.5f, 18});
    }
    // An obstacle standing on the pitch.
    GameObject& AddObstacle(Vec3 groundPosition, Vec3 size, float yaw = 0) {
        return AddBox(NavMeshSourceKind::Obstacle,
                      {groundPosition.x, kGroundY + size.y * 0.5f, groundPosition.z}, size, yaw);
    }
    NavMeshAgent& AddAgent(Vec3 groundPosition, float baseOffset = 0) {
        GameObject& go = engine_.CreateObject("Agent");
        go.transform().SetPosition({groundPosition.x, kGroundY + baseOffset, groundPosition.z});
        auto& agent = go.AddComponent<NavMeshAgent>();
        agent.SetBaseOffset(baseOffset);
        return agent;
    }
    static bool Arrived(const NavMeshAgent& agent) {
        return agent.hasPath() && agent.remainingDistance() == 0 &&
               agent.velocity() == Vec3::Zero();
    }
    // Steps until the agent has arrived; each frame first runs check (after the step). Returns
    // the game time taken, or a negative value when maxSeconds ran out.
    double RunUntilArrived(NavMeshAgent& agent, double maxSeconds,
                           const std::function<void()>& check = {}) {
        const double start = engine_.time().time;
        bool first = true;
        const bool done = engine_.RunUntil(
            [&] {
                if (!first && check) {
                    check();
                }
                first = false;
                return Arrived(agent);
            },
            maxSeconds, kDt);
        return done ? engine_.time().time - start : -1.0;
    }

private:
    Engine& engine_;

public:
    NavMeshSystem& nav;
};

struct OwnedEngine {
    Engine engine;
};

// A fresh engine per test, with the builders.
class NavFixture : public ::testing::Test, protected OwnedEngine, public NavScene {
protected:
    NavFixture() : NavScene(engine) {}
};

// Whether p (world) lies inside the footprint of a box object, grown by margin.
inline bool InsideFootprint(const GameObject& box, Vec3 p, float margin) {
    const auto* source = box.GetComponent<NavMeshSource>();
    const Vec3 local = box.transform().InverseTransformPoint(p) - source->center();
    return std::abs(local.x) < source->size().x * 0.5f + margin &&
           std::abs(local.z) < source->size().z * 0.5f + margin;
}

}  // namespace nav_test
