#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>

namespace engine {

void BoxCollider::SetSize(const Vec3& value) {
    m_size = glm::max(glm::abs(value), Vec3(1e-5f));
    MarkShapeDirty();
}

void BoxCollider::SetCenter(const Vec3& value) {
    m_center = value;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& lossyScale) {
    const Vec3 half = 0.5f * m_size * lossyScale;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The margin sits inside the box; keep it small against thin boxes.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace engine
