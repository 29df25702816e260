#pragma once
// Turns the ball entering a goal into a score: the match driver counts it (and stops the clock)
// and the goal event tells the whole match. Sits on a goal's trigger volume and on its solid
// back net: a ball too fast to be seen inside the volume still meets the net. Whichever sees the
// ball first ends the ball's time in play, so one goal counts once, and none after the result.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GoalTrigger : public engine::Component {
public:
    // True on the goal in which the user scores (the opponent's goal).
    bool isPlayerGoal = false;
    // Played on a goal: restarted by re-activating it.
    engine::Ref<engine::GameObject> particles;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(const engine::Collision& other) override;

private:
    void Score(const engine::Collision& with, bool overlap);
};
