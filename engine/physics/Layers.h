#pragma once
// Named physics layers. Every GameObject has a layer number 0..31 (GameObject::layer());
// queries take a bit mask of layer numbers, e.g. Layers::Mask(Layers::NameToLayer("Enemy")).
// The first slots carry fixed names; the game names the free ones once at start-up.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;

    // Fixed slots, present from the start.
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kPlayer = 8;
    static constexpr int kEnemy = 9;

    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    // What queries look at unless told otherwise: everything but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = kAll & ~(1u << kIgnoreRaycast);

    // -1 for a name no slot carries.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range slot.
    static std::string LayerToName(int layer);
    // Names a free slot; refused (with an error) for fixed slots, taken names and bad numbers.
    static bool Define(int layer, std::string_view name);

    static constexpr LayerMask Mask(int layer) {
        return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
    }
    // Mask of the named layers; unknown names are reported and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
