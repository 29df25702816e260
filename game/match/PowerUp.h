#pragma once
// A pick-up lying on the pitch. When the user's footballer runs over it, the matching extra
// button appears on the HUD and the pick-up goes; the opponent runs through it.

#include "engine/core/Component.h"

class PowerUp : public engine::Component {
public:
    enum class Feature : int { FreezePlayer = 0, FreezeGK = 1, Dash = 2 };

    Feature myFeature = Feature::FreezePlayer;

protected:
    void OnTriggerEnter(const engine::Collision& other) override;
};
