#pragma once
// A picture of the interface tree; fillAmount drives charge bars and refilling cards.

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

class Image : public Component {
public:
    SpriteRef sprite;
    Colour color{1, 1, 1, 1};
    float fillAmount = 1;
};

}  // namespace engine
