#pragma once
// The engine: owns every GameObject, runs the frame, the fixed steps, the waiting routines and
// the delayed calls, and hosts the systems (physics, navigation, audio ...) that plug into the
// frame. One Engine is current at a time; game code reaches it through the free functions below.
//
// One frame, Step(dt):
//   Start of pending components -> fixed steps (FixedUpdate, systems, NextFixedStep routines)
//   -> Update -> delayed calls and routines -> LateUpdate -> systems' frame end
//   -> deferred destruction -> pending scene loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// A facility that takes part in the frame. All hooks are optional.
class System {
public:
    virtual ~System() = default;
    // Once per fixed step, after every FixedUpdate of that step.
    virtual void FixedStep(float /*dt*/) {}
    // Once per frame, after LateUpdate.
    virtual void FrameEnd(float /*dt*/) {}
    // After a scene has been built and its objects woken.
    virtual void SceneLoaded(std::string_view /*name*/) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- objects
    // A new empty object in the active scene; awake at once unless a template is being built.
    GameObject& CreateObject(std::string name = "GameObject");
    Ref<GameObject> Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                                Transform* parent = nullptr);
    // Templates by resource path; an unknown path logs an error and returns an absent handle.
    Ref<GameObject> Instantiate(std::string_view path, Vec3 position, Quat rotation,
                                Transform* parent = nullptr);
    // Deferred to the end of the frame (or after delay seconds of game time).
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first active object's (in creation order) component of type T, as that object's
    // GetComponent<T> would give it; found through the lists of each component class.
    template <class T>
    T* FindObjectOfType() const {
        if constexpr (std::is_base_of_v<T, Transform>) {
            for (const auto& o : objects_) {
                if (o && !o->destroyPending_ && o->activeInHierarchy_) {
                    if (T* t = o->GetComponent<T>()) {
                        return t;
                    }
                }
            }
            return nullptr;
        } else {
            Component* found = FindFirst(TypeIndexOf<T>(), &Component::IsTest<T>);
            return found != nullptr ? found->As<T>() : nullptr;
        }
    }
    // Each active object's first component of type T, the objects in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        if constexpr (std::is_base_of_v<T, Transform>) {
            for (const auto& o : objects_) {
                if (o && !o->destroyPending_ && o->activeInHierarchy_) {
                    if (T* t = o->GetComponent<T>()) {
                        found.push_back(t);
                    }
                }
            }
        } else {
            const std::vector<Component*> all = FindAll(TypeIndexOf<T>(), &Component::IsTest<T>);
            found.reserve(all.size());
            for (Component* c : all) {
                found.push_back(c->As<T>());
            }
        }
        return found;
    }
    std::size_t ObjectCount() const;

    // --- frame
    // Runs one frame of dt seconds of real time (the virtual clock).
    void Step(float dt);
    // Runs frames of frameDt until seconds of real time have passed.
    void RunFor(double seconds, float frameDt = 1.0f / 60.0f);
    // Runs frames until done() holds; false when maxSeconds of real time ran out first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds,
                  float frameDt = 1.0f / 60.0f);
    bool inFrame() const { return inFrame_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }

    // --- systems
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back({&typeid(T), std::move(system)});
        return ref;
    }
    // Game code asks for its systems every frame: the same type's record is the same object in
    // one program, so its address is compared first and the names (a string compare each) only
    // when that finds nothing.
    template <class T>
    T* GetSystem() const {
        for (const auto& [type, system] : systems_) {
            if (type == &typeid(T)) {
                return static_cast<T*>(system.get());
            }
        }
        for (const auto& [type, system] : systems_) {
            if (*type == typeid(T)) {
                return static_cast<T*>(system.get());
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct RoutineRecord {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    struct InvokeRecord {
        Ref<Component> owner;
        Component::Method method;
        double due;
        float rate;  // <= 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    // lifecycle plumbing used by GameObject and Component
    void OnComponentAttached(GameObject& object, Component& component);
    void WakeObject(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void StopRoutinesOf(const GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyObjectNow(GameObject& object);
    void MarkDestroy(GameObject& object);
    void ProcessDestroyQueue();
    void DestroySceneObjects();
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    // A step of a scene built over several frames: what it made joins the staged objects,
    // asleep, instead of waking.
    void EndStagedStep();
    void WakeStaged();
    void DestroyStaged();

    void RunPendingStarts();
    void RunFixedSteps();
    template <class Hook>
    void ForEachLive(std::uint8_t bit, Hook hook);
    void ResumeRoutines(bool fixedStep);
    void RunInvokes();
    RoutineId AddRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineId id);
    void StopAllRoutines(const Component& owner);
    void AddInvoke(Component& owner, Component::Method method, float delay, float rate);
    void CancelInvokes(const Component& owner);
    void CancelInvokes(const Component& owner, Component::Method method);
    bool IsInvoking(const Component& owner, Component::Method method) const;
    void Compact();
    // The search by type: over the lists of the classes that are the wanted one.
    const std::vector<std::size_t>& MatchingTypes(int wanted, ComponentTypes::Test test) const;
    Component* FindFirst(int wanted, ComponentTypes::Test test) const;
    std::vector<Component*> FindAll(int wanted, ComponentTypes::Test test) const;
    void ForgetByType(Component& component);
    static bool Findable(const Component* c);
    static bool Before(const Component& a, const Component& b);

    TimeState time_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once destroyed
    std::vector<Component*> behaviours_;                // creation order; null once destroyed
    // For each of Update, FixedUpdate and LateUpdate, where in behaviours_ the components are
    // that may still have it (a component that does not override a hook drops out after its
    // first call), in creation order: the frame walks these, not every component.
    std::vector<std::uint32_t> hookLists_[3];
    void RebuildHookLists();
    // Every component but the Transforms, by the class it was made as, in creation order; null
    // once destroyed, until the end of the frame.
    std::vector<std::vector<Component*>> byType_;
    std::vector<std::size_t> liveByType_;  // the live components in each of those lists
    // Which classes of byType_ with live components are each asked-for class (by its index),
    // found again when a class gets its first live component (the generation steps).
    struct Matches {
        std::uint64_t generation = 0;
        std::vector<std::size_t> types;
    };
    mutable std::vector<Matches> matches_;
    std::uint64_t typesGeneration_ = 1;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> building_;    // created during a template build, woken at its end
    std::vector<Ref<GameObject>> staged_;  // made by the steps of a scene not yet woken
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::vector<InvokeRecord> invokes_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<System>>> systems_;
    RoutineId nextRoutineId_ = 0;
    int buildDepth_ = 0;
    int currentScene_ = 0;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    bool needsCompact_ = false;
    double fixedAccumulator_ = 0;
    Engine* previous_ = nullptr;
};

// --- free functions over the current engine, for game code
GameObject& CreateObject(std::string name = "GameObject");
Ref<GameObject> Instantiate(const Prefab& prefab, Vec3 position = {}, Quat rotation = {},
                            Transform* parent = nullptr);
Ref<GameObject> Instantiate(std::string_view path, Vec3 position = {}, Quat rotation = {},
                            Transform* parent = nullptr);
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
