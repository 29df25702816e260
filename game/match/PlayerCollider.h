#pragma once
// The dash contact: sits on the user's footballer's body collider. A dashing footballer that
// runs into the opponent takes the ball at once, before its next possession check.

#include "engine/core/Component.h"

class PlayerController;

class PlayerCollider : public engine::Component {
public:
    engine::Ref<PlayerController> playerController;  // of the same footballer

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
