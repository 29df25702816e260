/*
 * Keeps a component's own state (enabled flag, hook bits, named operations) and hands scheduling
 * to the engine reached through its owner. Routines, delayed calls and enable changes are all
 * passed on with this component as the key, so owner_ must be set before they are used. Named
 * operations stay local and run at once.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Ref<GameObject> Component::gameObjectRef() const {
    return Ref<GameObject>(owner_);
}

void Component::Update() {
    // Runs when a class has no Update of its own, or when an override calls this one; either way
    // the bit goes off and nothing here sets it again. The two hooks below work alike.
    hooks_ &= static_cast<std::uint8_t>(~kUpdate);
}
void Component::FixedUpdate() {
    hooks_ &= static_cast<std::uint8_t>(~kFixedUpdate);
}
void Component::LateUpdate() {
    hooks_ &= static_cast<std::uint8_t>(~kLateUpdate);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before Awake, during destruction or in an inactive object only the flag changes; the engine
    // is not told.
    if (!awoken_ || destroying_ || !owner_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        owner_->engine_->EnableComponent(*this);
    } else {
        owner_->engine_->DisableComponent(*this);
    }
}

bool Component::IsDestroying() const {
    return destroying_ || owner_->destroyPending();
}

bool Component::isActiveAndEnabled() const {
    return live_ && owner_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
    // A refused routine is dropped and 0 returned, so callers can tell it never started.
    if (!owner_->activeInHierarchy() || owner_->destroyPending() || destroying_) {
        Log::Warning(Str("routine not started: '", owner_->name(), "' is inactive"));
        return 0;
    }
    return owner_->engine_->AddRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    owner_->engine_->StopRoutine(*this, id);
}
void Component::StopAllCoroutines() {
    owner_->engine_->StopAllRoutines(*this);
}

void Component::DefineOperation(std::string name, std::function<void()> operation) {
    for (auto& [existing, op] : operations_) {
        // A known name has its operation replaced in place, so names stay unique and the first
        // match in CallOperation is the only one.
        if (existing == name) {
            op = std::move(operation);
            return;
        }
    }
    operations_.emplace_back(std::move(name), std::move(operation));
}

bool Component::HasOperation(std::string_view name) const {
    for (const auto& [existing, op] : operations_) {
        if (existing == name) {
            return true;
        }
    }
    return false;
}

bool Component::CallOperation(std::string_view name) {
    for (const auto& [existing, op] : operations_) {
        if (existing == name) {
            const auto call = op;  // the operation may redefine itself
            call();
            return true;
        }
    }
    return false;
}

void Component::CancelInvoke() {
    owner_->engine_->CancelInvokes(*this);
}
// The method is null when CheckedMethod found this component is not of the method's class.
void Component::AddInvoke(Method method, float delay, float rate) {
    owner_->engine_->AddInvoke(*this, method, delay, rate);
}
void Component::CancelInvokeOf(Method method) {
    owner_->engine_->CancelInvokes(*this, method);
}
bool Component::IsInvokingMethod(Method method) const {
    return owner_->engine_->IsInvoking(*this, method);
}

}  // namespace engine
