#pragma once
// The props of a challenge level: a finish area to run into, box piles the ball knocks down,
// red cones and obstacles that fail the attempt when the user's footballer touches them, the
// red area the opponent must not reach, and coins to pick up. They tell the footballer
// ("PlayerMesh"), the ball ("Disc") and the opponent (layer "Enemy") apart and report to the
// challenge controller. They live as long as the level of the current objective.
//
//   ChallengeLevel::Build(levelDefinition)  // one root object, all props under it

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/modes/ChallengeScriptable.h"

// The root of a level: what its props share. The cones' flag lives here, so it is per level.
class ChallengeLevel : public engine::Component {
public:
    int coneFlag = 0;  // a cone reacted; no other does until the cones go

    static engine::GameObject& Build(const ChallengeScriptable::Level& definition);
    // The level the prop belongs to, or nullptr.
    static ChallengeLevel* Of(const engine::Component& prop);
};

class FinishArea : public engine::Component {
protected:
    void OnTriggerEnter(const engine::Collision& other) override;
};

class BoxParent : public engine::Component {
public:
    int singleHitFlag = 0;  // the pile has counted
    void OnHitByBall();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideFirstChild();
};

class BoxTarget : public engine::Component {
public:
    engine::Ref<BoxParent> boxParent;

protected:
    void OnCollisionEnter(const engine::Collision& other) override;
};

class RedCones : public engine::Component {
public:
    bool isObstacle = false;

protected:
    void OnCollisionEnter(const engine::Collision& other) override;
    void OnDisable() override;

private:
    void FailLater();
};

class RedArea : public engine::Component {
protected:
    void OnTriggerEnter(const engine::Collision& other) override;
};

class CoinCollectable : public engine::Component {
protected:
    void OnTriggerEnter(const engine::Collision& other) override;

private:
    bool taken_ = false;
};
