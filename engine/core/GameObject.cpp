/*
 * Builds scene objects and passes their changes to the engine. The constructor makes the Transform
 * itself, while later components come through Attach, which stores them before telling the engine.
 * SetActive and SendMessage then work on that stored state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
    // The Transform never passes through Attach, so its owner, type index and lifecycle flags are
    // set by hand here.
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner_ = this;
    transform->typeIndex_ = TypeIndexOf<Transform>();
    transform->awoken_ = true;
    transform->live_ = true;
    transform->started_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go in reverse order of creation; the Transform, created first, goes last.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(*this, c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    // A root has no parent and counts as having an active one.
    engine_->RefreshActive(*this, parent == nullptr || parent->gameObject().activeInHierarchy());
}

bool GameObject::SendMessage(std::string_view operation) {
    bool any = false;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The call stands left of ||, so an earlier success doesn't skip later components.
        any = components_[i]->CallOperation(operation) || any;
    }
    return any;
}

}  // namespace engine
