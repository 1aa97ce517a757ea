#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes. Disabling it (or its object) takes it out of the world: no contacts, triggers or query hits.
// Friction and bounciness of a contact are the averages of the two colliders'.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool value);
    float friction() const { return m_friction; }
    void SetFriction(float value);
    float bounciness() const { return m_bounciness; }
    void SetBounciness(float value);
    // The body on this object or its nearest parent.
    Rigidbody* attachedRigidbody() const;
    int layer() const;

    // Internal: the Bullet object that stands for this collider while it is in the world.
    btCollisionObject* collisionObject() const { return m_object; }
    btCollisionShape* shape() const { return m_shape.get(); }
    // Builds the shape for the current size and world scale.
    void RefreshShape();
    bool ShapeOutdated() const;
    // Centre of the shape in world space.
    Vec3 worldCenter() const;
    bool isInWorld() const { return m_inWorld; }
    // Smallest half extent of the shape: how far the collider may move in one substep.
    float extent() const { return m_extent; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // Size changed: rebuild now, so queries see it at once.
    void MarkShapeDirty();
    // The shape at this world scale, centred on the collider's centre.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& lossyScale) = 0;
    virtual Vec3 localCenter() const { return Vec3(0.0f); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btCollisionShape> m_shape;      // what the object uses (a compound when off-centre)
    std::unique_ptr<btCollisionShape> m_innerShape; // the plain shape inside that compound
    std::unique_ptr<btCollisionObject> m_ownObject; // used when no body on this object drives the shape
    btCollisionObject* m_object = nullptr;
    Rigidbody* m_body = nullptr; // the body this collider shapes, if any
    Vec3 m_builtScale{0.0f};
    uint64_t m_poseVersion = ~uint64_t(0);
    int m_builtLayer = -1;
    float m_extent = 0.5f;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;
    bool m_isTrigger = false;
    bool m_shapeDirty = true;
    bool m_inWorld = false;
};

} // namespace engine
