#pragma once
// Small scenes for the physics suites: an engine with a physics world, and builders for the
// few objects the tests throw at each other.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Counts the contact hooks it receives and keeps what it was told.
class ContactLog : public engine::Component {
public:
    int collisions = 0;
    int triggers = 0;
    std::vector<engine::Collision> seen;

protected:
    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisions;
        seen.push_back(c);
    }
    void OnTriggerEnter(const engine::Collision& c) override {
        ++triggers;
        seen.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;  // one frame = one fixed step

    engine::Engine engine;
    engine::PhysicsWorld& world = engine.AddSystem<engine::PhysicsWorld>();

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kDt);
        }
    }

    engine::GameObject& Box(const char* name, engine::Vec3 position, engine::Vec3 size,
                            bool trigger = false) {
        engine::GameObject& go = engine.CreateObject(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>(size);
        box.SetTrigger(trigger);
        return go;
    }

    // A 1 m floor slab whose top face is at y = 0.
    engine::GameObject& Floor(float friction = 0.6f) {
        engine::GameObject& go = Box("Floor", {0, -0.5f, 0}, {100, 1, 100});
        go.GetComponent<engine::BoxCollider>()->SetFriction(friction);
        return go;
    }

    engine::GameObject& Ball(const char* name, engine::Vec3 position, float radius = 0.11f,
                             float mass = 0.43f, bool gravity = true) {
        engine::GameObject& go = engine.CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<engine::SphereCollider>(radius);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        return go;
    }

    static engine::Rigidbody& Body(engine::GameObject& go) {
        return *go.GetComponent<engine::Rigidbody>();
    }
};

}  // namespace physics_test
