/*
 * Maps the 32 layer numbers to names and back, and builds bit masks from names. One table, filled
 * with the fixed names at its first use, serves all calls; Define only adds to it and never
 * renames, so a name keeps its number once it has one.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Project-wide like the rest of the physics settings; main-thread only.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kTransparentFX] = "TransparentFX";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        n[Layers::kWater] = "Water";
        n[Layers::kUI] = "UI";
        n[Layers::kPlayer] = "Player";
        n[Layers::kEnemy] = "Enemy";
        return n;
    }();
    return names;
}

// Has to list the same slots that Names() fills at the start.
bool IsFixed(int layer) {
    return layer == Layers::kDefault || layer == Layers::kTransparentFX ||
           layer == Layers::kIgnoreRaycast || layer == Layers::kWater || layer == Layers::kUI ||
           layer == Layers::kPlayer || layer == Layers::kEnemy;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so an empty name would otherwise match the first free slot.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error(Str("Layers::Define: layer ", layer, " is outside 0..", kCount - 1));
        return false;
    }
    if (IsFixed(layer)) {
        Log::Error(
            Str("Layers::Define: layer ", layer, " is a fixed layer ('", LayerToName(layer), "')"));
        return false;
    }
    if (name.empty()) {
        Log::Error("Layers::Define: a layer needs a name");
        return false;
    }
    const int existing = NameToLayer(name);
    // Repeating an earlier Define succeeds without a message. A fixed slot never gets this far, so
    // naming it again is an error even with its own name.
    if (existing == layer) {
        return true;
    }
    if (existing >= 0) {
        Log::Error(Str("Layers::Define: '", name, "' already names layer ", existing));
        return false;
    }
    auto& slot = Names()[static_cast<std::size_t>(layer)];
    if (!slot.empty()) {
        Log::Error(Str("Layers::Define: layer ", layer, " is already named '", slot, "'"));
        return false;
    }
    slot = std::string(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error(Str("Layers::GetMask: no layer is named '", name, "'"));
            continue;
        }
        // GetMask({"Player", "Enemy"}) gives (1 << 8) | (1 << 9) = 768. An empty list, or one of
        // unknown names only, gives 0, which matches no layer.
        mask |= Mask(layer);
    }
    return mask;
}

}  // namespace engine
