#include "engine/physics/BallContactAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <cmath>

namespace engine::bullet {

BallContactAlgorithm::BallContactAlgorithm(btPersistentManifold* manifold,
                                           const btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                           PreviousCentreFn previous, const bool* aheadBounces)
    : btActivatingCollisionAlgorithm(info, a, b), m_manifold(manifold), m_previous(previous),
      m_aheadBounces(aheadBounces) {
    if (!m_manifold) {
        m_manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        m_ownManifold = true;
    }
}

BallContactAlgorithm::~BallContactAlgorithm() {
    if (m_ownManifold && m_manifold) m_dispatcher->releaseManifold(m_manifold);
}

void BallContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_manifold && m_ownManifold) manifolds.push_back(m_manifold);
}

// The centre of a wrapped sphere at the start of its last motion (the wrapper may sit off the body's origin).
static btVector3 StartCentre(const btCollisionObjectWrapper* w, PreviousCentreFn previous) {
    const btVector3 now = w->getWorldTransform().getOrigin();
    btVector3 origin;
    if (!previous || !previous(*w->getCollisionObject(), origin)) return now;
    return origin + (now - w->getCollisionObject()->getWorldTransform().getOrigin());
}

void BallContactAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                            const btDispatcherInfo&, btManifoldResult* result) {
    if (!m_manifold) return;
    result->setPersistentManifold(m_manifold);
    const auto* sa = static_cast<const btSphereShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btSphereShape*>(b->getCollisionShape());
    const btScalar ra = sa->getRadius();
    const btScalar rb = sb->getRadius();
    const btScalar reach = ra + rb;

    // One point a pair; an old point would keep the normal of an earlier substep.
    m_manifold->clearManifold();
    const btVector3 d1 = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
    const btScalar dist = d1.length();
    if (dist > reach + result->m_closestPointDistanceThreshold) return;

    // Normal at first touch along the straight motion d(s) = d0 + s (d1 - d0), s in [0, 1].
    btVector3 normal = dist > SIMD_EPSILON ? d1 / dist : btVector3(1, 0, 0);
    const btVector3 d0 = StartCentre(a, m_previous) - StartCentre(b, m_previous);
    const btVector3 e = d1 - d0;
    const btScalar ee = e.length2();
    const btScalar c0 = d0.length2() - reach * reach;
    if (c0 > 0 && ee > SIMD_EPSILON) {
        const btScalar half = d0.dot(e);
        const btScalar disc = half * half - ee * c0;
        if (disc >= 0) {
            const btScalar s = (-half - std::sqrt(disc)) / ee;
            if (s >= 0 && s <= 1) {
                const btVector3 touch = d0 + s * e;
                const btScalar len = touch.length();
                if (len > SIMD_EPSILON) normal = touch / len;
            }
        }
    }

    // Depth along the impact normal: the solver then separates the pair along that line.
    // A hair apart counts as touching: a gap would let the solver take it off the bounce, by as much as the gap
    // over whatever is left of the substep.
    const btScalar gap = d1.dot(normal) - reach;
    const bool ahead = gap > TOUCH_SLACK;
    const btScalar depth = ahead ? gap : std::min(gap, btScalar(0));
    const btVector3 centreA = a->getWorldTransform().getOrigin();
    const btVector3 centreB = b->getWorldTransform().getOrigin();
    result->addContactPoint(normal, centreB + normal * rb, depth);
    if (m_manifold->getNumContacts() == 0) return;
    // Bullet puts the point on A at B's point plus the depth, off A's line of centres when the normal is the impact
    // one; the impulse would then spin both balls. Keep both points on their own centre's line.
    btManifoldPoint& pt = m_manifold->getContactPoint(0);
    const bool swapped = m_manifold->getBody0() != a->getCollisionObject();
    const btVector3 onA = centreA - normal * ra;
    const btVector3 onB = centreB + normal * rb;
    const btCollisionObject* objA = a->getCollisionObject();
    const btCollisionObject* objB = b->getCollisionObject();
    pt.m_positionWorldOnA = swapped ? onB : onA;
    pt.m_positionWorldOnB = swapped ? onA : onB;
    pt.m_localPointA = (swapped ? objB : objA)->getWorldTransform().invXform(pt.m_positionWorldOnA);
    pt.m_localPointB = (swapped ? objA : objB)->getWorldTransform().invXform(pt.m_positionWorldOnB);
    // A point ahead of the touch only keeps the pair from passing through each other: the world steps them to the
    // touch, where the bounce happens. Bouncing here as well would bounce them early by a share set by the gap.
    if (ahead && !(m_aheadBounces && *m_aheadBounces)) pt.m_combinedRestitution = 0;
    // No push-out folded into the velocities: how deep a pair happened to overlap when it was found would
    // otherwise add to the bounce, and a cut would part at an angle set by where in the substep it fell.
    pt.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
    pt.m_contactERP = 0;
}

btCollisionAlgorithm* BallContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BallContactAlgorithm));
    return new (memory) BallContactAlgorithm(nullptr, info, a, b, previous, aheadBounces);
}

} // namespace engine::bullet
