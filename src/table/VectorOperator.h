#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Ray.h"

#include <cstdint>

namespace engine {
class Collider;
class Transform;
} // namespace engine

// What a sweep met first, reduced to what the prediction needs.
struct BallContact {
    engine::Vec3 normal{0.0f};
    bool hitBody = false; // the thing hit carries a rigid body: a ball
    bool flatten = false; // a cushion or obstacle layer: the result stays on the table plane
};

// Table vector maths: ball and cushion predictions, projections onto the table plane, box frames.
// Frames are transforms read without their scale unless a function says otherwise.
class VectorOperator {
public:
    static constexpr float SPIN_TOWARDS_CUSHION = 0.35f;
    static constexpr float WALL_SPIN_FACTOR = 0.009f;

    // Sweeps a ball of radius r (from one radius behind it) along its velocity and predicts the first contact.
    // No hit: zero, hitCollider none, hitBallVelocity untouched.
    static engine::Vec3 getBallVelocity(float radius, const engine::Vec3& currentVelocity,
                                        const engine::Vec3& currentPosition, uint32_t hitCheckMask, float maxDistance,
                                        engine::Vec3& hitBallVelocity, engine::Collider*& hitCollider,
                                        float rotationDisplacementX);
    static engine::Vec3 getBallWallVelocity(float radius, const engine::Vec3& currentVelocity,
                                            const engine::Vec3& currentPosition, uint32_t hitCheckMask,
                                            float maxDistance, float angularVelocityY);

    // The moving ball's velocity after meeting `contact`; hitBallVelocity gets the struck ball's.
    static engine::Vec3 PredictContact(const engine::Vec3& currentVelocity, const BallContact& contact,
                                       engine::Vec3& hitBallVelocity, float rotationDisplacementX);
    // Cushion rebound bent by spin about the vertical axis.
    static engine::Vec3 PredictWallContact(const engine::Vec3& currentVelocity, const engine::Vec3& hitNormal,
                                           float angularVelocityY);

    static engine::Vec3 getPerpendicularToVector(const engine::Vec3& direction, const engine::Vec3& origin);
    static engine::Vec3 getProjectXZ(const engine::Vec3& currentVector, bool saveLength);
    static engine::Vec3 getPerpendicularXZ(const engine::Vec3& normal);
    static engine::Vec3 getBallVelocity(const engine::Vec3& currentVelocity, const engine::Vec3& hitNormal);

    static engine::Vec3 getRayNormal(const engine::Ray& ray, const engine::Vec3& point);
    static float getRayDistance(const engine::Ray& ray, const engine::Vec3& point);
    static engine::Vec3 getRayPoint(const engine::Ray& ray, const engine::Vec3& point);

    static engine::Vec3 getLocalPosition(const engine::Transform& parent, const engine::Vec3& wordPosition);
    static engine::Vec3 getWordPosition(const engine::Transform& parent, const engine::Vec3& localPosition);
    // Box size is the cube's world scale. A negative radius grows the box by |radius|.
    static bool sphereInCube(const engine::Vec3& point, float radius, const engine::Transform& cube);
    static bool cubeInCube(const engine::Transform& cube1, const engine::Transform& cube2);
    static void KeepInCube(const engine::Transform& cube, float radius, engine::Transform& sphere);
    // Where a held ball of that radius may stand for the finger at hitPoint; height never changes.
    static void MoveBallInQuad(const engine::Transform& cube, float radius, const engine::Vec3& hitPoint,
                               engine::Vec3& position);
    static void keepToFace(engine::Transform& objectTokeep, engine::Transform& keeper, engine::Vec3& normal,
                           engine::Vec3& point, const engine::Vec3& wallNormal, const engine::Vec3& wallPoint,
                           const engine::Vec3& wordUp);

    static float localCylindricalAngle(const engine::Transform& parent, const engine::Vec3& child);
    static engine::Vec3 localCylindricalPosition(const engine::Transform& parent, const engine::Vec3& child);
    static bool pointInAngle(const engine::Vec3& point, const engine::Transform& cylindr, float min_angle,
                             float max_angle);
    static bool sphereInCylindr(const engine::Vec3& point, float radius, const engine::Transform& cylindr,
                                float min_angle, float max_angle);
};
