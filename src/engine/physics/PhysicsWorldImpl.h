#pragma once

// The inside of PhysicsWorld, shared by its step and its queries.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BallContactAlgorithm.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <vector>

namespace engine {

namespace physics_detail {

inline constexpr float CONTACT_OFFSET = Physics::DEFAULT_CONTACT_OFFSET;

inline Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

inline bool IsDynamic(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject();
}

inline btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
inline btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

inline bool PreviousCentre(const btCollisionObject& o, btVector3& centre) {
    const Collider* c = ColliderOf(&o);
    if (!c || !IsDynamic(&o)) return false;
    const Rigidbody* rb = c->GetComponent<Rigidbody>();
    if (!rb || &rb->body() != &o) return false;
    centre = bullet::ToBt(rb->previousSubstepPosition());
    return true;
}

} // namespace physics_detail

// The layer matrix and enabled state decide every pair; Bullet's own group and mask bits are not used.
struct PhysicsWorld::Impl {
    static Collider* ColliderOf(const btCollisionObject* o) { return physics_detail::ColliderOf(o); }
    static bool IsDynamic(const btCollisionObject* o) { return physics_detail::IsDynamic(o); }
    struct Dispatcher final : btCollisionDispatcher {
        Impl& impl;
        Dispatcher(btCollisionConfiguration* config, Impl& i) : btCollisionDispatcher(config), impl(i) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (!impl.PairAllowed(a, b)) return false;
            // Pairs with nothing moving keep their manifold as it is: a sleeping ball stays in its pocket trigger.
            const bool aMoving = (IsDynamic(a) && a->isActive()) || a->isKinematicObject();
            const bool bMoving = (IsDynamic(b) && b->isActive()) || b->isKinematicObject();
            return aMoving || bMoving;
        }
    };
    struct OverlapFilter final : btOverlapFilterCallback {
        Impl& impl;
        explicit OverlapFilter(Impl& i) : impl(i) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl.PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                                    static_cast<btCollisionObject*>(p1->m_clientObject));
        }
    };

    struct Pair {
        Collider* a = nullptr; // lower instance id
        Collider* b = nullptr;
        uint64_t idA = 0;
        uint64_t idB = 0;
        bool trigger = false;
        bool touching = false;
        bool touchingAtStart = false;
        bool touchedThisStep = false;
        uint64_t seen = 0;
        uint64_t beginOrder = 0;
        uint64_t endOrder = 0;
        Vec3 relativeVelocity{0.0f}; // b minus a
        Vec3 normal{0.0f};           // towards a
        int pointCount = 0;
        std::array<ContactPoint, Collision::MAX_CONTACTS> points{};
    };
    struct Event {
        Collider* a;
        Collider* b;
        bool trigger;
        bool enter;
        uint64_t order;
        int pair; // index into the step's snapshot
    };

    // Bullet keeps a contact's impulse only for warm starting, which we turn off; the reports need it to tell a
    // contact the solver pushed from one it merely found.
    struct Solver final : btSequentialImpulseConstraintSolver {
        btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int count,
                                               const btContactSolverInfo& info) override {
            if (!(info.m_solverMode & SOLVER_USE_WARMSTARTING))
                writeBackContacts(0, m_tmpSolverContactConstraintPool.size(), info);
            return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, count, info);
        }
    };

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world;
    OverlapFilter filter;
    bullet::BallContactAlgorithm::CreateFunc ballContacts;
    // The closed-form ball-box test instead of the general convex one: cloth and cushion contacts are most of a step.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    std::array<uint32_t, Layers::kCount> collides{};
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> pairs; // sorted by (idA, idB)
    std::vector<Pair> reported;
    std::vector<Event> events;
    struct Begin {
        Collider* a;
        Collider* b;
        Vec3 relativeVelocity; // b minus a
    };
    std::vector<Begin> substepBegins;
    uint64_t substepSerial = 0;
    uint64_t orderSerial = 0;
    int lastSubsteps = 0;
    bool aheadBounces = false;

    explicit Impl(PhysicsWorld& o)
        : owner(o), dispatcher(&config, *this), world(&dispatcher, &broadphase, &solver, &config), filter(*this) {
        collides.fill(0xFFFFFFFFu);
        gCalculateCombinedFrictionCallback = &physics_detail::AverageFriction;
        gCalculateCombinedRestitutionCallback = &physics_detail::AverageRestitution;
        ballContacts.previous = &physics_detail::PreviousCentre;
        ballContacts.aheadBounces = &aheadBounces;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &ballContacts);
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(bullet::ToBt(gravity));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_splitImpulse = true;
        // Warm starting would re-apply last substep's impulses on top of our drag: rolling balls never slowed.
        info.m_solverMode &= ~SOLVER_USE_WARMSTARTING;
        info.m_restitutionVelocityThreshold = PhysicsWorld::BOUNCE_THRESHOLD;
        colliders.reserve(128);
        bodies.reserve(64);
        pairs.reserve(512);
        reported.reserve(512);
        events.reserve(1024);
        substepBegins.reserve(256);
    }

    bool LayersCollide(int l1, int l2) const {
        if (l1 < 0 || l1 >= Layers::kCount || l2 < 0 || l2 >= Layers::kCount) return true;
        return (collides[l1] >> l2) & 1u;
    }

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        if (!ca || !cb || ca == cb) return false;
        if (ca->isTrigger() && cb->isTrigger()) return false;
        if (!IsDynamic(a) && !IsDynamic(b)) {
            // A kinematic body still enters triggers.
            const bool trigger = ca->isTrigger() || cb->isTrigger();
            if (!trigger || (!a->isKinematicObject() && !b->isKinematicObject())) return false;
        }
        return LayersCollide(ca->layer(), cb->layer());
    }

    static Vec3 PreStepVelocity(const Collider* c) { return c->m_body ? c->m_body->m_preStepVelocity : Vec3(0.0f); }
    void SyncPoses();
    void RefreshBounds(Collider& c);
    int SubstepCount(float dt) const;
    void Substep(float h);
    void Advance(float h, float share);
    // The time within h, not before soonest, at which two separate balls closing in first touch; h when none does.
    float EarliestBallImpact(float h, float soonest) const;
    void TellSubstepBegins();
    void TrackPairs();
    void CollectEvents();
    void DropPairsOf(const Collider& c);
    Pair* FindPair(uint64_t idA, uint64_t idB);
    Pair& InsertPair(Collider* a, Collider* b);
};

} // namespace engine
