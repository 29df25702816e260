#pragma once
// What a power effect or a field pick-up looks like. Gameplay only creates, attaches and
// destroys these objects; the match view reads the kind and how long the effect has run to
// draw it (ice block, magnet rings, dizzy stars, flames on the ball, shield bubble, tornado,
// blast, confetti, pick-up tokens).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

class EffectLook : public engine::Component {
public:
    enum class Kind {
        Ice,
        Magnet,
        Dizzy,
        BallFire,
        Shield,
        Tornado,
        Bomb,
        Confetti,
        PickUpFreezePlayer,
        PickUpFreezeGK,
        PickUpDash,
    };

    Kind kind = Kind::Ice;
    // Seconds the effect is meant to show; the view fades it out towards the end.
    float lifetime = 1;

    double startedAt() const { return startedAt_; }
    float age() const { return static_cast<float>(engine::Time::time() - startedAt_); }
    // Confetti is one long-lived object played again and again.
    void Restart() { startedAt_ = engine::Time::time(); }

    // Every effect and pick-up of the match that is active now (the match's liveEffects).
    // Entries read as absent once their object is gone; empty outside a match.
    static const std::vector<engine::Ref<EffectLook>>& Live();

protected:
    void Awake() override { Restart(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    double startedAt_ = 0;
};
