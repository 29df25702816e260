#include "engine/render/Light.h"

namespace engine {
namespace {

std::vector<Ref<Light>>& Registry() {
    static std::vector<Ref<Light>> list;
    return list;
}

}  // namespace

Light* Light::Sun() {
    Light* best = nullptr;
    for (const Ref<Light>& ref : Registry()) {
        Light* l = ref.Get();
        if (l != nullptr && !l->IsDestroying() && l->type == LightType::Directional &&
            (best == nullptr || l->intensity > best->intensity)) {
            best = l;
        }
    }
    return best;
}

const std::vector<Ref<Light>>& Light::Enabled() { return Registry(); }

void Light::OnEnable() { Registry().push_back(Ref<Light>(this)); }

void Light::OnDisable() {
    auto& list = Registry();
    for (std::size_t i = 0; i < list.size();) {
        if (list[i].Id() == Handle() || !list[i]) {
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
