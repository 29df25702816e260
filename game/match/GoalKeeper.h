#pragma once
// A goalkeeper on its goal line (along z: it keeps its x and y). It stays level with the ball
// within [minz, maxZ], turns to face it and clears it with a kick whenever it comes within
// ballShootDistance (checked ten times a second).
//
// Tracking -> (goal) paused until the restart; -> (freeze card) frozen 10 s; -> (bomb card)
// knocked down, collider off, 10 s. The user's keeper may also be confused for 2 s at each
// opponent kick: it then runs to the mirror image of the ball's z.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GoalKeeper : public engine::Component {
public:
    bool isPlayerGk = false;  // the user's keeper: the only one that can be confused
    float minz = -1.35f, maxZ = 1.35f;
    float gkMoveSpeed = 10.0f;       // share of the gap to the target closed per second
    float gkRotateSpeed = 8.0f;      // turn rate factor
    float ballShootDistance = 1.0f;  // clearance reach
    float ballShootForce = 8.0f;     // clearance impulse per metre of distance to the ball
    float currZPos = 0;
    engine::Ref<engine::Transform> disc;
    bool isOwnGK = false;
    bool isFrozen = false;
    // Whether the clearance may push the ball (the tutorial's first shot: the keeper stands in
    // the goal but lets it in).
    bool canClear = true;
    engine::Ref<engine::Transform> iceVfxPos;
    bool bomb = false;
    bool playerGkConfuseState = false;

    // The match driver clears it at every restart.
    void SetGoal(bool value) { goal = value; }
    bool Goal() const { return goal; }

    void Shoot();  // the clearance check
    float GetDistance() const;
    void OnGoal(bool playerGoal);
    // Rolls the confusion for the coming shot (the user's keeper, at each opponent kick).
    void SetMyDifficulty();
    void ResetState();
    // One step faster for the computer's keeper; stored for the next match.
    void SetGKDifficulty();

    // --- power effects
    void Freeze(bool effect);
    engine::Routine UnFreeze(float timeToUnfreeze);
    void HitByBomb();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The ball, found by its tag; it is spawned after the keepers start, so looked up again
    // until found.
    engine::Transform* Ball();
    void Track(float targetZ, float dt);
    void SetColliderEnabled(bool on);

    bool goal = false;
    bool subscribed_ = false;
};
