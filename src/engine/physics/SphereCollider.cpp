/*
 * Gives a collider its Bullet sphere, sized by the largest scale axis, and marks the shape dirty
 * when radius or centre changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float value) {
    // Zero or negative input becomes 0.00001.
    m_radius = std::max(value, 1e-5f);
    MarkShapeDirty();
}

void SphereCollider::SetCenter(const Vec3& value) {
    m_center = value;
    MarkShapeDirty();
}

float SphereCollider::worldRadius() const {
    // Mirrored axes count by size: scale (-2, 1, 1) turns radius 0.5 into 1.
    const Vec3 s = glm::abs(transform().lossyScale());
    return m_radius * std::max({s.x, s.y, s.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& lossyScale) {
    return std::make_unique<btSphereShape>(m_radius * std::max({lossyScale.x, lossyScale.y, lossyScale.z}));
}

} // namespace engine
