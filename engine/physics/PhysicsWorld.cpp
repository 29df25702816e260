/*
 * Runs a Bullet world for the engine's bodies and colliders. A fixed step copies Transforms in,
 * steps Bullet once, writes body poses back, picks out new contact pairs and calls the game's
 * handlers last, when Bullet is no longer at work. Structural changes mostly leave dirty marks,
 * which Flush works off before a step or query in the order owners, shapes, compounds. Bodies and
 * colliders are listed as Refs and resolved at each use, since they may be gone. Queries run Flush
 * but not the Transform sync; SyncTransforms does that on request.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyState.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

using namespace physics_detail;

namespace {

// Broadphase groups: what kind of object sits on each side decides whether a pair is looked at.
enum Group : int {
    // Bullet's own filter groups take bits 0 to 5, so none of these values can be mistaken for one
    // of them. An object is added with exactly one of these bits, which is what lets MaskFor
    // switch on it.
    kDynamicSolid = 1 << 6,
    kKinematicSolid = 1 << 7,
    kStaticSolid = 1 << 8,
    kDynamicTrigger = 1 << 9,
    kKinematicTrigger = 1 << 10,
    kStaticTrigger = 1 << 11,
    kAllGroups = kDynamicSolid | kKinematicSolid | kStaticSolid | kDynamicTrigger |
                 kKinematicTrigger | kStaticTrigger,
};

// Solid pairs need a dynamic side; trigger pairs need anything but two static sides.
int MaskFor(int group) {
    // PairFilter asks both sides, so a pair left out of one mask is dropped whatever the other
    // mask says. A kinematic solid and a static trigger name each other and pair; two kinematic
    // solids do not. The default case serves both dynamic groups and the kinematic trigger, whose
    // limits come from the other side's mask.
    switch (group) {
        case kKinematicSolid:
            return kDynamicSolid | kDynamicTrigger | kKinematicTrigger | kStaticTrigger;
        case kStaticSolid:
            return kDynamicSolid | kDynamicTrigger | kKinematicTrigger;
        case kStaticTrigger:
            return kDynamicSolid | kKinematicSolid | kDynamicTrigger | kKinematicTrigger;
        default:
            return kAllGroups;
    }
}

// The group masks, plus: a body's own trigger objects never pair with it (they share a tag).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // Tags above 0 belong to bodies. A body with tag 4 and its own trigger with tag 4 do not
        // pair; tag 4 against a static object's 0, or against another body's 5, does. Two triggers
        // of one body are kept apart as well.
        const int tag = oa->getUserIndex3();
        return tag <= 0 || tag != ob->getUserIndex3();
    }
};

float Combine(float a, float b, MaterialCombine ma, MaterialCombine mb) {
    // The enum's order is the precedence, so reordering MaterialCombine changes behaviour. Average
    // against Multiply picks Multiply: 0.5 and 0.4 give 0.2, not 0.45.
    switch (std::max(ma, mb)) {
        case MaterialCombine::Average:
            return (a + b) * 0.5f;
        case MaterialCombine::Minimum:
            return std::min(a, b);
        case MaterialCombine::Multiply:
            return a * b;
        case MaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// Bullet multiplies the two materials by default; ours mix as each collider asks.
bool MixMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // For a compound, the wrapper holds the child that was hit and not the compound itself, so the
    // pointer stored by EnsureShape leads to the material of the exact collider.
    const auto* m0 =
        static_cast<const ColliderMaterial*>(w0->getCollisionShape()->getUserPointer());
    const auto* m1 =
        static_cast<const ColliderMaterial*>(w1->getCollisionShape()->getUserPointer());
    if (m0 != nullptr && m1 != nullptr) {
        cp.m_combinedFriction =
            Combine(m0->friction, m1->friction, m0->frictionCombine, m1->frictionCombine);
        cp.m_combinedRestitution =
            Combine(m0->bounciness, m1->bounciness, m0->bounceCombine, m1->bounceCombine);
    }
    return true;
}

// Material of a whole object, for the contacts Bullet makes without naming a shape (the
// predictive contacts of fast bodies). A compound body answers with its first collider's.
const ColliderMaterial* ObjectMaterial(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape != nullptr && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        shape = compound->getNumChildShapes() > 0 ? compound->getChildShape(0) : nullptr;
    }
    return shape != nullptr ? static_cast<const ColliderMaterial*>(shape->getUserPointer())
                            : nullptr;
}

// Bullet may pass a null side (an object that is not a rigid body); the known side then
// mixes with itself.
template <class Field, class Mode>
btScalar MixObjects(const btCollisionObject* a, const btCollisionObject* b, Field field,
                    Mode mode) {
    const ColliderMaterial* ma = a != nullptr ? ObjectMaterial(a) : nullptr;
    const ColliderMaterial* mb = b != nullptr ? ObjectMaterial(b) : nullptr;
    // After these two lines both pointers are set or both are null. With one side known, a
    // friction of 0.6 in Average mode mixes with itself and stays 0.6.
    ma = ma != nullptr ? ma : mb;
    mb = mb != nullptr ? mb : ma;
    if (ma == nullptr) {
        return 0;
    }
    return Combine(ma->*field, mb->*field, ma->*mode, mb->*mode);
}

btScalar MixObjectFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return MixObjects(a, b, &ColliderMaterial::friction, &ColliderMaterial::frictionCombine);
}

btScalar MixObjectBounce(const btCollisionObject* a, const btCollisionObject* b) {
    return MixObjects(a, b, &ColliderMaterial::bounciness, &ColliderMaterial::bounceCombine);
}

// The contact hooks are protected members of Component; naming them through a class derived
// from it is what lets the physics world call them. Never instantiated.
class HookAccess final : public Component {
public:
    static void CollisionEnter(Component& c, const Collision& info) {
        (c.*(&HookAccess::OnCollisionEnter))(info);
    }
    static void TriggerEnter(Component& c, const Collision& info) {
        (c.*(&HookAccess::OnTriggerEnter))(info);
    }
};

struct PairKey {
    std::uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        // Equal pairs hash alike only because MakeKey has already put the two halves in a fixed
        // order.
        return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + (k.b << 17)));
    }
};
std::uint64_t Pack(HandleId id) {
    // Index in the upper 32 bits, generation in the lower: index 3, generation 5 gives 3 * 2^32 +
    // 5 = 12884901893. A reused index with a new generation is therefore a different key.
    return (std::uint64_t{id.index} << 32) | id.generation;
}
PairKey MakeKey(HandleId x, HandleId y) {
    const std::uint64_t a = Pack(x);
    const std::uint64_t b = Pack(y);
    // The smaller value goes first, so it does not matter which collider Bullet lists as body 0.
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

const btCollisionShape* LeafShape(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    // A body with one centred collider holds that leaf directly; the child index means nothing
    // then and is ignored.
    if (shape == nullptr || !shape->isCompound()) {
        return shape;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    return childIndex >= 0 && childIndex < compound->getNumChildShapes()
               ? compound->getChildShape(childIndex)
               : nullptr;
}

Collider* ResolveCollider(HandleId id) {
    // Index 0 counts as no handle. The cast gives null when the handle names an object that is not
    // a Collider.
    return id.index == 0 ? nullptr : dynamic_cast<Collider*>(HandleTable::Resolve(id));
}

btTransform ColliderWorldPose(const Collider& collider, Vec3 center) {
    // The scale moves the centre here but is not part of the pose, because the leaf shape is
    // already built at that scale.
    const Transform& t = collider.transform();
    return MakePose(t.TransformPoint(center), t.rotation());
}

// A trigger pair starts when its closest point is this deep; once touching, a pair stays so
// while Bullet keeps any point for it, so resting contacts do not flicker.
constexpr btScalar kTouchSlop = 0.005f;
// A pair last seen in step 10 is kept through steps 11 and 12 and dropped in step 13; touching
// after that is reported as new.
constexpr std::uint64_t kGraceSteps = 2;
// Cuts an infinite maxDistance down to a finite one: the end point and the hit distance are both
// worked out from the length.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

// ==================================================================== state

struct PhysicsWorld::Impl {
    PairFilter filter;  // before the world: it must outlive it
    // The order of these members matters: each is built after the ones it takes a pointer to, and
    // the world, declared last, is destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vec3 gravity{0, -9.81f, 0};
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    bool structureDirty = false;  // something waits for Flush
    bool ownersDirty = false;     // colliders may belong to another body now
    // Counts up and is not reset, so a body that is enabled again gets a new tag. It starts at 1
    // because PairFilter reads 0 and below as "no body".
    int nextTag = 1;
    // FixedStep refuses a dt of 0, so the first real step always counts as a change and sets every
    // body's damping.
    float lastDt = 0;
    std::uint64_t steps = 0;

    struct Touch {
        // Lets CollectContacts tell further points of a pair that began in this step from a pair
        // that was already touching.
        std::uint64_t firstStep = 0;
        std::uint64_t lastStep = 0;
    };
    std::unordered_map<PairKey, Touch, PairKeyHash> touching;  // collider pairs in contact
    struct Started {
        PairKey key;
        // Kept in the manifold's order, unlike the sorted key, because the normal is tied to
        // collider0.
        HandleId collider0, collider1;
        bool trigger = false;
        btScalar distance = 0;
        Vec3 point;
        Vec3 normalOn0;  // pointing at collider0
    };
    std::vector<Started> started;
    std::vector<Collider*> scratch;  // this call's colliders, inside SyncIn only

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Contacts that close more slowly than this do not bounce at all: at 2, a ball arriving at
        // 1.5 stays down whatever its bounciness.
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        // A fast ball meets a post through a predictive contact first; without this it would
        // stop dead there instead of bouncing.
        world.setApplySpeculativeContactRestitution(true);
        // Bounding boxes are refreshed where things move; sleeping and static ones stay put.
        world.setForceUpdateAllAabbs(false);
        // These three are Bullet globals, shared by every Bullet world in the process; each new
        // Impl sets them to the same functions.
        gContactAddedCallback = &MixMaterials;
        gCalculateCombinedFrictionCallback = &MixObjectFriction;
        gCalculateCombinedRestitutionCallback = &MixObjectBounce;
    }

    // --- membership
    static RigidbodyState& S(Rigidbody& b) { return *b.state_; }
    static ColliderState& S(Collider& c) { return *c.state_; }

    // Bullet fixes group and mask when the body is added. A switch between kinematic and dynamic
    // therefore has to take the body out and call this again, as BodyTypeChanged does.
    void InsertBody(RigidbodyState& bs) {
        const int group = bs.isKinematic ? kKinematicSolid : kDynamicSolid;
        world.addRigidBody(bs.body.get(), group, MaskFor(group));
    }

    // Places the body at its Transform with no motion implied.
    void PlaceBody(Rigidbody& rb) {
        RigidbodyState& bs = S(rb);
        const Transform& t = rb.transform();
        const btTransform pose = bs.BodyPoseFor(t.position(), t.rotation());
        bs.body->setWorldTransform(pose);
        // Bullet works out a kinematic body's velocity from the gap between its interpolation pose
        // and its world pose. Setting both closes the gap, so a jump does not turn into a huge
        // speed that throws other bodies.
        bs.body->setInterpolationWorldTransform(pose);
        // Marks the present Transform as seen, so the next SyncIn does not take this placement for
        // a fresh move.
        bs.stamp = ChainStamp(t);
        // AddBody places the body before inserting it; it has no broadphase entry to refresh at
        // that point.
        if (bs.body->getBroadphaseHandle() != nullptr) {
            world.updateSingleAabb(bs.body.get());
        }
    }

    void ForgetPairsOf(HandleId id) {
        // With its pairs gone, a collider that leaves and comes back while still touching
        // something is reported as a new contact.
        const std::uint64_t key = Pack(id);
        std::erase_if(touching,
                      [key](const auto& t) { return t.first.a == key || t.first.b == key; });
    }

    struct Placement {
        ColliderState::Role role = ColliderState::Role::Static;
        Rigidbody* body = nullptr;
    };
    Placement DesiredPlacement(Collider& c, PhysicsWorld* self) {
        // The search starts at the collider's own object and ends at the first Rigidbody. If that
        // one is not in this world the collider is suspended rather than handed to a body further
        // up. With no Rigidbody at all, the default Placement makes it static.
        for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
            if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
                return {S(*rb).world == self ? ColliderState::Role::Attached
                                             : ColliderState::Role::Suspended,
                        rb};
            }
        }
        return {};
    }

    void InsertObject(ColliderState& st, int group, int tag) {
        st.group = group;
        // The broadphase may look for overlaps as soon as the object is added, and PairFilter
        // reads the tag then, so the tag has to be in place first.
        st.object->setUserIndex3(tag);
        // Static objects go in asleep, as Bullet likes them; triggers riding on a body never
        // sleep, so they keep following it.
        world.addRigidBody(st.object.get(), group, MaskFor(group));
        if (!st.object->isStaticObject()) {
            st.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        st.objectInWorld = true;
    }
    void RemoveObject(ColliderState& st) {
        if (st.objectInWorld) {
            world.removeCollisionObject(st.object.get());
            st.objectInWorld = false;
        }
    }

    // The body stops referring to this collider's shape (as a compound child or as its own
    // shape); it gets rebuilt before the next step or query.
    void Unreference(ColliderState& st) {
        // Covers triggers, static colliders and solids not yet built into a compound: no body
        // refers to their shape.
        if (!st.inCompound) {
            return;
        }
        st.inCompound = false;
        Rigidbody* rb = st.body.Get();
        if (rb == nullptr) {
            return;
        }
        RigidbodyState& bs = S(*rb);
        // This is the single-collider case, where the body uses the leaf directly. It is switched
        // to its compound, and its cached pairs are cleaned because their collision algorithms
        // were made for the leaf.
        if (bs.body->getCollisionShape() == st.shape.get()) {
            bs.body->setCollisionShape(bs.compound.get());
            if (btBroadphaseProxy* proxy = bs.body->getBroadphaseHandle()) {
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            }
        } else {
            bs.compound->removeChildShape(st.shape.get());
        }
        // Only marked here; the mass centre, inertia and choice of shape are worked out again by
        // RebuildCompound in the next Flush.
        bs.compoundDirty = true;
        structureDirty = true;
    }

    void EnsureShape(Collider& c) {
        ColliderState& st = S(c);
        // Makes the call cheap when nothing changed, so Attach, Flush and RebuildCompound can all
        // ask for the shape without checking first.
        if (!st.shapeDirty && st.shape) {
            return;
        }
        const Vec3 scale = LossyScale(c.transform());
        auto shape = ShapeBuilder::Build(st.geometry, scale);
        // The material sits in the same heap-allocated state as the shape, so its address holds
        // for as long as the shape does, and later material changes are seen without a rebuild.
        shape->setUserPointer(&st.material);
        StoreHandle(*shape, c.Handle());
        // Nothing may keep pointing at the old shape once it goes.
        Unreference(st);
        // Has to be read before RemoveObject, which clears the flag.
        const bool wasInWorld = st.objectInWorld;
        RemoveObject(st);
        st.shape = std::move(shape);
        st.shapeScale = scale;
        st.shapeDirty = false;
        if (st.object) {
            st.object->setCollisionShape(st.shape.get());
            if (wasInWorld) {
                // Only the shape is new; the object goes back with the group and tag it had, the
                // tag being read from the object itself.
                InsertObject(st, st.group, st.object->getUserIndex3());
            }
        }
    }

    // Takes the collider out of Bullet altogether.
    void Detach(Collider& c) {
        ColliderState& st = S(c);
        RemoveObject(st);
        Unreference(st);
        if (Rigidbody* rb = st.body.Get()) {
            RigidbodyState& bs = S(*rb);
            // A trigger is not in this list, so for it the erase does nothing.
            std::erase(bs.solids, Ref<Collider>(c));
            bs.compoundDirty = true;
            structureDirty = true;
        }
        // Role None differs from anything DesiredPlacement returns, so a collider that is still
        // registered is attached again by the next ResolveOwners. RemoveBody overwrites the role
        // with Suspended right after the call.
        st.role = ColliderState::Role::None;
        st.body.Reset();
        ForgetPairsOf(c.Handle());
    }

    void Attach(Collider& c, Placement placement) {
        ColliderState& st = S(c);
        st.role = placement.role;
        st.body = Ref<Rigidbody>(placement.body);
        // A value no real chain is expected to reach, so the next SyncIn looks at this collider
        // whatever its Transform's stamp is.
        st.stamp = ~std::uint64_t{0};
        st.poseDirty = true;
        // A suspended collider only remembers its owner. It gets no shape or object here;
        // EnsureShape runs when it is attached to the body again.
        if (placement.role == ColliderState::Role::Suspended) {
            return;
        }
        EnsureShape(c);
        if (placement.role == ColliderState::Role::Attached && !st.isTrigger) {
            RigidbodyState& bs = S(*placement.body);
            // Nothing reaches Bullet yet. The body's compound takes the shape in when
            // RebuildCompound runs later in the same Flush.
            bs.solids.emplace_back(c);
            bs.compoundDirty = true;
            return;
        }
        // Static colliders and every trigger are objects of their own.
        if (!st.object) {
            // A massless rigid body rather than a bare collision object: Bullet's solver and its
            // fast-body contacts only read materials and velocities off rigid bodies.
            st.object = std::make_unique<btRigidBody>(0.0f, nullptr, st.shape.get());
            // Detach leaves the object in place for reuse, so the handle needs storing only when
            // the object is made.
            StoreHandle(*st.object, c.Handle());
        }
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (st.isTrigger) {
            // Bullet still finds contacts for such an object but applies no push. CollectContacts
            // and the query callbacks use the same flag to tell triggers from solids.
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        int group = 0;
        int tag = 0;
        if (placement.role == ColliderState::Role::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            group = st.isTrigger ? kStaticTrigger : kStaticSolid;
        } else {
            // A trigger riding on a body: moved by us every step.
            const RigidbodyState& bs = S(*placement.body);
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            group = bs.isKinematic ? kKinematicTrigger : kDynamicTrigger;
            tag = bs.tag;
        }
        // Flags must be set before InsertObject: addRigidBody looks at the static flag to decide
        // whether the body goes on its list of moving bodies, and InsertObject asks it again for
        // the sleeping state.
        st.object->setCollisionFlags(flags);
        const btTransform pose = ColliderWorldPose(c, st.center);
        st.object->setWorldTransform(pose);
        st.object->setInterpolationWorldTransform(pose);
        InsertObject(st, group, tag);
    }

    void ResolveOwners(PhysicsWorld* self) {
        // Detach and Attach change the bodies' lists of solids but not this list, so the loop may
        // call them.
        for (const Ref<Collider>& ref : colliders) {
            Collider* c = ref.Get();
            if (c == nullptr) {
                continue;
            }
            ColliderState& st = S(*c);
            const Placement want = DesiredPlacement(*c, self);
            // The mark forces a rejoin when the owner is the same but the trigger flag changed,
            // since a solid and a trigger are held in different ways.
            if (!st.roleDirty && want.role == st.role && st.body == want.body) {
                continue;
            }
            st.roleDirty = false;
            // Detach comes first: it still needs the old owner to take the shape out of that body,
            // and Attach overwrites it.
            Detach(*c);
            Attach(*c, want);
        }
    }

    // Rebuilds a body's compound from its solid colliders, with mass properties to match.
    void RebuildCompound(Rigidbody& rb) {
        RigidbodyState& bs = S(rb);
        bs.compoundDirty = false;
        // Read before the centre of mass changes below. At the end the same object pose is turned
        // back into a body pose with the new centre.
        const Vec3 objectPosition = bs.ObjectPosition();
        const Quat objectRotation = bs.ObjectRotation();

        btCompoundShape& compound = *bs.compound;
        bs.body->setCollisionShape(&compound);  // while the leaves may be rebuilt
        for (const Ref<Collider>& ref : bs.solids) {
            if (Collider* c = ref.Get()) {
                // Cleared before any EnsureShape call, so that Unreference returns at once and
                // does not work on the compound being rebuilt here.
                S(*c).inCompound = false;
            }
        }
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        const Transform& bt = rb.transform();
        bs.scale = LossyScale(bt);
        // The body's frame is position and rotation only. Scale still reaches the children,
        // through their world positions and their scaled shapes.
        const btTransform bodyFrameInverse = MakePose(bt.position(), bt.rotation()).inverse();

        struct Piece {
            Collider* collider;
            btTransform local;
            btScalar volume;
        };
        std::vector<Piece> pieces;
        btScalar totalVolume = 0;
        btVector3 weighted(0, 0, 0);
        // Dead entries go first; the loop below uses each Get() without a null check.
        std::erase_if(bs.solids, [](const Ref<Collider>& r) { return !r; });
        for (const Ref<Collider>& ref : bs.solids) {
            Collider* c = ref.Get();
            ColliderState& st = S(*c);
            EnsureShape(*c);
            const btTransform local = bodyFrameInverse * ColliderWorldPose(*c, st.center);
            // Volume stands in for mass, as if all colliders had one density. The floor keeps
            // totalVolume above zero, so the divisions below are defined.
            const btScalar volume = std::max(ShapeBuilder::Volume(*st.shape), btScalar(1e-9f));
            pieces.push_back({c, local, volume});
            totalVolume += volume;
            weighted += local.getOrigin() * volume;
        }
        if (!bs.centerOfMassSet) {
            // Volumes 3 and 1 at x = 0 and x = 4 give (0 * 3 + 4 * 1) / 4 = 1. A centre set by the
            // game is left alone, and without colliders the centre is the object's origin.
            bs.centerOfMass = pieces.empty() ? Vec3{} : ToVec3(weighted / totalVolume);
        }
        const btVector3 com = ToBt(bs.centerOfMass);

        // Inertia per kilogram about the centre of mass: each piece's own, turned into the body
        // frame, plus the parallel-axis term; Bullet keeps the diagonal.
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        btScalar ccd = 0;
        for (const Piece& p : pieces) {
            ColliderState& st = S(*p.collider);
            btTransform child = p.local;
            // Bullet takes the body's origin as its centre of mass, so each child is shifted back
            // by it. In the example above the children end up at x = -1 and x = 3.
            child.setOrigin(p.local.getOrigin() - com);
            compound.addChildShape(child, st.shape.get());
            st.localPose = child;
            st.inCompound = true;

            const btScalar share = p.volume / totalVolume;
            btVector3 own;
            // The shares add up to 1, so the sum is the inertia of one kilogram and the mass can
            // change later without a rebuild.
            st.shape->calculateLocalInertia(share, own);
            const btMatrix3x3& r = child.getBasis();
            // R * diag(own) * R^T: the piece's own inertia turned from its axes into the body's.
            inertia += r.scaled(own) * r.transpose();
            const btVector3 d = child.getOrigin();
            const btScalar d2 = d.length2();
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    // In the example the shares are 0.75 and 0.25, so this term adds 0.75 * 1 +
                    // 0.25 * 9 = 3 about Y and about Z, and nothing about X, the line the pieces
                    // lie on.
                    inertia[i][j] += share * ((i == j ? d2 : 0) - d[i] * d[j]);
                }
            }
            const btScalar inner = ShapeBuilder::InnerRadius(*st.shape);
            ccd = ccd == 0 ? inner : std::min(ccd, inner);
        }
        compound.recalculateLocalAabb();
        // One collider centred on the body: the body takes its shape directly. Cheaper, steadier
        // contacts, and Bullet sweeps only such convex bodies against tunnelling.
        btCollisionShape* shape = &compound;
        // With a computed centre of mass a single collider always has offset zero, so only a
        // rotation against the body keeps it in the compound. With a centre set by the game, the
        // offset counts too.
        if (pieces.size() == 1 &&
            NearlyEqual(S(*pieces[0].collider).localPose, btTransform::getIdentity())) {
            shape = S(*pieces[0].collider).shape.get();
        } else {
            // Only the directly used leaf is swept; a radius of 0 is passed on for compounds.
            ccd = 0;
        }
        bs.body->setCollisionShape(shape);
        constexpr btScalar kMinInertia = 1e-6f;
        bs.inertiaPerKg = pieces.empty() ? btVector3(0.1f, 0.1f, 0.1f)
                                         : btVector3(std::max(inertia[0][0], kMinInertia),
                                                     std::max(inertia[1][1], kMinInertia),
                                                     std::max(inertia[2][2], kMinInertia));
        bs.ccdRadius = ccd;
        bs.ApplyMass();
        bs.ApplyGravity(gravity);
        bs.ApplyCcd();

        // The object stays where it was; the body now sits at the new centre of mass.
        const btTransform pose = bs.BodyPoseFor(objectPosition, objectRotation);
        // Both poses are set, because the shift to a new centre of mass is bookkeeping and must
        // not read as motion.
        bs.body->setWorldTransform(pose);
        bs.body->setInterpolationWorldTransform(pose);
        if (btBroadphaseProxy* proxy = bs.body->getBroadphaseHandle()) {
            // Cached pair algorithms were sized for the old children.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            world.updateSingleAabb(bs.body.get());
        }
        if (!bs.isKinematic) {
            bs.body->activate(true);
        }
    }

    void Flush(PhysicsWorld* self) {
        if (!structureDirty) {
            return;
        }
        // Cleared before the work, since Detach and Unreference may set it again below. What they
        // mark is handled later in this same pass, so the next Flush then merely finds nothing to
        // do.
        structureDirty = false;
        if (ownersDirty) {
            ownersDirty = false;
            // Owners come first: attaching fills the bodies' lists of solids and marks their
            // compounds, which the last loop then rebuilds.
            ResolveOwners(self);
        }
        for (const Ref<Collider>& ref : colliders) {
            if (Collider* c = ref.Get()) {
                ColliderState& st = S(*c);
                // A suspended collider keeps its mark until it is attached again, because nothing
                // uses its shape before that.
                if (st.shapeDirty && st.role != ColliderState::Role::None &&
                    st.role != ColliderState::Role::Suspended) {
                    EnsureShape(*c);
                }
            }
        }
        for (const Ref<Rigidbody>& ref : bodies) {
            // Runs last, so one rebuild per body takes in all the owner and shape changes made
            // above.
            if (Rigidbody* rb = ref.Get(); rb != nullptr && S(*rb).compoundDirty) {
                RebuildCompound(*rb);
            }
        }
    }

    // A step refreshes the boxes of everything awake; asleep, static, or between steps (for a
    // query) it is up to us.
    void RefreshAabb(btCollisionObject& object, bool stepping) {
        if (!stepping || !object.isActive()) {
            world.updateSingleAabb(&object);
        }
    }

    // Wakes dynamic bodies near an object that was moved by hand, so they notice it.
    void WakeBodiesAround(const btCollisionObject& object) {
        btVector3 lo, hi;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
        for (const Ref<Rigidbody>& ref : bodies) {
            Rigidbody* rb = ref.Get();
            // A kinematic body is not moved by contacts, so waking it would change nothing.
            if (rb == nullptr || S(*rb).isKinematic) {
                continue;
            }
            btVector3 blo, bhi;
            S(*rb).body->getAabb(blo, bhi);
            if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) {
                S(*rb).body->activate(true);
            }
        }
    }

    // --- the step
    void SyncIn(PhysicsWorld* self, bool stepping);
    void WriteBack();
    void CollectContacts();
    void Deliver(PhysicsWorld* self);
    bool Live(const Ref<Collider>& ref, PhysicsWorld* self) const;
    Vec3 VelocityOf(Collider& c) const;
};

// ==================================================================== step

void PhysicsWorld::Impl::SyncIn(PhysicsWorld* self, bool stepping) {
    // No game code runs in here, so the colliders can be looked up once.
    scratch.clear();
    for (const Ref<Collider>& ref : colliders) {
        if (Collider* c = ref.Get()) {
            scratch.push_back(c);
        }
    }
    // 1. Colliders whose Transform chain changed: re-parented, rescaled or moved.
    for (Collider* c : scratch) {
        ColliderState& st = S(*c);
        const std::uint64_t stamp = ChainStamp(c->transform());
        // The stamp catches changes anywhere in the chain. The mark is for changes without a
        // Transform move, such as SetCenter or a new owner.
        if (stamp == st.stamp && !st.poseDirty) {
            continue;
        }
        st.stamp = stamp;
        st.poseDirty = true;
        // On its body's own object a collider cannot change hands by moving; anywhere else a
        // re-parent might have taken it under another body or out from under this one.
        const Rigidbody* owner = st.body.Get();
        const bool onOwner = st.role == ColliderState::Role::Attached && owner != nullptr &&
                             &owner->gameObject() == &c->gameObject();
        if (!onOwner) {
            const Placement want = DesiredPlacement(*c, self);
            if (want.role != st.role || st.body != want.body) {
                // Both marks are needed: Flush returns at once without structureDirty and skips
                // ResolveOwners without ownersDirty.
                ownersDirty = structureDirty = true;
            }
        }
        // Scale is compared by value, so a plain move or turn does not rebuild the shape. Without
        // a shape there is nothing to compare; Attach will build one.
        if (st.shape && LossyScale(c->transform()) != st.shapeScale) {
            st.shapeDirty = true;
            structureDirty = true;
        }
    }
    // Owners, shapes and compounds are settled before any pose is set, so the poses below are
    // worked out against the final shapes and centres of mass.
    Flush(self);

    // 2. Bodies moved by game code (or by MovePosition) go where they were put.
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* rb = ref.Get();
        if (rb == nullptr) {
            continue;
        }
        RigidbodyState& bs = S(*rb);
        const Transform& t = rb->transform();
        const std::uint64_t stamp = ChainStamp(t);
        // WriteBack stores the stamp after its own writes, so a difference here means something
        // other than the last step changed the chain.
        const bool moved = stamp != bs.stamp;
        // A body's scale also moves the offsets of its children, so the whole compound is made
        // again.
        if (moved && LossyScale(t) != bs.scale) {
            RebuildCompound(*rb);
        }
        // Targets wait for a real step. A sync for queries leaves them pending, and WriteBack
        // clears them afterwards.
        const bool moveTarget = stepping && (bs.hasMovePosition || bs.hasMoveRotation);
        if (!moved && !moveTarget) {
            continue;
        }
        // Starting from the Transform or from the body, each target then replaces its own half
        // only: MovePosition alone keeps the rotation chosen here.
        Vec3 position = moved ? t.position() : bs.ObjectPosition();
        Quat rotation = moved ? t.rotation() : bs.ObjectRotation();
        if (moveTarget) {
            position = bs.hasMovePosition ? bs.movePosition : position;
            rotation = bs.hasMoveRotation ? bs.moveRotation : rotation;
        }
        const btTransform pose = bs.BodyPoseFor(position, rotation);
        // For a kinematic body the interpolation pose is left where it was. Bullet takes the
        // difference as velocity, so a move of 0.1 in a step of 0.02 pushes others as a body at
        // speed 5 would.
        bs.body->setWorldTransform(pose);
        if (!bs.isKinematic) {
            // A teleport: no motion implied, velocity kept.
            bs.body->setInterpolationWorldTransform(pose);
            bs.body->activate(true);
        }
        bs.stamp = stamp;
        RefreshAabb(*bs.body, stepping);
    }

    // 3. Shapes that follow their own Transform.
    for (Collider* c : scratch) {
        if (!S(*c).poseDirty) {
            continue;
        }
        ColliderState& st = S(*c);
        st.poseDirty = false;
        if (st.objectInWorld) {
            const btTransform pose = ColliderWorldPose(*c, st.center);
            // A changed stamp does not prove a changed pose. Stopping here spares the box refresh
            // and keeps sleeping bodies near a static collider from being woken for nothing.
            if (!NearlyEqual(pose, st.object->getWorldTransform())) {
                st.object->setWorldTransform(pose);
                RefreshAabb(*st.object, stepping);
                if (st.role == ColliderState::Role::Static) {
                    WakeBodiesAround(*st.object);
                }
            }
        } else if (st.inCompound) {
            Rigidbody* rb = st.body.Get();
            if (rb == nullptr || &rb->gameObject() == &c->gameObject()) {
                continue;  // on the body's own object the shape cannot move against it
            }
            RigidbodyState& bs = S(*rb);
            const Transform& bt = rb->transform();
            btTransform local =
                MakePose(bt.position(), bt.rotation()).inverse() * ColliderWorldPose(*c, st.center);
            // The same shift by the centre of mass as in RebuildCompound; without it the pose
            // could not be compared with localPose.
            local.setOrigin(local.getOrigin() - ToBt(bs.centerOfMass));
            // When a body moves, the chains of the colliders below it change as well, but their
            // poses relative to it do not. Those colliders stop here, and the body is not kept
            // awake by its own motion.
            if (NearlyEqual(local, st.localPose)) {
                continue;
            }
            if (bs.body->getCollisionShape() != bs.compound.get()) {
                RebuildCompound(*rb);  // no longer centred: the body needs its compound
                continue;
            }
            st.localPose = local;
            for (int i = 0; i < bs.compound->getNumChildShapes(); ++i) {
                if (bs.compound->getChildShape(i) == st.shape.get()) {
                    // Moves the one child and refreshes the compound's box. Centre of mass and
                    // inertia stay as the last rebuild left them.
                    bs.compound->updateChildTransform(i, local, true);
                    break;
                }
            }
            if (!bs.isKinematic) {
                bs.body->activate(true);
            }
            RefreshAabb(*bs.body, stepping);
        }
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* rb = ref.Get();
        if (rb == nullptr) {
            continue;
        }
        RigidbodyState& bs = S(*rb);
        const bool moveTarget = bs.hasMovePosition || bs.hasMoveRotation;
        // Cleared only after moveTarget has noted them, so that a target lasts for one step.
        bs.hasMovePosition = bs.hasMoveRotation = false;
        // A body that fell asleep in this step still writes the last bit of its motion.
        if (bs.isKinematic ? !moveTarget : !(bs.activeBeforeStep || bs.body->isActive())) {
            // A kinematic body gets its pose from its Transform, so there is something to write
            // only if a move target placed it. A dynamic one that slept through the whole step has
            // not moved.
            continue;
        }
        if (!bs.isKinematic) {
            const btVector3 w = bs.body->getAngularVelocity();
            const btScalar len = w.length();
            if (len > bs.maxAngularVelocity) {
                // Scales the vector and keeps its axis: a speed of 14 with a limit of 7 is
                // multiplied by 0.5.
                bs.body->setAngularVelocity(w * (bs.maxAngularVelocity / len));
            }
        }
        rb->transform().SetPositionAndRotation(bs.ObjectPosition(), bs.ObjectRotation());
    }
    // Only after every write: a parent's write moves its children's chains too.
    for (const Ref<Rigidbody>& ref : bodies) {
        if (Rigidbody* rb = ref.Get()) {
            // Marks this step's own writes as seen; otherwise the next SyncIn would treat every
            // moving body as teleported by the game.
            S(*rb).stamp = ChainStamp(rb->transform());
        }
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    started.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // A manifold without points means the bounding boxes overlap but no contact was found.
        if (points == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const btCollisionShape* s0 = LeafShape(o0, p.m_index0);
            const btCollisionShape* s1 = LeafShape(o1, p.m_index1);
            // A point on a compound that names none of its children cannot be traced to a
            // collider, so it is passed over.
            if (s0 == nullptr || s1 == nullptr) {
                continue;
            }
            const HandleId h0 = LoadHandle(*s0);
            const HandleId h1 = LoadHandle(*s1);
            if (h0.index == 0 || h1.index == 0 || h0 == h1) {
                continue;
            }
            const PairKey key = MakeKey(h0, h1);
            auto it = touching.find(key);
            if (it != touching.end()) {
                // Renewed by any point, even one too shallow to start a trigger pair; this is what
                // keeps a pair from ending while Bullet still holds a point.
                it->second.lastStep = steps;
                // Steps were counted up before this call. A pair that began in step 12 therefore
                // comes through again for its other points in step 12, but not in step 13.
                if (it->second.firstStep != steps) {
                    continue;  // touching since an earlier step
                }
            }
            const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            // Solid pairs count from the first point Bullet keeps for them, including the
            // predictive ones of fast bodies: the solver acts on those in this very step.
            // Triggers wait for a real overlap.
            if (it == touching.end() && trigger && p.getDistance() > kTouchSlop) {
                continue;
            }
            const bool first = it == touching.end();
            if (first) {
                // The iterator still holds end() after this, so "first" was taken beforehand and
                // is what the rest of the loop body uses.
                touching.emplace(key, Touch{steps, steps});
            }
            btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            if (p.m_localPointA.isZero() && p.getDistance() > kTouchSlop) {
                // A predictive point of a fast body: B is where the body's centre will meet
                // the surface, one swept radius out from it.
                point =
                    p.getPositionWorldOnB() - p.m_normalWorldOnB * o0->getCcdSweptSphereRadius();
            }
            const Started start{
                key, h0, h1, trigger, p.getDistance(), ToVec3(point), ToVec3(p.m_normalWorldOnB)};
            if (first) {
                started.push_back(start);
                continue;
            }
            // Several points for a new pair: report the deepest.
            for (Started& s : started) {
                // Overlap is a negative distance, so smaller means deeper: -0.01 replaces 0.002.
                // The whole record is replaced, which keeps point, normal and collider order from
                // one and the same contact.
                if (s.key == key && start.distance < s.distance) {
                    s = start;
                }
            }
        }
    }
    // A pair ends once Bullet has had no point for it for a few steps in a row: bodies made
    // of several shapes lose their points for a step now and then while resting or sliding.
    std::erase_if(touching,
                  [this](const auto& t) { return t.second.lastStep + kGraceSteps < steps; });
}

bool PhysicsWorld::Impl::Live(const Ref<Collider>& ref, PhysicsWorld* self) const {
    Collider* c = ref.Get();
    // Being registered is not enough: the object may already be waiting for destruction, or may
    // have been switched off by a handler earlier in this delivery.
    return c != nullptr && S(*c).world == self && c->isActiveAndEnabled() &&
           !c->gameObject().destroyPending();
}

Vec3 PhysicsWorld::Impl::VelocityOf(Collider& c) const {
    const ColliderState& st = S(c);
    // Static colliders have no body and so count as standing still.
    Rigidbody* rb = st.role == ColliderState::Role::Attached ? st.body.Get() : nullptr;
    if (rb == nullptr) {
        return {};
    }
    // By now the solver has changed a dynamic body's velocity. FixedStep saved the one from
    // before, so a handler can tell how hard the hit was.
    const RigidbodyState& bs = S(*rb);
    // Dynamic bodies: the velocity they arrived with; kinematic ones: the step's motion.
    return ToVec3(bs.isKinematic ? bs.body->getLinearVelocity() : bs.preStepVelocity);
}

void PhysicsWorld::Impl::Deliver(PhysicsWorld* self) {
    // Handlers may add colliders, query or push; they never step, so this list stays ours.
    const std::vector<Started> list = std::move(started);
    started.clear();
    for (const Started& s : list) {
        // Resolved only now, because a handler for an earlier entry may have destroyed one of
        // them.
        const Ref<Collider> sides[2] = {Ref<Collider>(ResolveCollider(s.collider0)),
                                        Ref<Collider>(ResolveCollider(s.collider1))};
        if (!Live(sides[0], self) || !Live(sides[1], self)) {
            continue;
        }
        // Taken for both sides before any handler runs, so both handlers get velocities from the
        // same moment even if the first one changes something.
        const Vec3 velocity[2] = {VelocityOf(*sides[0].Get()), VelocityOf(*sides[1].Get())};
        for (int me = 0; me < 2; ++me) {
            const int other = 1 - me;
            // Checked again for the second side, as the first side's handlers have run by then.
            if (!Live(sides[me], self)) {
                continue;
            }
            Collider* mine = sides[me].Get();
            Collider* theirs = sides[other].Get();
            // The other collider only has to exist. If a handler of the first side merely disabled
            // it, this side still gets its call.
            if (theirs == nullptr) {
                break;
            }
            Collision info;
            info.gameObject = theirs->gameObjectRef();
            info.collider = Ref<Component>(theirs);
            info.tag = theirs->gameObject().tag();
            info.layer = theirs->gameObject().layer();
            info.point = s.trigger ? theirs->transform().position() : s.point;
            // The stored normal points at collider0 and is flipped for the other side, so each
            // receiver sees it pointing at itself. Triggers have no meaningful surface: they get a
            // zero normal and the other object's position as the point.
            info.normal = s.trigger ? Vec3{} : (me == 0 ? s.normalOn0 : -s.normalOn0);
            // The other side as seen from this one: falling at (0, -5, 0) onto a static floor
            // gives (0, 5, 0).
            info.relativeVelocity = velocity[other] - velocity[me];

            // The collider's object, then its body's object when that is another one.
            Ref<GameObject> receivers[2] = {mine->gameObjectRef(), {}};
            // The owner's object hears of contacts on colliders below it. When body and collider
            // share an object the second slot stays empty, so no component is called twice.
            if (Rigidbody* rb = S(*mine).body.Get();
                rb != nullptr && &rb->gameObject() != &mine->gameObject()) {
                receivers[1] = rb->gameObjectRef();
            }
            for (const Ref<GameObject>& receiver : receivers) {
                GameObject* object = receiver.Get();
                if (object == nullptr) {
                    continue;
                }
                // A list of Refs taken beforehand, because a handler may add or remove components
                // and the object's own list may change under the loop.
                std::vector<Ref<Component>> components;
                components.reserve(object->components().size());
                for (std::size_t i = 1; i < object->components().size(); ++i) {
                    components.emplace_back(object->components()[i].get());
                }
                for (const Ref<Component>& ref : components) {
                    // Looked up again before every call: the handler just run may have destroyed
                    // the receiver, switched it off or removed the collider.
                    object = receiver.Get();
                    if (!Live(sides[me], self) || object == nullptr || object->destroyPending() ||
                        !object->activeInHierarchy()) {
                        break;
                    }
                    if (Component* c = ref.Get(); c != nullptr && !c->IsDestroying()) {
                        if (s.trigger) {
                            HookAccess::TriggerEnter(*c, info);
                        } else {
                            HookAccess::CollisionEnter(*c, info);
                        }
                    }
                }
            }
        }
    }
}

// ==================================================================== public

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component left before the systems go; whatever is left is let go here so
    // no Bullet object outlives the world it is in.
    const std::vector<Ref<Rigidbody>> bodies = impl_->bodies;
    // The loops run over copies, as RemoveBody and RemoveCollider erase from the lists in Impl.
    // Bodies go first and leave their colliders suspended, so the second loop finds no collider
    // still built into a compound.
    for (const Ref<Rigidbody>& ref : bodies) {
        if (Rigidbody* rb = ref.Get()) {
            RemoveBody(*rb);
        }
    }
    const std::vector<Ref<Collider>> colliders = impl_->colliders;
    for (const Ref<Collider>& ref : colliders) {
        if (Collider* c = ref.Get()) {
            RemoveCollider(*c);
        }
    }
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Error("PhysicsWorld: gravity is not finite; kept");
        return;
    }
    impl_->gravity = gravity;
    for (const Ref<Rigidbody>& ref : impl_->bodies) {
        if (Rigidbody* rb = ref.Get()) {
            Impl::S(*rb).ApplyGravity(gravity);
            // A sleeping body would not notice new gravity until something touched it.
            if (!rb->isKinematic()) {
                Impl::S(*rb).body->activate(true);
            }
        }
    }
}

float PhysicsWorld::bounceThreshold() const {
    return impl_->world.getSolverInfo().m_restitutionVelocityThreshold;
}

void PhysicsWorld::SetBounceThreshold(float metresPerSecond) {
    // The negated test refuses NaN along with negative values.
    if (!(metresPerSecond >= 0)) {
        Log::Error(Str("PhysicsWorld: bounce threshold ", metresPerSecond, " must be >= 0; kept"));
        return;
    }
    impl_->world.getSolverInfo().m_restitutionVelocityThreshold = metresPerSecond;
}

int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    if (iterations < 1) {
        Log::Error(Str("PhysicsWorld: solver iterations ", iterations, " must be >= 1; kept"));
        return;
    }
    impl_->world.getSolverInfo().m_numIterations = iterations;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::SyncTransforms() {
    // Not a step: move targets stay pending, and changed objects get their boxes refreshed at
    // once, because no step follows that would do it.
    impl_->SyncIn(this, false);
}

void PhysicsWorld::FixedStep(float dt) {
    // Also refuses NaN. Nothing is synced or counted in that case.
    if (!(dt > 0)) {
        return;
    }
    Impl& im = *impl_;
    im.SyncIn(this, true);
    const bool newDt = dt != im.lastDt;
    im.lastDt = dt;
    for (const Ref<Rigidbody>& ref : im.bodies) {
        if (Rigidbody* rb = ref.Get()) {
            RigidbodyState& bs = Impl::S(*rb);
            // The damping set on Bullet depends on the step length, so a new dt has to reach every
            // body and not only the ones marked dirty.
            if (bs.dampingDirty || newDt) {
                bs.ApplyDamping(dt);
            }
            // Both values are saved here because stepSimulation overwrites them: the velocity is
            // for VelocityOf, the activity for WriteBack.
            bs.preStepVelocity = bs.body->getLinearVelocity();
            bs.activeBeforeStep = bs.body->isActive();
        }
    }
    // Exactly one step of dt: no sub-steps, no interpolation.
    im.world.stepSimulation(dt, 0);
    // Counted before CollectContacts, which stamps its pairs with this number.
    ++im.steps;
    // Poses are written before contacts are delivered, so handlers see Transforms that match the
    // finished step. Delivery comes last because it runs game code, which may change bodies and
    // colliders.
    im.WriteBack();
    im.CollectContacts();
    im.Deliver(this);
}

// ---------------------------------------------------------------- called by components

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& im = *impl_;
    RigidbodyState& bs = Impl::S(body);
    // Adding a body twice would list it twice and give it a second tag.
    if (bs.world == this) {
        return;
    }
    bs.world = this;
    bs.tag = im.nextTag++;
    bs.body->setUserIndex3(bs.tag);
    // Enabled at rest, where its Transform is.
    bs.hasMovePosition = bs.hasMoveRotation = false;
    bs.body->setLinearVelocity(btVector3(0, 0, 0));
    bs.body->setAngularVelocity(btVector3(0, 0, 0));
    bs.body->clearForces();
    bs.ApplyMass();
    bs.ApplyFactors();
    bs.ApplyGravity(im.gravity);
    bs.ApplyCcd();
    bs.dampingDirty = true;
    // Placed before it is inserted, so its first broadphase box is at the right spot and no false
    // pairs arise at an old pose.
    im.PlaceBody(body);
    im.InsertBody(bs);
    if (!bs.isKinematic) {
        bs.body->activate(true);
    }
    im.bodies.emplace_back(body);
    bs.compoundDirty = true;
    // Colliders at or below this body may be static or suspended until now; the next Flush gives
    // them to it.
    im.ownersDirty = im.structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& im = *impl_;
    RigidbodyState& bs = Impl::S(body);
    if (bs.world != this) {
        return;
    }
    im.world.removeRigidBody(bs.body.get());
    // Its colliders leave with it and wait, out of the world, for it to come back.
    for (const Ref<Collider>& ref : im.colliders) {
        Collider* c = ref.Get();
        if (c != nullptr && Impl::S(*c).body == &body) {
            im.Detach(*c);
            // Detach has reset role and owner. Both are set again so that DesiredPlacement finds
            // no change while the body stays disabled, and the collider is left in peace.
            Impl::S(*c).role = ColliderState::Role::Suspended;
            Impl::S(*c).body = Ref<Rigidbody>(body);
        }
    }
    // Empties the compound, so the disabled body keeps no pointer to leaf shapes that may be
    // rebuilt or destroyed before it returns.
    while (bs.compound->getNumChildShapes() > 0) {
        bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
    }
    bs.compound->recalculateLocalAabb();
    bs.solids.clear();
    bs.compoundDirty = true;
    // DesiredPlacement compares this pointer with the world; null is what makes the colliders
    // below count as suspended.
    bs.world = nullptr;
    bs.tag = 0;
    bs.body->setUserIndex3(0);
    std::erase(im.bodies, Ref<Rigidbody>(body));
    im.ownersDirty = im.structureDirty = true;
}

void PhysicsWorld::BodyTypeChanged(Rigidbody& body) {
    Impl& im = *impl_;
    RigidbodyState& bs = Impl::S(body);
    if (bs.world != this) {
        return;
    }
    im.world.removeRigidBody(bs.body.get());
    bs.body->setLinearVelocity(btVector3(0, 0, 0));
    bs.body->setAngularVelocity(btVector3(0, 0, 0));
    bs.body->clearForces();
    bs.ApplyMass();
    bs.ApplyGravity(im.gravity);
    // Closes any gap between the two poses. A body that turns kinematic would otherwise get a
    // velocity from motion it made as a dynamic one.
    bs.body->setInterpolationWorldTransform(bs.body->getWorldTransform());
    im.InsertBody(bs);
    if (!bs.isKinematic) {
        bs.body->activate(true);
    }
    // Its triggers change group with it.
    for (const Ref<Collider>& ref : im.colliders) {
        Collider* c = ref.Get();
        if (c == nullptr) {
            continue;
        }
        ColliderState& st = Impl::S(*c);
        // Of the colliders owned by a body, only triggers have an object in the world; solids are
        // part of the body's shape and changed group with it.
        if (st.body == &body && st.objectInWorld) {
            im.RemoveObject(st);
            im.InsertObject(st, bs.isKinematic ? kKinematicTrigger : kDynamicTrigger, bs.tag);
        }
    }
}

void PhysicsWorld::BodyShapeChanged(Rigidbody& body) {
    Impl::S(body).compoundDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::TeleportBody(Rigidbody& body) {
    RigidbodyState& bs = Impl::S(body);
    if (bs.world != this) {
        return;
    }
    // Unlike a Transform change picked up by SyncIn, this takes effect at once and implies no
    // motion even for a kinematic body.
    impl_->PlaceBody(body);
    if (!bs.isKinematic) {
        bs.body->activate(true);
    }
}

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& im = *impl_;
    ColliderState& st = Impl::S(collider);
    if (st.world == this) {
        return;
    }
    st.world = this;
    // Nothing is handed to Bullet yet. With role None, the next Flush sees a difference to the
    // wanted role and attaches the collider, building its shape on the way.
    st.role = ColliderState::Role::None;
    // Scale or size may have changed while the collider was out of the world, so an old shape is
    // not reused.
    st.shapeDirty = true;
    st.stamp = ~std::uint64_t{0};
    im.colliders.emplace_back(collider);
    im.ownersDirty = im.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& im = *impl_;
    ColliderState& st = Impl::S(collider);
    if (st.world != this) {
        return;
    }
    // Detach also drops the touching pairs and unlinks the body. The list entry goes afterwards,
    // and the world pointer last, so a second call returns early.
    im.Detach(collider);
    std::erase(im.colliders, Ref<Collider>(collider));
    st.world = nullptr;
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    Impl::S(collider).shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::ColliderPlacementChanged(Collider& collider) {
    ColliderState& st = Impl::S(collider);
    st.poseDirty = true;
    if (Rigidbody* rb = st.body.Get();
        rb != nullptr && st.role == ColliderState::Role::Attached && !st.objectInWorld) {
        // Moving the centre of a solid part also moves the body's centre of mass, so the compound
        // is rebuilt. Triggers and static colliders need only the pose mark, which SyncIn works
        // off.
        Impl::S(*rb).compoundDirty = true;
        impl_->structureDirty = true;
    }
}

void PhysicsWorld::ColliderRoleChanged(Collider& collider) {
    // The owner stays the same, so ResolveOwners would see no difference without this mark.
    Impl::S(collider).roleDirty = true;
    impl_->ownersDirty = impl_->structureDirty = true;
}

// ==================================================================== queries

namespace {

struct RayCallback final : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers;
    bool all;
    struct Hit {
        HandleId collider;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;  // all: every hit; otherwise the nearest only

    RayCallback(LayerMask m, bool t, bool a) : mask(m), triggers(t), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Takes the place of Bullet's group and mask test, which would reject everything: a ray
        // carries group bit 1 by default, and none of the masks in MaskFor contains it. The layer
        // is checked per hit instead, as colliders of one body may sit on different layers.
        return triggers || o->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child index in the triangle field. A body that holds
        // its leaf directly gives no shape info, and LeafShape ignores the -1.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCollisionShape* leaf = LeafShape(r.m_collisionObject, child);
        if (leaf == nullptr) {
            return m_closestHitFraction;
        }
        const HandleId id = LoadHandle(*leaf);
        const Collider* c = ResolveCollider(id);
        if (c == nullptr || (Layers::Mask(c->gameObject().layer()) & mask) == 0) {
            // Returning the fraction unchanged leaves the ray at its current length, so a filtered
            // collider does not hide what lies behind it.
            return m_closestHitFraction;
        }
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits.push_back({id, r.m_hitFraction, normal});
            // The ray is not shortened here, so colliders further along are still reported, in no
            // particular order.
            return m_closestHitFraction;
        }
        hits.assign(1, {id, r.m_hitFraction, normal});
        // Shortens the ray to this hit. Later calls come only for nearer ones, which is why assign
        // may simply replace the stored hit.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    LayerMask mask;
    bool triggers;
    std::vector<Ref<Collider>> found;
    std::unordered_set<std::uint64_t> seen;

    OverlapCallback(const btCollisionObject* p, LayerMask m, bool t)
        : probe(p), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Replaces the default group test for the same reason as in RayCallback.
        return triggers || o->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but apart; only touching or overlapping ones
        // count.
        if (cp.getDistance() > 0) {
            return 0;
        }
        // The probe can be on either side of the pair, and it carries no collider handle.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        const HandleId id = LoadHandle(*other->getCollisionShape());
        // One collider can give several points. It is entered before the layer test, so a collider
        // on the wrong layer is also looked up only once.
        if (!seen.insert(Pack(id)).second) {
            return 0;
        }
        Collider* c = ResolveCollider(id);
        if (c != nullptr && (Layers::Mask(c->gameObject().layer()) & mask) != 0) {
            found.emplace_back(c);
        }
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, TriggerQuery triggers) {
    const Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0) {
        Log::Error("PhysicsWorld::Raycast: the direction has no length");
        return false;
    }
    // Zero, negative and NaN lengths find nothing and are not reported as errors. On every false
    // return the caller's hit is left untouched.
    if (!(maxDistance > 0)) {
        return false;
    }
    // Brings in colliders and bodies that were added, removed or reshaped since the last step.
    impl_->Flush(this);
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(layerMask, triggers == TriggerQuery::Collide, false);
    impl_->world.rayTest(from, to, cb);
    if (cb.hits.empty()) {
        return false;
    }
    const RayCallback::Hit& h = cb.hits.front();
    // Cannot be null: the callback kept the hit only after resolving the same handle, and no game
    // code has run since.
    Collider* c = ResolveCollider(h.collider);
    hit.collider = Ref<Collider>(c);
    hit.rigidbody = Ref<Rigidbody>(c->attachedRigidbody());
    // The fraction refers to the cut length and not to maxDistance: 0.25 on a ray of 100 is a
    // distance of 25.
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToVec3(h.normal).Normalized();
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, TriggerQuery::Ignore);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    const Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0) {
        Log::Error("PhysicsWorld::RaycastAll: the direction has no length");
        return out;
    }
    if (!(maxDistance > 0)) {
        return out;
    }
    impl_->Flush(this);
    const float length = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(layerMask, triggers == TriggerQuery::Collide, true);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Sorting comes before the duplicate check, so the first entry met for a collider is its
    // nearest, and the result runs from near to far.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
                  return a.fraction < b.fraction;
              });
    std::unordered_set<std::uint64_t> seen;
    for (const RayCallback::Hit& h : cb.hits) {
        if (!seen.insert(Pack(h.collider)).second) {
            continue;  // a collider hit twice keeps its nearest point
        }
        Collider* c = ResolveCollider(h.collider);
        RaycastHit hit;
        hit.collider = Ref<Collider>(c);
        hit.rigidbody = Ref<Rigidbody>(c->attachedRigidbody());
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = ToVec3(h.normal).Normalized();
        out.push_back(hit);
    }
    return out;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                       LayerMask layerMask, TriggerQuery triggers) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Error(Str("PhysicsWorld::OverlapSphere: radius ", radius, " must be >= 0"));
        return {};
    }
    impl_->Flush(this);
    // A radius of 0 is allowed and works as a point test; the small floor keeps the probe a real
    // sphere for Bullet.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, triggers == TriggerQuery::Collide);
    // The probe is never added to the world, so it needs no removal and leaves no pairs behind.
    impl_->world.contactTest(&probe, cb);
    // The list is a member of the callback, which the compiler would copy on return without the
    // explicit move.
    return std::move(cb.found);
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, LayerMask layerMask,
                               TriggerQuery triggers) {
    // A bad radius logs an error in OverlapSphere and comes out here as false.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace engine
