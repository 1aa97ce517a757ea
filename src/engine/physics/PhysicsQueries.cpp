/*
 * Answers rays, sphere sweeps and capsule overlap checks against the Bullet world. Each query
 * turns away degenerate input, calls SyncPoses so that transforms changed since the last step are
 * seen, then runs a Bullet test whose callback picks colliders by layer mask. Rays and sweeps also
 * test each candidate against the starting point or sphere, and turn Bullet's hit fraction into a
 * distance along the normalised direction. For spheres and boxes the sweep replaces Bullet's
 * contact with one worked out from the solid itself.
 */
#include "engine/core/Layers.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::ToBt;
using bullet::ToVec3;
using namespace physics_detail;

namespace {

// Bullet needs a finite end point, so this stands in for infinity. It caps finite distances too:
// 50000 becomes 10000.
constexpr float UNLIMITED_DISTANCE = 1e4f;

// Closest point of a collider's solid to p, and whether the solid is of a kind we can answer for.
bool ClosestPointOnSolid(const Collider& c, const Vec3& p, Vec3& closest) {
    const Transform& t = c.transform();
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        const Vec3 centre = c.worldCenter();
        const Vec3 d = p - centre;
        const float len = glm::length(d);
        const float r = s->worldRadius();
        // A point inside is its own closest point. That branch also takes p at the centre, where
        // len is 0 and the division would fail.
        closest = len <= r ? p : centre + d * (r / len);
        return true;
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        const Quat q = t.rotation();
        // The absolute scale keeps half non-negative under mirroring, since clamp needs its lower
        // bound below its upper one.
        const Vec3 half = 0.5f * b->size() * glm::abs(t.lossyScale());
        const Vec3 local = glm::inverse(q) * (p - c.worldCenter());
        closest = c.worldCenter() + q * glm::clamp(local, -half, half);
        return true;
    }
    // Here closest is left unset, so callers must check the result before reading it.
    return false;
}

bool OverlapsSphere(const Collider& c, const Vec3& centre, float radius) {
    Vec3 closest;
    if (!ClosestPointOnSolid(c, centre, closest)) return false;
    // Merely touching at exactly radius is no overlap. With radius 0 the length test cannot pass,
    // which leaves the equality to decide.
    return glm::length(closest - centre) < radius || closest == centre;
}

} // namespace

namespace {

// Writes out only on success, so callers must test the result before using it.
bool QueryCandidate(const btBroadphaseProxy* proxy, uint32_t mask, const Collider*& out) {
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c || !c->isInWorld() || !(mask & Layers::MaskOf(c->layer()))) return false;
    out = c;
    return true;
}

// Bullet asks needsCollision before the exact shape test, so a rejected collider can't hide one
// behind it. The override replaces Bullet's own group and mask check.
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

// The caller must fill in mask, origin, direction, radius and length before the sweep. The
// formulas below need direction to have unit length.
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
            // Ray against sphere with a unit direction. Sweeping radius 0.5 from the origin along
            // x at a unit sphere centred on x = 5: reach 1.5, b = -5, disc = 25 - 22.75 = 2.25, t
            // = 5 - 1.5 = 3.5. If there is no root within the sweep, Bullet's fraction stands.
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
            // With the centre practically on the solid there is no direction to normalise. Then,
            // as for other kinds of collider, Bullet's normal is kept but turned against the
            // sweep.
            if (ClosestPointOnSolid(*c, at, closest) && glm::length(at - closest) > 1e-5f) {
                n = glm::normalize(at - closest);
                p = closest;
            } else if (glm::dot(n, direction) > 0) {
                n = -n;
            }
        }
        // Compares the refined fraction, so that best, point and normal belong to the same hit. On
        // a tie the earlier one stays.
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
        // Negative distance means penetration and zero means touching; points with a gap left
        // between them don't count.
        if (cp.getDistance() <= 0) found = true;
        return 0;
    }
};

// Infinity and NaN give the cap. Zero and negative values pass through, and the callers reject
// them.
float QueryLength(float maxDistance) {
    return std::isfinite(maxDistance) ? std::min(maxDistance, UNLIMITED_DISTANCE) : UNLIMITED_DISTANCE;
}

} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask) {
    Impl& m = *m_impl;
    const float len = glm::length(direction);
    const float dist = QueryLength(maxDistance);
    // The direction's length doesn't scale the distance: (0, 0, 2) with a maximum of 5 still ends
    // 5 units away. Near-zero directions are refused before the division below.
    if (len < 1e-6f || dist <= 0) return false;
    m.SyncPoses();
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * dist);
    RayCallback cb(from, to, layerMask, origin);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // A null hit asks for a yes or no only. On a miss the caller's struct is left untouched.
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
    // The two points are the centres of the end caps: 2 apart with radius 0.5 makes a capsule 3
    // long. Points that coincide give no axis, so a plain sphere is used.
    probe.setCollisionShape(height > 1e-6f ? static_cast<btCollisionShape*>(&capsule) : &sphere);
    OverlapCallback cb;
    cb.mask = layerMask;
    m.world.contactTest(&probe, cb);
    return cb.found;
}

} // namespace engine
