#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <memory>

class btRigidBody;

namespace engine {

class PhysicsWorld;
class Collider;
class SubstepContactListener;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Kept for the developer toggle; the step is already fine enough that no ball tunnels, so every mode simulates alike.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// A simulated body. Its shape is the collider on the same object; it leaves the world with its object.
// Every setter that can start motion wakes the body, so a stroke on a sleeping ball always moves it.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float value);
    // Per-step factor max(0, 1 - drag * 0.02) on the velocity, however many substeps the step takes.
    float drag() const { return m_drag; }
    void SetDrag(float value) { m_drag = value; }
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float value) { m_angularDrag = value; }
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float value) { m_maxAngularVelocity = value; }
    float maxDepenetrationVelocity() const { return m_maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float value) { m_maxDepenetrationVelocity = value; }
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return m_detectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { m_detectionMode = mode; }

    // A kinematic body reads zero velocity.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    // Teleports: the body and its Transform move at once, and the body wakes.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // Force and Acceleration act over the next game step; Impulse and VelocityChange at once.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Diagonal of the inertia tensor in the body's frame.
    Vec3 inertiaTensor() const;

    // Sleep zeroes both velocities and holds the body until something touches it or sets its motion.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Internal: the world's view of the body.
    btRigidBody& body() { return *m_body; }
    const btRigidBody& body() const { return *m_body; }
    // The collider that gives the body its shape, if any.
    Collider* shapeCollider() const { return m_shapeCollider; }
    // In the world and moved by the solver.
    bool isSimulated() const;
    const Vec3& previousSubstepPosition() const { return m_prevPosition; }
    // Hears this body's contacts at the substep they begin; none by default. The listener must outlive its setting.
    void SetSubstepContactListener(SubstepContactListener* listener) { m_substepListener = listener; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyMassProperties();
    void ApplyGravity();
    // Automatic sleep keeps the rest time: a ball woken by a still neighbour's island falls asleep again at once, so
    // a touching group comes to rest together instead of waking each other in turn.
    void FallAsleep();
    void PlaceBody(const Vec3& p, const Quat& q);

    std::unique_ptr<btRigidBody> m_body;
    PhysicsWorld* m_world = nullptr;
    Collider* m_shapeCollider = nullptr;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    float m_maxDepenetrationVelocity = 1e10f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    CollisionDetectionMode m_detectionMode = CollisionDetectionMode::Discrete;
    // Accelerations from Force and Acceleration calls, spread over the next game step.
    Vec3 m_pendingAcceleration{0.0f};
    Vec3 m_pendingAngularAcceleration{0.0f};
    float m_restTime = 0.0f;
    // Centre before the previous substep and before the current one: the motion that led into this substep's contacts.
    Vec3 m_prevPosition{0.0f};
    Vec3 m_lastStart{0.0f};
    Vec3 m_preStepVelocity{0.0f};
    float m_dragFactor = 1.0f;
    float m_angularDragFactor = 1.0f;
    bool m_active = false;
    SubstepContactListener* m_substepListener = nullptr;
};

} // namespace engine
