/*
 * Keeps colliders and rigid bodies in step with a Bullet world and turns its contacts into enter
 * and exit reports. Add and Remove settle whether a collider shapes a body or stands as a static
 * object, and SyncPoses carries outside transform changes into Bullet. FixedStep cuts a step into
 * substeps, splits those at ball impacts, and writes the resulting poses back. After each piece
 * TrackPairs updates a pair list sorted by instance ids, from which CollectEvents builds the
 * step's events. They wait until DispatchFixedStepEvents is called; the next step that runs
 * discards them.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SubstepContactListener.h"

#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <vector>

namespace engine {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;
using namespace physics_detail;

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects are gone by now; leave nothing Bullet would touch.
    for (Collider* c : m_impl->colliders) {
        // Goes straight to Bullet, because Remove would erase from the list this loop walks.
        m_impl->world.removeCollisionObject(c->m_object);
        c->m_inWorld = false;
        c->m_world = nullptr;
    }
}

// Counts substeps only, not the pieces that ball impacts cut them into.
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
    // A body takes its shape from one collider, the first to be added while the body is active.
    // With a box added before a sphere on the same object, the box drives the body and the sphere
    // goes in as a static object. Mesh colliders are always static here.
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
        // Made on first need and kept, so later adds reuse it.
        if (!c.m_ownObject) c.m_ownObject = std::make_unique<btCollisionObject>();
        object = c.m_ownObject.get();
        object->setCollisionShape(c.shape());
        object->setWorldTransform(ToBt(t.position(), t.rotation()));
        object->setInterpolationWorldTransform(object->getWorldTransform());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        c.m_body = nullptr;
    }
    // The object may have served a trigger before, so the flag is cleared first and set again only
    // if it still applies.
    int flags = object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.m_friction);
    object->setRestitution(c.m_bounciness);
    object->setUserPointer(&c);
    c.m_object = object;
    // Shape, flags and user pointer are in place by now, as Bullet may form pairs as soon as an
    // object is added. ApplyGravity has to follow addRigidBody, which can overwrite the body's
    // gravity with the world's.
    if (drives) {
        m.world.addRigidBody(&rb->body());
        rb->ApplyGravity();
        rb->WakeUp();
        m.bodies.push_back(rb);
    } else {
        m.world.addCollisionObject(object);
    }
    c.m_inWorld = true;
    // SyncPoses compares against these two to see what has changed since.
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
        // The body outlives its place in the world, so it must not keep pointing at this collider
        // or its shape. Clearing m_shapeCollider also lets another collider take the body in a
        // later Add.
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
    // Dropped pairs never reach CollectEvents, so removal itself reports no exit. If the collider
    // is added again and still touches, that counts as a new enter.
    m.DropPairsOf(c);
}

// Falls back to the first live collider of the object that is in the world, so a body that nothing
// drives yet can take over one standing there as static.
static Collider* ShapeColliderFor(Rigidbody& body) {
    if (body.shapeCollider()) return body.shapeCollider();
    for (const auto& comp : body.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->IsAlive() && c->isInWorld()) return c;
    }
    return nullptr;
}

// Add decides afresh whether the collider drives the body, so this also covers a body that has
// just become active or inactive.
void PhysicsWorld::OnBodyChanged(Rigidbody& body) {
    if (Collider* c = ShapeColliderFor(body)) {
        // Re-adding rebuilds the broadphase pairs, which depend on the body's kind.
        Remove(*c);
        Add(*c);
    }
}

// Remove clears m_shapeCollider, so the pointer is saved first. The body must already count as
// inactive or be gone from its object, or Add would hand the collider back to it.
void PhysicsWorld::OnBodyRemoved(Rigidbody& body) {
    Collider* c = body.m_shapeCollider;
    if (!c) return;
    Remove(*c);
    // The collider stays in the world as a static one while it is enabled.
    if (c->isActiveAndEnabled()) Add(*c);
}

void PhysicsWorld::OnBodyMoved(Rigidbody& body) {
    Collider* c = body.m_shapeCollider;
    if (!c) return;
    // Marks the move as known; otherwise SyncPoses would take it for an outside change and place
    // and wake the body again.
    c->m_poseVersion = c->transform().version();
    m_impl->RefreshBounds(*c);
}

// Queries find a collider through its bounds: a moved one must not be looked for where it was.
void PhysicsWorld::Impl::RefreshBounds(Collider& c) {
    // Without a broadphase handle there are no bounds to update.
    if (c.m_object && c.m_object->getBroadphaseHandle()) world.updateSingleAabb(c.m_object);
}

// ---- settings ----------------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int l1, int l2, bool ignore) {
    if (l1 < 0 || l1 >= Layers::kCount || l2 < 0 || l2 >= Layers::kCount) {
        Log::Warning("[PhysicsWorld] IgnoreLayerCollision: layer out of range");
        return;
    }
    Impl& m = *m_impl;
    const bool was = !m.LayersCollide(l1, l2);
    // An unchanged setting returns early, leaving cached contacts alone.
    if (was == ignore) return;
    if (ignore) {
        // The matrix is kept symmetric so that the order of the layers doesn't matter: for 2 and
        // 5, bit 5 of row 2 and bit 2 of row 5 change together.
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
    // Pairs turned away while the layers were ignored have to be found again, so the proxies are
    // rebuilt.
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
    // Bullet may give its bodies the new world value itself, so ApplyGravity comes afterwards to
    // settle each body's own. Sleeping bodies wouldn't notice the change unless woken; those that
    // don't use gravity are left asleep.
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
        // Checked ahead of the pose version, because a layer can change while the transform stays
        // put.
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
        // FixedStep records the version of the poses it writes, so a difference here means that
        // something else moved the object. The body is put there directly and woken, since it may
        // no longer rest on anything.
        if (c->m_body) {
            c->m_body->PlaceBody(t.position(), t.rotation());
            c->m_body->WakeUp();
        } else {
            c->m_object->setWorldTransform(ToBt(t.position(), t.rotation()));
            c->m_object->setInterpolationWorldTransform(c->m_object->getWorldTransform());
        }
        RefreshBounds(*c);
        c->m_poseVersion = t.version();
    }
}

// Picks enough substeps that the fastest awake body travels about its own extent at most in each.
// At speed 10 with dt 0.02 it covers 0.2; an extent of 0.05 gives a ratio of 4 and so 4 substeps.
// Every body in the list needs a shape collider, which Add sees to.
int PhysicsWorld::Impl::SubstepCount(float dt) const {
    float ratio = 0.0f;
    bool anyAwake = false;
    for (const Rigidbody* rb : bodies) {
        if (rb->isKinematic() || rb->IsSleeping()) continue;
        anyAwake = true;
        // Adding the two lengths gives an upper bound, as if the pending acceleration pointed
        // along the motion.
        const float speed =
            glm::length(ToVec3(rb->body().getLinearVelocity())) + glm::length(rb->m_pendingAcceleration) * dt;
        ratio = std::max(ratio, speed * dt / rb->m_shapeCollider->extent());
    }
    if (!anyAwake) return 1;
    // The small slack keeps rounding from costing a substep: 4.00001 gives 4, not 5.
    int k = static_cast<int>(std::ceil(ratio - 1e-4f));
    // A resting contact gains g*h per substep; keep that under the bounce threshold, or resting balls hop.
    const float g = glm::length(gravity);
    k = std::max(k, static_cast<int>(std::ceil(g * dt / (0.75f * PhysicsWorld::BOUNCE_THRESHOLD))));
    // The cap wins over both demands, so beyond it a body can cross more than its extent in one
    // substep.
    return std::clamp(k, 1, PhysicsWorld::MAX_SUBSTEPS);
}

// Scales the whole vector, so the spin axis is kept: 10 under a cap of 7 is multiplied by 0.7.
// Advance applies it before and after the solver.
static void ClampAngular(Rigidbody& rb) {
    btRigidBody& b = rb.body();
    const btScalar w = b.getAngularVelocity().length();
    const float cap = rb.maxAngularVelocity();
    if (w > cap && w > 0) b.setAngularVelocity(b.getAngularVelocity() * (cap / w));
}

// Two balls closing in are stepped to the moment they touch, then their contact is resolved from there: found at
// whatever overlap or gap the substep happened to leave, the response would depend on that.
void PhysicsWorld::Impl::Substep(float h) {
    // With h = 0.01 and a touch after 0.004, the substep runs as pieces of 0.004 and 0.006 with
    // shares 0.4 and 0.6. A remainder below a ten-thousandth of h counts as rounding and is not
    // stepped.
    float left = h;
    int split = 0;
    aheadBounces = false;
    for (; split < PhysicsWorld::MAX_IMPACT_SPLITS && left > 1e-4f * h; ++split) {
        // Slivers of a substep would let the solver's penetration fixes run wild: a touch that soon is taken with
        // the piece it falls in.
        const float t = EarliestBallImpact(left, 0.05f * h);
        // EarliestBallImpact returns the length it was given when it finds no impact, which ends
        // the splitting.
        if (t >= left) break;
        Advance(t, t / h);
        left -= t;
    }
    // Out of splits (a break): what is left of the substep resolves touches as they come.
    aheadBounces = split == PhysicsWorld::MAX_IMPACT_SPLITS;
    if (left > 1e-4f * h) Advance(left, left / h);
    aheadBounces = false;
}

// Tries each pair of moving balls once and returns the earliest touch from soonest up to but not
// including h, or h if there is none. Velocities are taken as constant over the span, without drag
// or acceleration.
float PhysicsWorld::Impl::EarliestBallImpact(float h, float soonest) const {
    float best = h;
    const size_t n = bodies.size();
    for (size_t i = 0; i < n; ++i) {
        const btRigidBody& a = bodies[i]->body();
        if (a.getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE || a.isStaticOrKinematicObject()) continue;
        const btVector3 va = a.getLinearVelocity();
        for (size_t j = i + 1; j < n; ++j) {
            const btRigidBody& b = bodies[j]->body();
            if (b.getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE || b.isStaticOrKinematicObject())
                continue;
            const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
            const btVector3 e = b.getLinearVelocity() - va;
            const btScalar closing = d.dot(e);
            // Balls that aren't approaching can't meet. Passing this test also means e isn't zero,
            // so the division by ee is sound.
            if (closing >= 0) continue;
            const btScalar reach = static_cast<const btSphereShape*>(a.getCollisionShape())->getRadius() +
                                   static_cast<const btSphereShape*>(b.getCollisionShape())->getRadius();
            const btScalar c = d.length2() - reach * reach;
            // Already touching: the solver has it.
            if (c <= 2.0f * reach * bullet::BallContactAlgorithm::TOUCH_SLACK) continue;
            const btScalar ee = e.length2();
            const btScalar disc = closing * closing - ee * c;
            if (disc < 0) continue;
            // The smaller root is the first touch. Centres 3 apart, radii 0.5 each, closing at 4:
            // closing = -12, c = 8, ee = 16, disc = 16, t = (12 - 4) / 16 = 0.5, which is the gap
            // of 2 at speed 4.
            const btScalar t = (-closing - std::sqrt(disc)) / ee;
            if (t < soonest || t >= best || !PairAllowed(&a, &b)) continue;
            best = t;
        }
    }
    return best;
}

// Runs one piece of a substep: h is its duration and share its part of the whole substep. Drag and
// pending accelerations are applied here, then Bullet steps, then sleep and pairs are updated.
void PhysicsWorld::Impl::Advance(float h, float share) {
    for (Rigidbody* rb : bodies) {
        btRigidBody& b = rb->body();
        const Vec3 pos = ToVec3(b.getWorldTransform().getOrigin());
        // These hold where the previous piece and this one began. A resting or kinematic body gets
        // the same point for both.
        rb->m_prevPosition = rb->m_lastStart;
        rb->m_lastStart = pos;
        if (rb->isKinematic() || rb->IsSleeping()) {
            rb->m_preStepVelocity = Vec3(0.0f);
            rb->m_prevPosition = pos;
            continue;
        }
        // Drag multiplies, so a partial piece takes a power of it: a factor of 0.81 over two
        // halves is 0.9 twice.
        const float drag = share == 1.0f ? rb->m_dragFactor : std::pow(rb->m_dragFactor, share);
        const float angularDrag = share == 1.0f ? rb->m_angularDragFactor : std::pow(rb->m_angularDragFactor, share);
        btVector3 v = b.getLinearVelocity() * drag + ToBt(rb->m_pendingAcceleration * h);
        btVector3 w = b.getAngularVelocity() * angularDrag + ToBt(rb->m_pendingAngularAcceleration * h);
        b.setLinearVelocity(v);
        b.setAngularVelocity(w);
        ClampAngular(*rb);
        // Kept for the relative velocity of new contacts, because the solver will have changed the
        // body's velocity by the time TrackPairs runs.
        rb->m_preStepVelocity = ToVec3(v);
    }
    // With zero as the maximum of substeps, Bullet advances by exactly h once instead of saving up
    // time for fixed steps of its own.
    world.stepSimulation(h, 0, h);
    for (Rigidbody* rb : bodies) {
        if (rb->isKinematic() || rb->IsSleeping()) continue;
        ClampAngular(*rb);
        btRigidBody& b = rb->body();
        const btVector3 v = b.getLinearVelocity();
        const btVector3 w = b.getAngularVelocity();
        // Energy is taken per unit of mass, so one threshold serves light and heavy bodies alike.
        const Vec3 inertiaPerMass = rb->inertiaTensor() / rb->mass();
        const float energy = 0.5f * (v.length2() + w.x() * w.x() * inertiaPerMass.x + w.y() * w.y() * inertiaPerMass.y +
                                     w.z() * w.z() * inertiaPerMass.z);
        if (energy < PhysicsWorld::SLEEP_ENERGY) {
            // The calm has to last without a break; a single piece above the threshold starts the
            // count again from zero.
            rb->m_restTime += h;
            if (rb->m_restTime >= PhysicsWorld::SLEEP_DELAY) rb->FallAsleep();
        } else {
            rb->m_restTime = 0;
        }
    }
    TrackPairs();
}

// A binary search, so pairs must stay sorted by (idA, idB) and the smaller id must be passed
// first. The pointer holds only until a pair is inserted or erased.
PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::FindPair(uint64_t idA, uint64_t idB) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(idA, idB),
                               [](const Pair& p, const auto& key) { return std::pair(p.idA, p.idB) < key; });
    return it != pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

// Inserts at the sorted position that FindPair relies on. This can move the other entries, so
// older pointers into pairs go stale.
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
    // Stamps the pairs met in this pass; the loop at the end finishes the touching ones that lack
    // the stamp.
    ++substepSerial;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
        const int n = mf->getNumContacts();
        // Bullet can keep a manifold after its last contact point has gone.
        if (n == 0) continue;
        Collider* c0 = ColliderOf(mf->getBody0());
        Collider* c1 = ColliderOf(mf->getBody1());
        if (!c0 || !c1) continue;
        btScalar minDistance = mf->getContactPoint(0).getDistance();
        bool pushed = false;
        for (int k = 0; k < n; ++k) {
            minDistance = std::min(minDistance, mf->getContactPoint(k).getDistance());
            pushed |= mf->getContactPoint(k).getAppliedImpulse() > 0;
        }
        // Bullet may list the two bodies either way round. Putting the smaller id first gives each
        // pair one key.
        const bool swapped = c0->GetInstanceID() > c1->GetInstanceID();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        Pair* p = FindPair(a->GetInstanceID(), b->GetInstanceID());
        const bool trigger = a->isTrigger() || b->isTrigger();
        const bool was = p && p->touching;
        // Hysteresis: a rolling ball's cloth contact must not flicker.
        const float enterAt = trigger ? 0.0f : CONTACT_OFFSET;
        // With an offset of 0.01, a solid pair starts touching at a gap of 0.01 and ends above
        // 0.02, while a trigger pair starts at 0 and ends above 0.01.
        const float stayAt = trigger ? CONTACT_OFFSET : 2.0f * CONTACT_OFFSET;
        // Whatever the solver pushed apart was a contact, however far apart it did so.
        const bool now = minDistance <= (was ? stayAt : enterAt) || (!trigger && pushed);
        // A pair is stored only once it touches, so near misses don't fill the list.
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
        // Queued ahead of the once-per-step check below, so listeners also hear of a touch that
        // ends and starts again within one step.
        if (!trigger && ((a->m_body && a->m_body->m_substepListener) || (b->m_body && b->m_body->m_substepListener)))
            substepBegins.push_back({a, b, PreStepVelocity(b) - PreStepVelocity(a)});
        // The first touch of a step supplies the velocity and points for the report; a later one
        // in the same step only updates the touching state.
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
            // Halfway between the two surfaces, whether they overlap or leave a gap.
            cp.point = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
            cp.normal = towardsA * ToVec3(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            sum += cp.normal;
        }
        // Opposing normals can cancel out, and normalising a zero sum would give NaN.
        p->normal = glm::length(sum) > 0 ? glm::normalize(sum) : Vec3(0.0f);
    }
    // Pairs whose contacts have vanished altogether were not met above, so they end here.
    for (Pair& p : pairs) {
        if (p.seen == substepSerial || !p.touching) continue;
        p.touching = false;
        p.endOrder = ++orderSerial;
    }
    TellSubstepBegins();
}

// After the whole substep's pairs are known, so a listener sees every contact of that substep.
void PhysicsWorld::Impl::TellSubstepBegins() {
    for (size_t i = 0; i < substepBegins.size(); ++i) {
        // Copied and reached by index, so the entry stays valid whatever a listener does to the
        // list.
        const Begin begin = substepBegins[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? begin.a : begin.b;
            Collider* other = side == 0 ? begin.b : begin.a;
            // An earlier listener may have destroyed either collider or taken away its body.
            if (!self->IsAlive() || !other->IsAlive() || !self->m_body) continue;
            SubstepContactListener* listener = self->m_body->m_substepListener;
            if (!listener) continue;
            // Each side gets the other's velocity minus its own. If a moves at 3 towards a resting
            // b, a hears -3 and b hears +3 along that axis.
            const SubstepContact contact{other, side == 0 ? begin.relativeVelocity : -begin.relativeVelocity,
                                         substepSerial};
            listener->OnSubstepContact(*self->m_body, contact);
        }
    }
    substepBegins.clear();
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *m_impl;
    // Returns before anything is touched, so events still waiting from an earlier step are kept.
    if (dt <= 0) return;
    // Has to come before the count, since it can rebuild colliders and wake bodies.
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
        // Cleared only after all substeps, since every piece applies its part, and ahead of the
        // kinematic check so that nothing lingers there. Kinematic bodies keep the pose their
        // transform gives them.
        rb->m_pendingAcceleration = Vec3(0.0f);
        rb->m_pendingAngularAcceleration = Vec3(0.0f);
        if (rb->isKinematic()) continue;
        const btTransform& pose = rb->body().getWorldTransform();
        Transform& t = rb->transform();
        t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
        // Without this the next SyncPoses would treat the solver's own result as a move from
        // outside.
        rb->m_shapeCollider->m_poseVersion = t.version();
    }
    m.CollectEvents();
}

void PhysicsWorld::Impl::CollectEvents() {
    events.clear();
    reported.clear();
    for (Pair& p : pairs) {
        // A pair that starts and ends within the step gives both events, the enter with the lower
        // order. One that parts and touches again within the step gives neither if it was touching
        // at the start.
        const bool enter = !p.touchingAtStart && p.touchedThisStep;
        const bool exit = !p.touching && (p.touchingAtStart || p.touchedThisStep);
        if (enter || exit) {
            const int index = static_cast<int>(reported.size());
            // A copy, because the pair itself may be erased below. Events refer to it by index, as
            // reported can still grow and move.
            reported.push_back(p);
            if (enter) events.push_back({p.a, p.b, p.trigger, true, p.beginOrder, index});
            if (exit) events.push_back({p.a, p.b, p.trigger, false, p.endOrder, index});
        }
        p.touchingAtStart = p.touching;
        p.touchedThisStep = false;
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.touching; }), pairs.end());
    // Trigger events go first; within each kind the order is that in which touches began and
    // ended.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.trigger != y.trigger) return x.trigger;
        return x.order < y.order;
    });
}

// ---- reports -----------------------------------------------------------------------------------------------

template <class F> static void ForEachReceiver(Collider& receiver, F&& f) {
    GameObject& self = receiver.gameObject();
    Rigidbody* rb = receiver.attachedRigidbody();
    // Null when the body sits on the collider's own object, so its behaviours aren't told twice.
    GameObject* bodyObject = rb && &rb->gameObject() != &self ? &rb->gameObject() : nullptr;
    for (GameObject* go : {&self, bodyObject}) {
        if (!go || !go->activeInHierarchy()) continue;
        // Disabled behaviours hear reports too, as the game's scripts expect. Index loop: a report may add components.
        for (size_t i = 0; i < go->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
            if (b && b->IsAlive() && b->HasAwoken()) f(*b);
        }
    }
}

// Sends each event to both sides, a's first. A handler must not run FixedStep, which would clear
// the events this loop is reading.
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
            // Stored values are seen from a: the velocity is b's minus a's and the normal points
            // towards a. Flipping both for b gives each receiver the other's relative velocity and
            // a normal pointing at itself.
            const float sign = side == 0 ? 1.0f : -1.0f;
            c.relativeVelocity = sign * p.relativeVelocity;
            // An exit carries no normal or contact points, only the velocity recorded when the
            // touch began.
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
    // A second call before the next step therefore reports nothing twice.
    m.events.clear();
}

} // namespace engine
