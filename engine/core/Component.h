#pragma once
// Base of everything attached to a GameObject. The hooks run in this order for one component:
// Awake -> OnEnable -> Start -> (FixedUpdate | Update | LateUpdate)* -> OnDisable -> OnDestroy.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Component;

// What a contact or trigger hook is told about the other side.
struct Collision {
    Ref<GameObject> gameObject;  // the other object
    Ref<Component> collider;     // the other object's collider
    std::string tag;             // the other object's tag
    int layer = 0;               // the other object's layer
    Vec3 point;                  // a contact point (trigger: the other object's position)
    Vec3 normal;                 // contact normal, pointing at the receiver
    Vec3 relativeVelocity;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Ref<GameObject> gameObjectRef() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroying() const override;

    // Waiting routines (see Coroutine.h). Starting one on an inactive object is refused.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Named operations, for what only knows a name: animation events in data files
    // (GameObject::SendMessage).
    void DefineOperation(std::string name, std::function<void()> operation);
    bool HasOperation(std::string_view name) const;
    bool CallOperation(std::string_view name);

    // Calls one of this component's member functions after a delay of game time (and then every
    // rate seconds): Invoke(&PlayerController::GetUp, 4.0f). The member function is also what
    // CancelInvoke and IsInvoking match; CancelInvoke() cancels them all.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        AddInvoke(CheckedMethod(method), delay, 0);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        AddInvoke(CheckedMethod(method), delay, rate > 0 ? rate : 0.0001f);
    }
    void CancelInvoke();
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeOf(AsMethod(method));
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingMethod(AsMethod(method));
    }

    // Whether this component is a T (its class or one below it), without a dynamic_cast.
    template <class T>
    bool Is() const {
        return ComponentTypes::IsA(typeIndex_, TypeIndexOf<T>(), *this, &IsTest<T>);
    }
    // This component as the T it is (Is<T>() holds).
    template <class T>
    T* As() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(this);
        } else {
            return dynamic_cast<T*>(this);  // an interface beside Component
        }
    }

protected:
    Component() = default;

    // On creation, once; the object and every sibling component already exist.
    virtual void Awake() {}
    // Each time the component becomes enabled in an active object; may run more than once.
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate or Update of the component.
    virtual void Start() {}
    // Every frame while enabled. Components that do not override it cost nothing per frame.
    virtual void Update();
    // Every fixed physics step of scaled time while enabled, before the physics step.
    virtual void FixedUpdate();
    // Every frame after all Updates and routines.
    virtual void LateUpdate();
    // When disabled, deactivated or before destruction; may run more than once.
    virtual void OnDisable() {}
    // Once, when the object or the component is destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    // Contact and trigger starts, delivered after the physics step, once per contact start.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(const Collision& /*other*/) {}

private:
    friend class Engine;
    friend class GameObject;

    // A derived component's member function seen as one of Component, so one list holds every
    // component's delayed calls. Calling it is only defined on an object that is a T.
    using Method = void (Component::*)();
    template <class T>
    static Method AsMethod(void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>,
                      "delayed calls take a member function of a component");
        return static_cast<Method>(method);
    }
    // Null, so the call is refused, when this component is not a T.
    template <class T>
    Method CheckedMethod(void (T::*method)()) const {
        return dynamic_cast<const T*>(this) != nullptr ? AsMethod(method) : nullptr;
    }
    void AddInvoke(Method method, float delay, float rate);
    void CancelInvokeOf(Method method);
    bool IsInvokingMethod(Method method) const;

    template <class T>
    static bool IsTest(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }

    enum HookBits : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not run since
    bool started_ = false;
    bool destroying_ = false;
    std::size_t behaviourIndex_ = 0;
    int typeIndex_ = -1;        // the class it was made as (TypeIndexOf)
    std::size_t typeSlot_ = 0;  // its place in the engine's list of that class
    std::uint8_t hooks_ = kUpdate | kFixedUpdate | kLateUpdate;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

}  // namespace engine
