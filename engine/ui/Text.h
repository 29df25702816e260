#pragma once
// A text label of the interface tree.

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    Colour color{1, 1, 1, 1};
    float fontSize = 48;
};

}  // namespace engine
