#pragma once
// A named node of the scene: tag, layer, active flag, one Transform and its components.
// Created by Engine::CreateObject or Instantiate; destroyed by Destroy (deferred to the end of
// the frame). Keep a Ref<GameObject> to hold on to one across frames.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Set while a Destroy is pending; the object still exists until the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    bool IsDestroying() const override { return destroyPending_; }
    bool persistent() const { return persistent_; }

    // Adds a component. On an awake, active object its Awake and OnEnable run before return.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->typeIndex_ = TypeIndexOf<T>();
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->destroying_ && c->template Is<T>()) {
                return c->template As<T>();
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (!c->destroying_ && c->template Is<T>()) {
                out.push_back(c->template As<T>());
            }
        }
        return out;
    }
    // This object first, then the children depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (int i = 0; i < transform_->childCount(); ++i) {
            if (T* t = transform_->GetChild(i)->gameObject().GetComponentInChildren<T>(
                    includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    // Calls the named operation on every component that defines it; false when none does.
    bool SendMessage(std::string_view operation);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    GameObject(Engine& engine, std::string name);
    void Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awake_ = false;    // Awake ran for the components present at activation
    bool inBuild_ = false;  // created by a template build that has not finished
    bool destroyPending_ = false;
    bool persistent_ = false;
    std::size_t objectIndex_ = 0;
    int scene_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a handle names; an object already gone is left alone (screens and
// HUD pieces may be torn down while a routine still holds their handles).
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace engine
