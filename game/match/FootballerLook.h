#pragma once
// How a footballer is dressed: the character's skin and hair, and the kit material shared by
// every model of that side (re-dressing the material re-dresses them all).

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

class FootballerLook : public engine::Component {
public:
    int character = 0;
    bool isEnemy = false;
    engine::MaterialRef kit;
    engine::MaterialRef skin;
    engine::Colour hair;
    engine::Colour boots;
};
