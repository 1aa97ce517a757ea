#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BallContactAlgorithm.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <vector>

namespace engine {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;

namespace {

constexpr float UNLIMITED_DISTANCE = 1e4f;
constexpr float CONTACT_OFFSET = Physics::DEFAULT_CONTACT_OFFSET;

Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

bool IsDynamic(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject();
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

bool PreviousCentre(const btCollisionObject& o, btVector3& centre) {
    const Collider* c = ColliderOf(&o);
    if (!c || !IsDynamic(&o)) return false;
    const Rigidbody* rb = c->GetComponent<Rigidbody>();
    if (!rb || &rb->body() != &o) return false;
    centre = ToBt(rb->previousSubstepPosition());
    return true;
}

// Closest point of a collider's solid to p, and whether the solid is of a kind we can answer for.
bool ClosestPointOnSolid(const Collider& c, const Vec3& p, Vec3& closest) {
    const Transform& t = c.transform();
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        const Vec3 centre = c.worldCenter();
        const Vec3 d = p - centre;
        const float len = glm::length(d);
        const float r = s->worldRadius();
        closest = len <= r ? p : centre + d * (r / len);
        return true;
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        const Quat q = t.rotation();
        const Vec3 half = 0.5f * b->size() * glm::abs(t.lossyScale());
        const Vec3 local = glm::inverse(q) * (p - c.worldCenter());
        closest = c.worldCenter() + q * glm::clamp(local, -half, half);
        return true;
    }
    return false;
}

bool OverlapsSphere(const Collider& c, const Vec3& centre, float radius) {
    Vec3 closest;
    if (!ClosestPointOnSolid(c, centre, closest)) return false;
    return glm::length(closest - centre) < radius || closest == centre;
}

} // namespace

// The layer matrix and enabled state decide every pair; Bullet's own group and mask bits are not used.
struct PhysicsWorld::Impl {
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

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    OverlapFilter filter;
    bullet::BallContactAlgorithm::CreateFunc ballContacts;
    std::array<uint32_t, Layers::kCount> collides{};
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> pairs; // sorted by (idA, idB)
    std::vector<Pair> reported;
    std::vector<Event> events;
    uint64_t substepSerial = 0;
    uint64_t orderSerial = 0;
    int lastSubsteps = 0;

    explicit Impl(PhysicsWorld& o)
        : owner(o), dispatcher(&config, *this), world(&dispatcher, &broadphase, &solver, &config), filter(*this) {
        collides.fill(0xFFFFFFFFu);
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        ballContacts.previous = &PreviousCentre;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &ballContacts);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_splitImpulse = true;
        info.m_solverMode &= ~SOLVER_USE_WARMSTARTING;
        info.m_restitutionVelocityThreshold = PhysicsWorld::BOUNCE_THRESHOLD;
        colliders.reserve(128);
        bodies.reserve(64);
        pairs.reserve(512);
        reported.reserve(512);
        events.reserve(1024);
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
    int SubstepCount(float dt) const;
    void Substep(float h);
    void TrackPairs();
    void CollectEvents();
    void DropPairsOf(const Collider& c);
    Pair* FindPair(uint64_t idA, uint64_t idB);
    Pair& InsertPair(Collider* a, Collider* b);
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects are gone by now; leave nothing Bullet would touch.
    for (Collider* c : m_impl->colliders) {
        m_impl->world.removeCollisionObject(c->m_object);
        c->m_inWorld = false;
        c->m_world = nullptr;
    }
}

int PhysicsWorld::lastSubstepCount() const {
    return m_impl->lastSubsteps;
}

// ---- membership -------------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.m_inWorld || !c.IsAlive()) return;
    Impl& m = *m_impl;
    if (c.ShapeOutdated()) c.RefreshShape();
    Transform& t = c.transform();
    Rigidbody* rb = c.GetComponent<Rigidbody>();
    const bool drives = rb && rb->isActiveAndEnabled() && (!rb->m_shapeCollider || rb->m_shapeCollider == &c) &&
                        !dynamic_cast<MeshCollider*>(&c);
    btCollisionObject* object = nullptr;
    if (drives) {
        btRigidBody& body = rb->body();
        body.setCollisionShape(c.shape());
        rb->m_shapeCollider = &c;
        rb->ApplyMassProperties();
        rb->PlaceBody(t.position(), t.rotation());
        c.m_body = rb;
        object = &body;
    } else {
        if (!c.m_ownObject) c.m_ownObject = std::make_unique<btCollisionObject>();
        object = c.m_ownObject.get();
        object->setCollisionShape(c.shape());
        object->setWorldTransform(ToBt(t.position(), t.rotation()));
        object->setInterpolationWorldTransform(object->getWorldTransform());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        c.m_body = nullptr;
    }
    int flags = object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.m_friction);
    object->setRestitution(c.m_bounciness);
    object->setUserPointer(&c);
    c.m_object = object;
    if (drives) {
        m.world.addRigidBody(&rb->body());
        rb->ApplyGravity();
        rb->WakeUp();
        m.bodies.push_back(rb);
    } else {
        m.world.addCollisionObject(object);
    }
    c.m_inWorld = true;
    c.m_poseVersion = t.version();
    c.m_builtLayer = c.layer();
    m.colliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.m_inWorld) return;
    Impl& m = *m_impl;
    if (c.m_body) {
        Rigidbody* rb = c.m_body;
        m.world.removeRigidBody(&rb->body());
        rb->body().setCollisionShape(nullptr);
        rb->body().setUserPointer(nullptr);
        rb->m_shapeCollider = nullptr;
        m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), rb), m.bodies.end());
        c.m_body = nullptr;
    } else {
        m.world.removeCollisionObject(c.m_object);
    }
    c.m_object = nullptr;
    c.m_inWorld = false;
    m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), &c), m.colliders.end());
    m.DropPairsOf(c);
}

static Collider* ShapeColliderFor(Rigidbody& body) {
    if (body.shapeCollider()) return body.shapeCollider();
    for (const auto& comp : body.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->IsAlive() && c->isInWorld()) return c;
    }
    return nullptr;
}

void PhysicsWorld::OnBodyChanged(Rigidbody& body) {
    if (Collider* c = ShapeColliderFor(body)) {
        // Re-adding rebuilds the broadphase pairs, which depend on the body's kind.
        Remove(*c);
        Add(*c);
    }
}

void PhysicsWorld::OnBodyRemoved(Rigidbody& body) {
    Collider* c = body.m_shapeCollider;
    if (!c) return;
    Remove(*c);
    // The collider stays in the world as a static one while it is enabled.
    if (c->isActiveAndEnabled()) Add(*c);
}

void PhysicsWorld::OnBodyMoved(Rigidbody& body) {
    if (Collider* c = body.m_shapeCollider) c->m_poseVersion = c->transform().version();
}

// ---- settings ----------------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int l1, int l2, bool ignore) {
    if (l1 < 0 || l1 >= Layers::kCount || l2 < 0 || l2 >= Layers::kCount) {
        Log::Warning("[PhysicsWorld] IgnoreLayerCollision: layer out of range");
        return;
    }
    Impl& m = *m_impl;
    const bool was = !m.LayersCollide(l1, l2);
    if (was == ignore) return;
    if (ignore) {
        m.collides[l1] &= ~(1u << l2);
        m.collides[l2] &= ~(1u << l1);
    } else {
        m.collides[l1] |= 1u << l2;
        m.collides[l2] |= 1u << l1;
    }
    // Existing pairs were admitted under the old matrix.
    for (Collider* c : m.colliders) {
        const int l = c->layer();
        if ((l == l1 || l == l2) && c->m_object->getBroadphaseHandle())
            m.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c->m_object->getBroadphaseHandle(),
                                                                        &m.dispatcher);
    }
    if (!ignore) {
        for (Collider* c : m.colliders)
            if (c->m_object->getBroadphaseHandle()) m.world.refreshBroadphaseProxy(c->m_object);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int l1, int l2) const {
    return !m_impl->LayersCollide(l1, l2);
}

Vec3 PhysicsWorld::gravity() const {
    return m_impl->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& value) {
    Impl& m = *m_impl;
    m.gravity = value;
    m.world.setGravity(ToBt(value));
    for (Rigidbody* rb : m.bodies) {
        rb->ApplyGravity();
        if (rb->useGravity()) rb->WakeUp();
    }
}

// ---- the step ----------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncPoses() {
    // Index loop: a rebuilt collider moves to the end of the list.
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        Transform& t = c->transform();
        const int layer = c->layer();
        if (layer != c->m_builtLayer) {
            c->m_builtLayer = layer;
            if (auto* proxy = c->m_object->getBroadphaseHandle()) {
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
                world.refreshBroadphaseProxy(c->m_object);
            }
        }
        if (t.version() == c->m_poseVersion) continue;
        if (c->ShapeOutdated()) {
            owner.Remove(*c);
            owner.Add(*c);
            continue;
        }
        if (c->m_body) {
            c->m_body->PlaceBody(t.position(), t.rotation());
            c->m_body->WakeUp();
        } else {
            c->m_object->setWorldTransform(ToBt(t.position(), t.rotation()));
            c->m_object->setInterpolationWorldTransform(c->m_object->getWorldTransform());
        }
        c->m_poseVersion = t.version();
    }
}

int PhysicsWorld::Impl::SubstepCount(float dt) const {
    float ratio = 0.0f;
    bool anyAwake = false;
    for (const Rigidbody* rb : bodies) {
        if (rb->isKinematic() || rb->IsSleeping()) continue;
        anyAwake = true;
        const float speed =
            glm::length(ToVec3(rb->body().getLinearVelocity())) + glm::length(rb->m_pendingAcceleration) * dt;
        ratio = std::max(ratio, speed * dt / rb->m_shapeCollider->extent());
    }
    if (!anyAwake) return 1;
    int k = static_cast<int>(std::ceil(ratio - 1e-4f));
    // A resting contact gains g*h per substep; keep that under the bounce threshold, or resting balls hop.
    const float g = glm::length(gravity);
    k = std::max(k, static_cast<int>(std::ceil(g * dt / (0.75f * PhysicsWorld::BOUNCE_THRESHOLD))));
    return std::clamp(k, 1, PhysicsWorld::MAX_SUBSTEPS);
}

static void ClampAngular(Rigidbody& rb) {
    btRigidBody& b = rb.body();
    const btScalar w = b.getAngularVelocity().length();
    const float cap = rb.maxAngularVelocity();
    if (w > cap && w > 0) b.setAngularVelocity(b.getAngularVelocity() * (cap / w));
}

void PhysicsWorld::Impl::Substep(float h) {
    for (Rigidbody* rb : bodies) {
        btRigidBody& b = rb->body();
        const Vec3 pos = ToVec3(b.getWorldTransform().getOrigin());
        rb->m_prevPosition = rb->m_lastStart;
        rb->m_lastStart = pos;
        if (rb->isKinematic() || rb->IsSleeping()) {
            rb->m_preStepVelocity = Vec3(0.0f);
            rb->m_prevPosition = pos;
            continue;
        }
        btVector3 v = b.getLinearVelocity() * rb->m_dragFactor + ToBt(rb->m_pendingAcceleration * h);
        btVector3 w = b.getAngularVelocity() * rb->m_angularDragFactor + ToBt(rb->m_pendingAngularAcceleration * h);
        b.setLinearVelocity(v);
        b.setAngularVelocity(w);
        ClampAngular(*rb);
        rb->m_preStepVelocity = ToVec3(v);
    }
    world.stepSimulation(h, 0, h);
    for (Rigidbody* rb : bodies) {
        if (rb->isKinematic() || rb->IsSleeping()) continue;
        ClampAngular(*rb);
        btRigidBody& b = rb->body();
        const btVector3 v = b.getLinearVelocity();
        const btVector3 w = b.getAngularVelocity();
        const Vec3 inertiaPerMass = rb->inertiaTensor() / rb->mass();
        const float energy = 0.5f * (v.length2() + w.x() * w.x() * inertiaPerMass.x + w.y() * w.y() * inertiaPerMass.y +
                                     w.z() * w.z() * inertiaPerMass.z);
        if (energy < PhysicsWorld::SLEEP_ENERGY) {
            rb->m_restTime += h;
            if (rb->m_restTime >= PhysicsWorld::SLEEP_DELAY) rb->Sleep();
        } else {
            rb->m_restTime = 0;
        }
    }
    TrackPairs();
}

PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::FindPair(uint64_t idA, uint64_t idB) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(idA, idB),
                               [](const Pair& p, const auto& key) { return std::pair(p.idA, p.idB) < key; });
    return it != pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

PhysicsWorld::Impl::Pair& PhysicsWorld::Impl::InsertPair(Collider* a, Collider* b) {
    Pair p;
    p.a = a;
    p.b = b;
    p.idA = a->GetInstanceID();
    p.idB = b->GetInstanceID();
    p.trigger = a->isTrigger() || b->isTrigger();
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(p.idA, p.idB),
                               [](const Pair& q, const auto& key) { return std::pair(q.idA, q.idB) < key; });
    return *pairs.insert(it, p);
}

void PhysicsWorld::Impl::DropPairsOf(const Collider& c) {
    // What rested on it must notice that it is gone.
    for (Pair& p : pairs) {
        Collider* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
        if (other && other->m_body) other->m_body->WakeUp();
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
                pairs.end());
}


void PhysicsWorld::Impl::TrackPairs() {
    ++substepSerial;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
        const int n = mf->getNumContacts();
        if (n == 0) continue;
        Collider* c0 = ColliderOf(mf->getBody0());
        Collider* c1 = ColliderOf(mf->getBody1());
        if (!c0 || !c1) continue;
        btScalar minDistance = mf->getContactPoint(0).getDistance();
        for (int k = 1; k < n; ++k)
            minDistance = std::min(minDistance, mf->getContactPoint(k).getDistance());
        const bool swapped = c0->GetInstanceID() > c1->GetInstanceID();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        Pair* p = FindPair(a->GetInstanceID(), b->GetInstanceID());
        const bool trigger = a->isTrigger() || b->isTrigger();
        const bool was = p && p->touching;
        // Hysteresis: a rolling ball's cloth contact must not flicker.
        const float enterAt = trigger ? 0.0f : CONTACT_OFFSET;
        const float stayAt = trigger ? CONTACT_OFFSET : 2.0f * CONTACT_OFFSET;
        const bool now = minDistance <= (was ? stayAt : enterAt);
        if (!p) {
            if (!now) continue;
            p = &InsertPair(a, b);
        }
        p->seen = substepSerial;
        if (now == p->touching) continue;
        p->touching = now;
        if (!now) {
            p->endOrder = ++orderSerial;
            continue;
        }
        if (p->touchedThisStep) continue;
        p->touchedThisStep = true;
        p->beginOrder = ++orderSerial;
        p->relativeVelocity = PreStepVelocity(b) - PreStepVelocity(a);
        // Bullet's normal points from body1 to body0.
        const float towardsA = swapped ? -1.0f : 1.0f;
        p->pointCount = std::min(n, Collision::MAX_CONTACTS);
        Vec3 sum(0.0f);
        for (int k = 0; k < p->pointCount; ++k) {
            const btManifoldPoint& pt = mf->getContactPoint(k);
            ContactPoint& cp = p->points[k];
            cp.point = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
            cp.normal = towardsA * ToVec3(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            sum += cp.normal;
        }
        p->normal = glm::length(sum) > 0 ? glm::normalize(sum) : Vec3(0.0f);
    }
    for (Pair& p : pairs) {
        if (p.seen == substepSerial || !p.touching) continue;
        p.touching = false;
        p.endOrder = ++orderSerial;
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *m_impl;
    if (dt <= 0) return;
    m.SyncPoses();
    const int k = m.SubstepCount(dt);
    m.lastSubsteps = k;
    const float h = dt / static_cast<float>(k);
    const float inv = 1.0f / static_cast<float>(k);
    for (Rigidbody* rb : m.bodies) {
        // The per-step drag factor max(0, 1 - drag dt), split evenly over the substeps.
        rb->m_dragFactor = std::pow(std::max(0.0f, 1.0f - rb->drag() * dt), inv);
        rb->m_angularDragFactor = std::pow(std::max(0.0f, 1.0f - rb->angularDrag() * dt), inv);
    }
    for (int s = 0; s < k; ++s)
        m.Substep(h);
    for (Rigidbody* rb : m.bodies) {
        rb->m_pendingAcceleration = Vec3(0.0f);
        rb->m_pendingAngularAcceleration = Vec3(0.0f);
        if (rb->isKinematic()) continue;
        const btTransform& pose = rb->body().getWorldTransform();
        Transform& t = rb->transform();
        t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
        rb->m_shapeCollider->m_poseVersion = t.version();
    }
    m.CollectEvents();
}

void PhysicsWorld::Impl::CollectEvents() {
    events.clear();
    reported.clear();
    for (Pair& p : pairs) {
        const bool enter = !p.touchingAtStart && p.touchedThisStep;
        const bool exit = !p.touching && (p.touchingAtStart || p.touchedThisStep);
        if (enter || exit) {
            const int index = static_cast<int>(reported.size());
            reported.push_back(p);
            if (enter) events.push_back({p.a, p.b, p.trigger, true, p.beginOrder, index});
            if (exit) events.push_back({p.a, p.b, p.trigger, false, p.endOrder, index});
        }
        p.touchingAtStart = p.touching;
        p.touchedThisStep = false;
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.touching; }), pairs.end());
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.trigger != y.trigger) return x.trigger;
        return x.order < y.order;
    });
}

// ---- reports -----------------------------------------------------------------------------------------------

template <class F> static void ForEachReceiver(Collider& receiver, F&& f) {
    GameObject& self = receiver.gameObject();
    Rigidbody* rb = receiver.attachedRigidbody();
    GameObject* bodyObject = rb && &rb->gameObject() != &self ? &rb->gameObject() : nullptr;
    for (GameObject* go : {&self, bodyObject}) {
        if (!go) continue;
        // Index loop: a report may add components.
        for (size_t i = 0; i < go->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
            if (b && b->isActiveAndEnabled()) f(*b);
        }
    }
}

void PhysicsWorld::DispatchFixedStepEvents() {
    Impl& m = *m_impl;
    for (const Impl::Event& e : m.events) {
        const Impl::Pair& p = m.reported[e.pair];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a : e.b;
            Collider* other = side == 0 ? e.b : e.a;
            // An earlier report may have switched either one off.
            if (!self->IsAlive() || !other->IsAlive() || !self->isInWorld()) continue;
            if (e.trigger) {
                ForEachReceiver(*self, [&](Behaviour& b) {
                    if (e.enter)
                        b.OnTriggerEnter(*other);
                    else
                        b.OnTriggerExit(*other);
                });
                continue;
            }
            Collision c;
            c.collider = other;
            c.rigidbody = other->attachedRigidbody();
            c.gameObject = &other->gameObject();
            const float sign = side == 0 ? 1.0f : -1.0f;
            c.relativeVelocity = sign * p.relativeVelocity;
            if (e.enter) {
                c.normal = sign * p.normal;
                c.contactCount = p.pointCount;
                for (int k = 0; k < p.pointCount; ++k) {
                    c.contacts[k] = p.points[k];
                    c.contacts[k].normal *= sign;
                }
            }
            ForEachReceiver(*self, [&](Behaviour& b) {
                if (e.enter)
                    b.OnCollisionEnter(c);
                else
                    b.OnCollisionExit(c);
            });
        }
    }
    m.events.clear();
}

// ---- queries -----------------------------------------------------------------------------------------------

namespace {

bool QueryCandidate(const btBroadphaseProxy* proxy, uint32_t mask, const Collider*& out) {
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c || !c->isInWorld() || !(mask & Layers::MaskOf(c->layer()))) return false;
    out = c;
    return true;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    Vec3 origin;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, const Vec3& o)
        : ClosestRayResultCallback(from, to), mask(m), origin(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = nullptr;
        return QueryCandidate(proxy, mask, c) && !OverlapsSphere(*c, origin, 0.0f);
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    Vec3 origin;
    Vec3 direction;
    float radius;
    float length;
    const Collider* best = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = nullptr;
        return QueryCandidate(proxy, mask, c) && !OverlapsSphere(*c, origin, radius);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Collider* c = ColliderOf(r.m_hitCollisionObject);
        btScalar fraction = r.m_hitFraction;
        Vec3 p = ToVec3(r.m_hitPointLocal);
        Vec3 n = normalInWorldSpace
                     ? ToVec3(r.m_hitNormalLocal)
                     : ToVec3(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
            // Exact: the centre's ray against the sphere grown by our radius.
            const Vec3 centre = s->worldCenter();
            const float reach = s->worldRadius() + radius;
            const Vec3 d = origin - centre;
            const float b = glm::dot(d, direction);
            const float disc = b * b - (glm::dot(d, d) - reach * reach);
            if (disc >= 0) {
                const float t = -b - std::sqrt(disc);
                if (t >= 0 && t <= length) fraction = t / length;
            }
            const Vec3 at = origin + direction * (fraction * length);
            n = glm::normalize(at - centre);
            p = centre + n * s->worldRadius();
        } else if (c) {
            const Vec3 at = origin + direction * (fraction * length);
            Vec3 closest;
            if (ClosestPointOnSolid(*c, at, closest) && glm::length(at - closest) > 1e-5f) {
                n = glm::normalize(at - closest);
                p = closest;
            } else if (glm::dot(n, direction) > 0) {
                n = -n;
            }
        }
        if (fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            best = c;
            point = p;
            normal = glm::length(n) > 0 ? glm::normalize(n) : -direction;
        }
        return fraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = nullptr;
        return !found && QueryCandidate(proxy, mask, c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) found = true;
        return 0;
    }
};

float QueryLength(float maxDistance) {
    return std::isfinite(maxDistance) ? std::min(maxDistance, UNLIMITED_DISTANCE) : UNLIMITED_DISTANCE;
}

} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask) {
    Impl& m = *m_impl;
    const float len = glm::length(direction);
    const float dist = QueryLength(maxDistance);
    if (len < 1e-6f || dist <= 0) return false;
    m.SyncPoses();
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * dist);
    RayCallback cb(from, to, layerMask, origin);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        Collider* c = ColliderOf(cb.m_collisionObject);
        hit->collider = c;
        hit->point = ToVec3(cb.m_hitPointWorld);
        hit->normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
        hit->distance = cb.m_closestHitFraction * dist;
        hit->rigidbody = c ? c->attachedRigidbody() : nullptr;
    }
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask) {
    Impl& m = *m_impl;
    const float len = glm::length(direction);
    const float dist = QueryLength(maxDistance);
    if (len < 1e-6f || dist <= 0 || radius <= 0) return false;
    m.SyncPoses();
    const Vec3 dir = direction / len;
    btSphereShape shape(radius);
    SweepCallback cb;
    cb.mask = layerMask;
    cb.origin = origin;
    cb.direction = dir;
    cb.radius = radius;
    cb.length = dist;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    m.world.convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.best) return false;
    if (hit) {
        Collider* c = const_cast<Collider*>(cb.best);
        hit->collider = c;
        hit->point = cb.point;
        hit->normal = cb.normal;
        hit->distance = cb.m_closestHitFraction * dist;
        hit->rigidbody = c->attachedRigidbody();
    }
    return true;
}

bool PhysicsWorld::CheckCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t layerMask) {
    Impl& m = *m_impl;
    if (radius <= 0) return false;
    m.SyncPoses();
    const Vec3 axis = end - start;
    const float height = glm::length(axis);
    btCapsuleShape capsule(radius, height);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // Bullet's capsule runs along its local Y.
    const Quat q = height > 1e-6f ? Rotation::FromToRotation(Vec3(0, 1, 0), axis / height) : Quat(1, 0, 0, 0);
    probe.setWorldTransform(ToBt(0.5f * (start + end), q));
    probe.setCollisionShape(height > 1e-6f ? static_cast<btCollisionShape*>(&capsule) : &sphere);
    OverlapCallback cb;
    cb.mask = layerMask;
    m.world.contactTest(&probe, cb);
    return cb.found;
}

} // namespace engine
