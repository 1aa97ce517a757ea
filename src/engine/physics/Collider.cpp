/*
 * Ties a collider to the physics world and keeps its Bullet shape in step with its size and world
 * scale. Enabling adds it and disabling removes it; a new trigger flag or shape takes it out and
 * adds it back, while friction and bounciness go straight to the live object. RefreshShape has the
 * subclass build the shape, and ShapeOutdated tells when that is due.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (m_world && m_inWorld) m_world->Remove(*this);
}

void Collider::OnEnable() {
    if (!m_world) m_world = &Engine::Current().Service<PhysicsWorld>();
    m_world->Add(*this);
}

void Collider::OnDisable() {
    if (m_world) m_world->Remove(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (m_isTrigger == value) return;
    m_isTrigger = value;
    if (m_inWorld) {
        m_world->Remove(*this);
        m_world->Add(*this);
    }
}

void Collider::SetFriction(float value) {
    m_friction = value;
    if (m_object) m_object->setFriction(value);
}

void Collider::SetBounciness(float value) {
    m_bounciness = value;
    if (m_object) m_object->setRestitution(value);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

int Collider::layer() const {
    return gameObject().layer();
}

void Collider::MarkShapeDirty() {
    m_shapeDirty = true;
    if (m_inWorld) {
        m_world->Remove(*this);
        m_world->Add(*this);
    }
}

static Vec3 AbsScale(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

bool Collider::ShapeOutdated() const {
    if (m_shapeDirty || !m_shape) return true;
    const Vec3 s = AbsScale(transform());
    // The tolerance keeps rounding noise in the world scale from forcing a rebuild.
    return glm::any(glm::greaterThan(glm::abs(s - m_builtScale), Vec3(1e-6f)));
}

void Collider::RefreshShape() {
    const Vec3 scale = AbsScale(transform());
    std::unique_ptr<btCollisionShape> inner = BuildShape(scale);
    // The offset scales with the object: a centre of (0, 2, 0) at scale 0.5 puts the child at
    // height 1. The compound doesn't own its child, so m_innerShape keeps it alive.
    const Vec3 c = localCenter() * scale;
    if (c != Vec3(0.0f)) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)), inner.get());
        m_innerShape = std::move(inner);
        m_shape = std::move(compound);
    } else {
        m_shape = std::move(inner);
        m_innerShape.reset();
    }
    btVector3 lo, hi;
    m_shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = 0.5f * (hi - lo);
    // A centred 2 x 4 x 6 box at scale 1 gives 1, and the floor keeps very flat shapes above zero.
    m_extent = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
    m_builtScale = scale;
    m_shapeDirty = false;
}

Vec3 Collider::worldCenter() const {
    return transform().TransformPoint(localCenter());
}

} // namespace engine
