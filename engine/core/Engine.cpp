/*
 * Runs a scene's life: it owns the objects, wakes and retires their components, and drives them
 * frame by frame. Step is the hub: it advances the clocks, then runs starts, fixed steps, updates,
 * delayed calls, routines and systems, and ends with destruction, scene changes and compaction.
 * Creation and destruction pass through queues or build lists, so a hook can make or destroy
 * objects while lists are being walked. Destroyed entries become null slots, and Compact closes
 * them at the end of the frame. Components are also listed by hook and by class, so that updates
 * and searches need not visit every one.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The constructor saves the old value in previous_ and the destructor puts it back, so engines
// nest like a stack and have to be destroyed in the reverse order of their creation.
Engine* gCurrent = nullptr;
int gResumeDepth = 0;  // > 0 while a routine body runs: its frame must not be destroyed

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Engine::Engine() : scenes_(*this), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects go through the normal destroy queue first, so their OnDisable and OnDestroy hooks
    // run while the systems exist and Current() still finds this engine. Marking the roots is
    // enough, because MarkDestroy takes in the children.
    for (auto& object : objects_) {
        if (object && object->transform_->parent() == nullptr) {
            MarkDestroy(*object);
        }
    }
    ProcessDestroyQueue();
    routines_.clear();
    invokes_.clear();
    objects_.clear();
    // Popped from the back so that the system added last goes first; a later system may lean on an
    // earlier one.
    while (!systems_.empty()) {
        systems_.pop_back();
    }
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (gCurrent == nullptr) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *object;
    ref.scene_ = currentScene_;
    // The object's own slot, so that DestroyObjectNow can empty it without a search. It must match
    // the position in objects_, which is why Compact renumbers the objects after closing gaps.
    ref.objectIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (buildDepth_ > 0) {
        ref.inBuild_ = true;
        building_.push_back(&ref);
    } else {
        WakeObject(ref);
    }
    return ref;
}

Ref<GameObject> Engine::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                                    Transform* parent) {
    // The object is named after the last part of the path: for "enemies/Tank" the slash is at 7
    // and the name is "Tank". A path without a slash is used whole.
    const std::size_t slash = prefab.path.rfind('/');
    const std::string name =
        slash == std::string::npos ? prefab.path : prefab.path.substr(slash + 1);
    // While the build is open, new objects stay asleep, so Awake runs after the template has added
    // its components and the root has its parent and position.
    BeginBuild();
    GameObject& root = CreateObject(name);
    Ref<GameObject> handle(root);
    try {
        prefab.build(root);
    } catch (...) {
        // The build has to be closed on failure too. Otherwise buildDepth_ would stay above 0 and
        // no object created later would wake. What the template had made so far is woken here.
        EndBuild();
        throw;
    }
    if (handle) {
        if (parent != nullptr) {
            root.transform().SetParent(parent, false);
        }
        root.transform().SetPositionAndRotation(position, rotation);
    }
    EndBuild();
    return handle;
}

Ref<GameObject> Engine::Instantiate(std::string_view path, Vec3 position, Quat rotation,
                                    Transform* parent) {
    const Prefab* prefab = Resources::Load(path);
    if (prefab == nullptr) {
        Log::Error(Str("no template at resource path '", path, "'"));
        return {};
    }
    return Instantiate(*prefab, position, rotation, parent);
}

void Engine::EndBuild() {
    // Builds nest: a template that instantiates another takes the depth 1, 2, 1, 0, and the
    // objects of both wake together when it reaches 0.
    if (--buildDepth_ > 0) {
        return;
    }
    std::vector<GameObject*> built;
    // The list is taken over before any hook runs, so an Awake that instantiates a template fills
    // a fresh building_ instead of the one being walked.
    built.swap(building_);
    std::vector<Ref<GameObject>> handles;
    handles.reserve(built.size());
    // The flag is cleared on all objects before the first one wakes, since WakeObject goes on to
    // the children and would turn back at a child still marked as in a build. Handles are kept
    // because an Awake may lead to an object's destruction before its turn.
    for (GameObject* object : built) {
        object->inBuild_ = false;
        handles.emplace_back(object);
    }
    for (const Ref<GameObject>& handle : handles) {
        if (GameObject* object = handle.Get(); object != nullptr && !object->destroyPending_) {
            WakeObject(*object);
        }
    }
}

void Engine::EndStagedStep() {
    if (--buildDepth_ > 0) {
        return;
    }
    // inBuild_ stays set on these objects. That keeps WakeObject from waking them and makes
    // DestroySceneObjects pass over them, so a half-built scene outlives the clearing of the old
    // one.
    for (GameObject* object : building_) {
        staged_.emplace_back(object);
    }
    building_.clear();
}

void Engine::WakeStaged() {
    std::vector<Ref<GameObject>> staged;
    staged.swap(staged_);
    // Two passes, as in EndBuild: every staged object has to lose its mark before any wakes, or a
    // parent's wake would skip its children.
    for (const Ref<GameObject>& handle : staged) {
        if (GameObject* object = handle.Get()) {
            object->inBuild_ = false;
        }
    }
    for (const Ref<GameObject>& handle : staged) {
        if (GameObject* object = handle.Get(); object != nullptr && !object->destroyPending_) {
            WakeObject(*object);
        }
    }
}

void Engine::DestroyStaged() {
    std::vector<Ref<GameObject>> staged;
    staged.swap(staged_);
    for (const Ref<GameObject>& handle : staged) {
        // Children are left out because marking a root marks its whole subtree. The queue is then
        // worked off at once, not at the end of the frame, together with anything else already
        // waiting in it.
        if (GameObject* object = handle.Get();
            object != nullptr && object->transform_->parent() == nullptr) {
            MarkDestroy(*object);
        }
    }
    ProcessDestroyQueue();
}

void Engine::OnComponentAttached(GameObject& object, Component& component) {
    component.behaviourIndex_ = behaviours_.size();
    // A new component enters all three hook lists, whatever it overrides. ForEachLive later drops
    // it from a list once its bit in hooks_ is clear.
    for (auto& list : hookLists_) {
        list.push_back(static_cast<std::uint32_t>(behaviours_.size()));
    }
    behaviours_.push_back(&component);
    const auto type = static_cast<std::size_t>(component.typeIndex_);
    if (byType_.size() <= type) {
        byType_.resize(type + 1);
        liveByType_.resize(type + 1, 0);
    }
    component.typeSlot_ = byType_[type].size();
    byType_[type].push_back(&component);
    // Only the step from no live component to one can add a class to a search result, so only that
    // step makes the cached matches stale. A class that falls back to none merely leaves a list of
    // nulls, which the searches skip.
    if (liveByType_[type]++ == 0) {
        ++typesGeneration_;
    }
    if (object.awake_ && object.activeInHierarchy_ && !object.inBuild_) {
        component.awoken_ = true;
        component.Awake();
        // The flags are read again because Awake may have disabled the component, deactivated the
        // object or asked for destruction.
        if (component.enabled_ && object.activeInHierarchy_ && !component.destroying_) {
            EnableComponent(component);
        }
    }
}

void Engine::WakeObject(GameObject& object) {
    if (object.awake_ || object.inBuild_ || !object.activeInHierarchy_) {
        return;
    }
    // Set before the hooks run: a component added by one of these Awake calls then wakes itself on
    // attach, and its awoken_ flag makes the loop below pass over it.
    object.awake_ = true;
    // Index loop: Awake may add components, which wake themselves on attach.
    for (std::size_t i = 1; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_ || c.destroying_) {
            continue;
        }
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_ && object.activeInHierarchy_ && !c.destroying_) {
            EnableComponent(c);
        }
    }
    // Children created before this object woke (template builds) follow their parent.
    for (int i = 0; i < object.transform_->childCount(); ++i) {
        WakeObject(object.transform_->GetChild(i)->gameObject());
    }
}

void Engine::EnableComponent(Component& component) {
    // live_ pairs the hooks: OnEnable is not called twice without an OnDisable between. It changes
    // before the hook is called, so a hook that toggles the component again sees the new state.
    if (component.live_) {
        return;
    }
    component.live_ = true;
    component.OnEnable();
    if (!component.started_) {
        pendingStart_.emplace_back(&component);
    }
}

void Engine::DisableComponent(Component& component) {
    if (!component.live_) {
        return;
    }
    component.live_ = false;
    component.OnDisable();
}

void Engine::RefreshActive(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_;
    // If the effective state did not change, nothing below can change either, so the walk stops
    // here. An object switched off by itself stays inactive when its parent is activated, and its
    // children are not visited.
    if (active == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = active;
    if (active) {
        if (!object.awake_) {
            WakeObject(object);
        } else {
            // An object that has been awake before gets OnEnable again but not Awake.
            // activeInHierarchy_ is tested each time round because an OnEnable may deactivate the
            // object, after which the rest must stay off.
            for (std::size_t i = 1; i < object.components_.size(); ++i) {
                Component& c = *object.components_[i];
                if (c.awoken_ && c.enabled_ && !c.destroying_ && object.activeInHierarchy_) {
                    EnableComponent(c);
                }
            }
        }
    } else {
        for (std::size_t i = 1; i < object.components_.size(); ++i) {
            DisableComponent(*object.components_[i]);
        }
        // Deactivation ends the routines for good; reactivating the object does not bring them
        // back.
        StopRoutinesOf(object);
    }
    // A hook above may have re-parented or toggled things; read the children afresh.
    for (int i = 0; i < object.transform_->childCount(); ++i) {
        RefreshActive(object.transform_->GetChild(i)->gameObject(), object.activeInHierarchy_);
    }
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // The due time is in game time: with the clock at 10 and a delay of 2, the object goes at
        // the end of the first frame whose time reaches 12. The handle lets it be destroyed
        // earlier by other means without harm to this entry.
        delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    MarkDestroy(object);
}

void Engine::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    // The queue holds plain pointers, so a component may stand in it once only: a second entry
    // would point to freed memory after the first was processed.
    if (!component.destroying_) {
        component.destroying_ = true;
        componentDestroyQueue_.push_back(&component);
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because DestroySceneObjects looks at roots only; the whole tree is
    // kept with it.
    Transform* root = object.transform().root();
    root->gameObject().persistent_ = true;
}

void Engine::MarkDestroy(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    // The whole subtree is marked now, so searches and update hooks skip it for the rest of the
    // frame, but only the top object is queued. If a child was queued earlier than its parent, it
    // is destroyed first and is no longer in the subtree when the parent's turn comes.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (int i = 0; i < o->transform_->childCount(); ++i) {
            stack.push_back(&o->transform_->GetChild(i)->gameObject());
        }
    }
    destroyQueue_.emplace_back(&object);
}

void Engine::ProcessDestroyQueue() {
    // Components first, so their hooks still see a whole object.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            DestroyComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<GameObject>& handle : objects) {
            if (GameObject* o = handle.Get()) {
                DestroyObjectNow(*o);
            }
        }
    }
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& object = *component.owner_;
    // Still queued when its whole object goes: the object's destruction takes care of it.
    if (!object.destroyPending_) {
        DisableComponent(component);
        if (component.awoken_) {
            component.OnDestroy();
        }
        StopAllRoutines(component);
        CancelInvokes(component);
        // The slot is emptied, not erased: hookLists_ and the other components refer to
        // behaviours_ by position, and those positions must hold until Compact. Removal from
        // components_ comes last because that list owns the component.
        behaviours_[component.behaviourIndex_] = nullptr;
        ForgetByType(component);
        needsCompact_ = true;
        auto& list = object.components_;
        list.erase(std::find_if(list.begin(), list.end(),
                                [&](const auto& p) { return p.get() == &component; }));
    }
}

void Engine::DestroyObjectNow(GameObject& root) {
    // Collected level by level, so a parent comes before its children. Every component in the tree
    // is disabled before the first OnDestroy runs, and the freeing goes through the list
    // backwards: for P with children A and B, and C under A, the order is C, B, A, P.
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        const Transform& t = subtree[i]->transform();
        for (int c = 0; c < t.childCount(); ++c) {
            subtree.push_back(&t.GetChild(c)->gameObject());
        }
    }
    for (GameObject* o : subtree) {
        // Set again here for objects that were attached to the tree after MarkDestroy had walked
        // it.
        o->destroyPending_ = true;
        for (std::size_t i = 1; i < o->components_.size(); ++i) {
            DisableComponent(*o->components_[i]);
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 1; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroying_) {
                c.destroying_ = true;
                c.OnDestroy();
            }
            c.destroying_ = true;
        }
        StopRoutinesOf(*o);
    }
    root.transform_->DetachFromParent();
    // Free children before parents so no child ever points at a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (const auto& c : o->components_) {
            if (c.get() != o->transform_) {
                CancelInvokes(*c);
                behaviours_[c->behaviourIndex_] = nullptr;
                ForgetByType(*c);
            }
        }
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
        objects_[o->objectIndex_].reset();
    }
    needsCompact_ = true;
}

void Engine::DestroySceneObjects() {
    for (auto& object : objects_) {
        // Only roots are judged; a child shares the fate of its root. Persistent trees stay, and
        // so do objects still being built or staged for the next scene.
        if (object && object->transform_->parent() == nullptr && !object->persistent_ &&
            !object->inBuild_) {
            MarkDestroy(*object);
        }
    }
    delayedDestroys_.clear();
    ProcessDestroyQueue();
}

GameObject* Engine::Find(std::string_view name) const {
    // The slots are in creation order, so among active objects of the same name the oldest is
    // returned.
    for (const auto& o : objects_) {
        if (o && !o->destroyPending_ && o->activeInHierarchy_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o && !o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::size_t Engine::ObjectCount() const {
    // Destroyed objects leave null slots until Compact, so the size of the vector would count too
    // many.
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return o != nullptr; }));
}

// ---------------------------------------------------------------- frame

void Engine::Step(float dt) {
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // Game time is capped before it is scaled, while unscaled time takes the full dt. With a cap
    // of 0.1 and a scale of 2, a frame of 0.5 adds 0.2 to game time and 0.5 to real time. Any hold
    // stops game time altogether.
    time_.deltaTime =
        time_.holds > 0 ? 0.f : std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    RunPendingStarts();
    RunFixedSteps();
    // Run a second time so that components enabled during the fixed steps get their Start before
    // this frame's Update. One enabled in Update waits for the next frame.
    RunPendingStarts();
    ForEachLive(Component::kUpdate, [](Component& c) { c.Update(); });
    RunInvokes();
    ResumeRoutines(false);
    ForEachLive(Component::kLateUpdate, [](Component& c) { c.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i].second->FrameEnd(time_.deltaTime);
    }

    for (auto& delayed : delayedDestroys_) {
        if (GameObject* o = delayed.object.Get(); o != nullptr && time_.time >= delayed.due) {
            MarkDestroy(*o);
            delayed.object.Reset();
        }
    }
    // Drops the entries just marked as well as those whose object had already gone.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    ProcessDestroyQueue();
    scenes_.ApplyPending(time_.frameCount);
    // Kept for the end because it renumbers the slots that the loops above index by.
    Compact();
    inFrame_ = false;
}

void Engine::RunFor(double seconds, float frameDt) {
    const double end = time_.unscaledTime + seconds - kTimeEpsilon;
    while (time_.unscaledTime < end) {
        Step(frameDt);
    }
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds, float frameDt) {
    const double end = time_.unscaledTime + maxSeconds;
    // The condition is tested before the time limit, so one that already holds runs no frame, and
    // one met by the last frame still counts as success.
    while (!done()) {
        if (time_.unscaledTime >= end) {
            return false;
        }
        Step(frameDt);
    }
    return true;
}

void Engine::RunPendingStarts() {
    std::vector<Ref<Component>> pending;
    // Components enabled by a Start go into the fresh list and wait for the next call. One
    // disabled before its turn is dropped here; enabling it again queues it anew, since started_
    // is still false.
    pending.swap(pendingStart_);
    for (const Ref<Component>& handle : pending) {
        Component* c = handle.Get();
        if (c != nullptr && c->live_ && !c->started_ && !c->destroying_) {
            c->started_ = true;
            c->Start();
        }
    }
}

template <class Hook>
void Engine::ForEachLive(std::uint8_t bit, Hook hook) {
    // The bits are 1, 2 and 4: their lists 0, 1 and 2.
    std::vector<std::uint32_t>& list = hookLists_[bit == 1 ? 0 : bit == 2 ? 1 : 2];
    // The count is fixed up front: a hook may attach components, which append to this list, and
    // they are left for the next pass. Stale entries are erased after the walk, as erasing during
    // it would shift the positions.
    const std::size_t n = list.size();
    bool stale = false;
    for (std::size_t k = 0; k < n; ++k) {
        Component* c = behaviours_[list[k]];
        if (c == nullptr || (c->hooks_ & bit) == 0) {
            stale = true;
        } else if (c->live_ && c->started_ && !c->owner_->destroyPending_) {
            hook(*c);
        }
    }
    if (stale) {
        std::erase_if(list, [&](std::uint32_t i) {
            const Component* c = behaviours_[i];
            return c == nullptr || (c->hooks_ & bit) == 0;
        });
    }
}

void Engine::RebuildHookLists() {
    // The order has to match the list numbers ForEachLive derives from the bits. The loop reads
    // every slot of behaviours_, so the nulls must have been erased first, as Compact does.
    const std::uint8_t bits[] = {Component::kUpdate, Component::kFixedUpdate,
                                 Component::kLateUpdate};
    for (int h = 0; h < 3; ++h) {
        hookLists_[h].clear();
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if ((behaviours_[i]->hooks_ & bits[h]) != 0) {
                hookLists_[h].push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float dt = time_.fixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // An upper limit on the steps in one frame: a cap of 0.25 with steps of 0.1 gives 3 + 1 = 4.
    // Normally the accumulator decides: 0.05 saved up with steps of 0.02 runs two and carries 0.01
    // over.
    int budget = static_cast<int>(std::ceil(time_.maximumDeltaTime / dt)) + 1;
    while (fixedAccumulator_ + kTimeEpsilon >= dt && budget-- > 0) {
        time_.inFixedTimeStep = true;
        // Code that reads deltaTime in FixedUpdate or in a routine resumed here sees the length of
        // the step; the frame's own value is put back after each step.
        time_.deltaTime = dt;
        ForEachLive(Component::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            systems_[i].second->FixedStep(dt);
        }
        ResumeRoutines(true);
        time_.fixedTime += dt;
        fixedAccumulator_ -= dt;
        time_.inFixedTimeStep = false;
        time_.deltaTime = frameDelta;
    }
    // The budget is counted down only when a step is still owed, so it falls to -1 just when the
    // limit cut the work short. If the last allowed step cleared the debt, it stands at 0 and the
    // remainder is kept.
    if (budget < 0) {
        fixedAccumulator_ = 0;  // the frame was cut short; do not carry a backlog
    }
}

// ---------------------------------------------------------------- routines and invokes

RoutineId Engine::AddRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return 0;
    }
    auto record = std::make_unique<RoutineRecord>();
    // Counted up before use, so the first id is 1 and 0 stays free to mean none.
    record->id = ++nextRoutineId_;
    record->owner = Ref<Component>(owner);
    record->routine = std::move(routine);
    const RoutineId id = record->id;
    // The body may start further routines and make routines_ grow. The record lives on the heap,
    // so this pointer stays good when the vector moves its elements.
    RoutineRecord* raw = record.get();
    routines_.push_back(std::move(record));
    ++gResumeDepth;
    raw->routine.Resume();
    --gResumeDepth;
    if (raw->routine.Done()) {
        raw->stopped = true;
    }
    return id;
}

void Engine::ResumeRoutines(bool fixedStep) {
    // Routines started by a body resumed here are appended past n and are not looked at in this
    // pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped) {
            continue;
        }
        Component* owner = r.owner.Get();
        if (owner == nullptr || owner->destroying_ || !owner->owner_->activeInHierarchy_) {
            r.stopped = true;
            continue;
        }
        WaitState& w = r.routine.Wait();
        bool ready = false;
        switch (w.kind) {
            case WaitKind::FixedStep:
                ready = fixedStep;
                break;
            case WaitKind::GameTime:
                // Timed waits are resumed by the once-a-frame call, not in the fixed steps. Even a
                // deadline already met waits until frameCount has passed w.frame.
                ready = !fixedStep && time_.frameCount > w.frame &&
                        time_.time + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::RealTime:
                ready = !fixedStep && time_.frameCount > w.frame &&
                        time_.unscaledTime + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::Frame:
            case WaitKind::None:
                ready = !fixedStep && time_.frameCount > w.frame;
                break;
            case WaitKind::Until:
                // The condition is called last, after the cheap tests, and so at most once a
                // frame. An empty function is never ready.
                ready = !fixedStep && time_.frameCount > w.frame && w.condition && w.condition();
                break;
        }
        if (!ready) {
            continue;
        }
        ++gResumeDepth;
        routines_[i]->routine.Resume();
        --gResumeDepth;
        if (routines_[i]->routine.Done()) {
            routines_[i]->stopped = true;
        }
    }
    if (gResumeDepth == 0) {
        std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    }
}

void Engine::StopRoutine(const Component& owner, RoutineId id) {
    for (auto& r : routines_) {
        // Only flagged, because the routine may be the one running now and its frame cannot be
        // destroyed under it. The owner must match too, so another component's id has no effect.
        if (r->id == id && r->owner.Get() == &owner) {
            r->stopped = true;
        }
    }
}

void Engine::StopAllRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r->owner.Get() == &owner) {
            r->stopped = true;
        }
    }
    // Within a frame ResumeRoutines may be walking the list by position, so the flagged records
    // are left for its own sweep.
    if (gResumeDepth == 0 && !inFrame_) {
        std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    }
}

void Engine::StopRoutinesOf(const GameObject& object) {
    for (auto& r : routines_) {
        const Component* c = r->owner.Get();
        if (c != nullptr && c->owner_ == &object) {
            r->stopped = true;
        }
    }
    // Frames of a dying object's routines go before the object does.
    if (gResumeDepth == 0) {
        std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    }
}

void Engine::AddInvoke(Component& owner, Component::Method method, float delay, float rate) {
    if (method == nullptr) {
        Log::Warning(Str("Invoke: '", owner.gameObject().name(),
                         "' is not the component the member function belongs to"));
        return;
    }
    invokes_.push_back({Ref<Component>(owner), method, time_.time + delay, rate});
}

void Engine::RunInvokes() {
    // Calls added by a method run here wait for the next frame. Cancelling only sets a flag, so
    // positions hold until the sweep at the end. Only the owner's destruction is checked: delayed
    // calls still run on a disabled component or an inactive object.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) {
            continue;
        }
        Component* owner = invokes_[i].owner.Get();
        if (owner == nullptr || owner->destroying_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time + kTimeEpsilon < invokes_[i].due) {
            continue;
        }
        // The next due time is counted from the last one, not from now, so late frames cause no
        // drift: due at 5 with rate 1 and run at 5.3, it is next due at 6. A single call is
        // cancelled before it runs, so its method may schedule itself again.
        if (invokes_[i].rate > 0) {
            invokes_[i].due += invokes_[i].rate;
        } else {
            invokes_[i].cancelled = true;
        }
        const Component::Method method = invokes_[i].method;  // the call may grow the list
        (owner->*method)();
    }
    std::erase_if(invokes_, [](const InvokeRecord& r) { return r.cancelled; });
}

void Engine::CancelInvokes(const Component& owner) {
    for (auto& inv : invokes_) {
        if (inv.owner.Get() == &owner) {
            inv.cancelled = true;
        }
    }
}

void Engine::CancelInvokes(const Component& owner, Component::Method method) {
    for (auto& inv : invokes_) {
        if (inv.owner.Get() == &owner && inv.method == method) {
            inv.cancelled = true;
        }
    }
}

bool Engine::IsInvoking(const Component& owner, Component::Method method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeRecord& inv) {
        return !inv.cancelled && inv.owner.Get() == &owner && inv.method == method;
    });
}

void Engine::Compact() {
    if (!needsCompact_) {
        return;
    }
    needsCompact_ = false;
    // Erasing keeps the creation order, so the searches still give the same answers. Numbers must
    // follow at once: with the middle of three slots gone, the third component moves from 2 to 1,
    // and the hook lists are rebuilt from the new positions.
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->behaviourIndex_ = i;
    }
    RebuildHookLists();
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->objectIndex_ = i;
    }
    for (auto& list : byType_) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->typeSlot_ = i;
        }
    }
}

void Engine::ForgetByType(Component& component) {
    const auto type = static_cast<std::size_t>(component.typeIndex_);
    // Leaves a null so that the typeSlot_ of the others stays right until Compact. The count falls
    // by one with each call, so this must run exactly once for a component, before it is freed.
    byType_[type][component.typeSlot_] = nullptr;
    --liveByType_[type];
}

// What FindObjectOfType looks at: a live component of an active object.
bool Engine::Findable(const Component* c) {
    // Being enabled is not asked for: a disabled component on an active object is found too.
    return c != nullptr && !c->destroying_ && !c->owner_->destroyPending_ &&
           c->owner_->activeInHierarchy_;
}

// The order of the scan over objects, then over each object's components.
bool Engine::Before(const Component& a, const Component& b) {
    if (a.owner_ != b.owner_) {
        return a.owner_->objectIndex_ < b.owner_->objectIndex_;
    }
    return a.behaviourIndex_ < b.behaviourIndex_;
}

const std::vector<std::size_t>& Engine::MatchingTypes(int wanted, ComponentTypes::Test test) const {
    const auto w = static_cast<std::size_t>(wanted);
    if (matches_.size() <= w) {
        matches_.resize(w + 1);
    }
    Matches& m = matches_[w];
    // A new entry has generation 0 and the engine starts at 1, so the first request for a class
    // always fills it.
    if (m.generation != typesGeneration_) {
        m.generation = typesGeneration_;
        m.types.clear();
        for (std::size_t type = 0; type < byType_.size(); ++type) {
            if (liveByType_[type] == 0) {
                continue;
            }
            const std::vector<Component*>& list = byType_[type];
            // One component stands for its whole class in the test. The count above is not 0, so a
            // non-null entry exists and the iterator can be dereferenced.
            const auto sample = std::find_if(list.begin(), list.end(),
                                             [](const Component* c) { return c != nullptr; });
            if (ComponentTypes::IsA(static_cast<int>(type), wanted, **sample, test)) {
                m.types.push_back(type);
            }
        }
    }
    return m.types;
}

Component* Engine::FindFirst(int wanted, ComponentTypes::Test test) const {
    Component* best = nullptr;
    for (const std::size_t type : MatchingTypes(wanted, test)) {
        for (Component* c : byType_[type]) {
            // Each class list is in creation order of its components, but the result goes by the
            // order of the objects and may lie in any matching list, so all of them are compared.
            if (Findable(c) && (best == nullptr || Before(*c, *best))) {
                best = c;
            }
        }
    }
    return best;
}

std::vector<Component*> Engine::FindAll(int wanted, ComponentTypes::Test test) const {
    std::vector<Component*> all;
    for (const std::size_t type : MatchingTypes(wanted, test)) {
        for (Component* c : byType_[type]) {
            if (Findable(c)) {
                all.push_back(c);
            }
        }
    }
    // The sort puts components of one object side by side, earliest first, which std::unique needs
    // as it compares neighbours only: A1, A2, B1 becomes A1, B1.
    std::sort(all.begin(), all.end(),
              [](const Component* a, const Component* b) { return Before(*a, *b); });
    // One for each object: its first, as GetComponent gives it.
    all.erase(
        std::unique(all.begin(), all.end(),
                    [](const Component* a, const Component* b) { return a->owner_ == b->owner_; }),
        all.end());
    return all;
}

// ---------------------------------------------------------------- free functions

GameObject& CreateObject(std::string name) {
    // Like the other free functions below, this needs a running engine: Current() logs an error
    // and aborts the program when there is none.
    return Engine::Current().CreateObject(std::move(name));
}
Ref<GameObject> Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    return Engine::Current().Instantiate(prefab, position, rotation, parent);
}
Ref<GameObject> Instantiate(std::string_view path, Vec3 position, Quat rotation,
                            Transform* parent) {
    return Engine::Current().Instantiate(path, position, rotation, parent);
}
void Destroy(GameObject& object, float delay) {
    Engine::Current().Destroy(object, delay);
}
void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
