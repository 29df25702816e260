/*
 * Keeps one shared list of enabled lights, filled and emptied by the enable and disable hooks, and
 * searches it for the strongest directional light on request.
 */
#include "engine/render/Light.h"

#include "engine/core/EnabledList.h"

namespace engine {
namespace {

EnabledList<Light>& Registry() {
    static EnabledList<Light> list;
    return list;
}

}  // namespace

Light* Light::Sun() {
    Light* best = nullptr;
    for (const Ref<Light>& ref : Registry().items()) {
        Light* l = ref.Get();
        // The strict comparison lets the earlier entry win when two suns are equally bright.
        if (l != nullptr && !l->IsDestroying() && l->type == LightType::Directional &&
            (best == nullptr || l->intensity > best->intensity)) {
            best = l;
        }
    }
    return best;
}

const std::vector<Ref<Light>>& Light::Enabled() {
    return Registry().items();
}

void Light::OnEnable() {
    Registry().Add(this);
}

void Light::OnDisable() {
    Registry().Remove(this);
}

}  // namespace engine
