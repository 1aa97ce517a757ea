#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btPersistentManifold;

namespace engine::bullet {

// Where a body's centre was before the motion that brought it to its current pose; false for bodies that don't move.
using PreviousCentreFn = bool (*)(const btCollisionObject& object, btVector3& centre);

// Sphere-sphere contacts whose normal is the line of centres at the moment of impact, found by winding both spheres
// back along their last substep's motion. Overlap-based normals are tens of degrees off at break speeds.
class BallContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    // Balls closer than this touch. Points farther ahead don't bounce (unless told to): a bounce there would come
    // early by an amount set by the gap. The world steps closing balls to their touch instead.
    static constexpr btScalar TOUCH_SLACK = 1e-3f;

    BallContactAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                         const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                         PreviousCentreFn previous, const bool* aheadBounces);
    ~BallContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        PreviousCentreFn previous = nullptr;
        // Set while the world can no longer step balls to their touch: points ahead of it bounce as Bullet's do.
        const bool* aheadBounces = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* m_manifold = nullptr;
    bool m_ownManifold = false;
    PreviousCentreFn m_previous;
    const bool* m_aheadBounces = nullptr;
};

} // namespace engine::bullet
