/*
 * Wraps one Bullet rigid body and keeps its mass, gravity, pose and sleep state in line with the
 * component's own fields. Velocity and impulse calls change the Bullet body at once, while forces
 * and accelerations add up in pending sums for the next game step. Calls that set motion end by
 * waking the body, because a sleeping one would not move. Awake finds the PhysicsWorld; until then
 * the setters still work on the Bullet body but notify nobody.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;

Rigidbody::Rigidbody() {
    // There is no motion state and no shape yet: PlaceBody writes the pose, and the unit inertia
    // stands until ApplyMassProperties replaces it.
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, nullptr, btVector3(1, 1, 1));
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    // Sleep is ours (see PhysicsWorld); Bullet's thresholds would freeze slow balls.
    info.m_linearSleepingThreshold = 0;
    info.m_angularSleepingThreshold = 0;
    m_body = std::make_unique<btRigidBody>(info);
    // With no collider behind the pointer, PairAllowed refuses every pair this body could form.
    m_body->setUserPointer(nullptr);
}

Rigidbody::~Rigidbody() {
    m_active = false;
    if (m_world && m_shapeCollider) m_world->OnBodyRemoved(*this);
}

void Rigidbody::Awake() {
    m_world = &Engine::Current().Service<PhysicsWorld>();
    const Transform& t = transform();
    PlaceBody(t.position(), t.rotation());
}

void Rigidbody::OnEnable() {
    m_active = true;
    if (m_world) m_world->OnBodyChanged(*this);
}

void Rigidbody::OnDisable() {
    m_active = false;
    if (m_world) m_world->OnBodyRemoved(*this);
}

bool Rigidbody::isSimulated() const {
    // Bullet gives an object a broadphase handle only while it is in a world.
    return m_shapeCollider && m_body->getBroadphaseHandle() && !m_isKinematic;
}

void Rigidbody::SetMass(float value) {
    // The floor keeps the divisions by mass in AddForce finite, and Bullet would take a mass of
    // zero for a static body. Zero, negative and NaN values all become 1e-7.
    m_mass = value > 1e-7f ? value : 1e-7f;
    ApplyMassProperties();
}

void Rigidbody::ApplyMassProperties() {
    btRigidBody& b = *m_body;
    if (m_isKinematic) {
        // Zero mass gives a zero inverse mass, so contacts cannot push a kinematic body.
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Fallback for a body without a shape: mass 2 gives an inertia of (2, 2, 2).
        btVector3 inertia(m_mass, m_mass, m_mass);
        if (b.getCollisionShape()) b.getCollisionShape()->calculateLocalInertia(m_mass, inertia);
        b.setMassProps(m_mass, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Only the state left over from being kinematic is replaced, so changing the mass of a
        // sleeping body doesn't wake it.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
    }
    b.updateInertiaTensor();
    // Gravity comes after the mass because Bullet stores it as a force, scaled by the mass the
    // body has at that moment.
    ApplyGravity();
}

void Rigidbody::ApplyGravity() {
    btRigidBody& b = *m_body;
    if (m_useGravity && !m_isKinematic) {
        // Bullet hands the world's gravity to bodies without this flag when they are added or the
        // world's gravity changes. The other branch sets it so that its zero survives.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(m_world ? ToBt(m_world->gravity()) : btVector3(0, -9.81f, 0));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetUseGravity(bool value) {
    m_useGravity = value;
    ApplyGravity();
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (m_isKinematic == value) return;
    m_isKinematic = value;
    m_restTime = 0;
    ApplyMassProperties();
    if (m_world) m_world->OnBodyChanged(*this);
    WakeUp();
}

Vec3 Rigidbody::velocity() const {
    return m_isKinematic ? Vec3(0.0f) : ToVec3(m_body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (m_isKinematic) return;
    m_body->setLinearVelocity(ToBt(v));
    WakeUp();
}

Vec3 Rigidbody::angularVelocity() const {
    return m_isKinematic ? Vec3(0.0f) : ToVec3(m_body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (m_isKinematic) return;
    m_body->setAngularVelocity(ToBt(w));
    WakeUp();
}

Vec3 Rigidbody::position() const {
    return ToVec3(m_body->getWorldTransform().getOrigin());
}
Quat Rigidbody::rotation() const {
    return ToQuat(m_body->getWorldTransform().getRotation());
}

void Rigidbody::PlaceBody(const Vec3& p, const Quat& q) {
    const btTransform pose = ToBt(p, q);
    m_body->setWorldTransform(pose);
    // Same pose on both sides: Bullet reads a kinematic body's velocity from their difference.
    m_body->setInterpolationWorldTransform(pose);
    // The history jumps along with the body, so PreviousCentre doesn't report a teleport as
    // motion. After a move from x = 0 to x = 5 both centres are at 5.
    m_prevPosition = p;
    m_lastStart = p;
}

void Rigidbody::SetPosition(const Vec3& p) {
    // The Transform and the body must agree before OnBodyMoved is called. Velocity is left alone,
    // so a moving body goes on from the new place.
    transform().SetPosition(p);
    PlaceBody(p, rotation());
    if (m_world) m_world->OnBodyMoved(*this);
    WakeUp();
}

void Rigidbody::SetRotation(const Quat& q) {
    transform().SetRotation(q);
    PlaceBody(position(), q);
    if (m_world) m_world->OnBodyMoved(*this);
    WakeUp();
}

void Rigidbody::MovePosition(const Vec3& p) {
    SetPosition(p);
}
void Rigidbody::MoveRotation(const Quat& q) {
    SetRotation(q);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        // Stored as acceleration, so repeated calls add up: a force of 10 on mass 2 adds 5. An
        // Impulse of 10 changes the velocity by 5 right away.
        m_pendingAcceleration += force / m_mass;
        break;
    case ForceMode::Acceleration:
        m_pendingAcceleration += force;
        break;
    case ForceMode::Impulse:
        m_body->setLinearVelocity(m_body->getLinearVelocity() + ToBt(force / m_mass));
        break;
    case ForceMode::VelocityChange:
        m_body->setLinearVelocity(m_body->getLinearVelocity() + ToBt(force));
        break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (m_isKinematic) return;
    // PlaceBody changes the rotation without refreshing the world-space tensor, so a torque right
    // after SetRotation would otherwise use the old orientation.
    m_body->updateInertiaTensor();
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        m_pendingAngularAcceleration += ToVec3(m_body->getInvInertiaTensorWorld() * t);
        break;
    case ForceMode::Acceleration:
        m_pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        m_body->setAngularVelocity(m_body->getAngularVelocity() + m_body->getInvInertiaTensorWorld() * t);
        break;
    case ForceMode::VelocityChange:
        m_body->setAngularVelocity(m_body->getAngularVelocity() + t);
        break;
    }
    WakeUp();
}

Vec3 Rigidbody::inertiaTensor() const {
    const btVector3 inv = m_body->getInvInertiaDiagLocal();
    // A kinematic body has zero inverse inertia and reads as 0 here instead of dividing by zero.
    auto one = [](btScalar x) { return x > 0 ? 1.0f / x : 0.0f; };
    return Vec3(one(inv.x()), one(inv.y()), one(inv.z()));
}

void Rigidbody::Sleep() {
    FallAsleep();
    // Unlike automatic sleep, an explicit one also forgets the rest time gathered so far.
    m_restTime = 0;
}

void Rigidbody::FallAsleep() {
    if (m_isKinematic) return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->clearForces();
    // Pending pushes go too, or one given before the sleep could still act after waking.
    m_pendingAcceleration = Vec3(0.0f);
    m_pendingAngularAcceleration = Vec3(0.0f);
    m_body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    m_restTime = 0;
    if (!m_isKinematic) m_body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return !m_isKinematic && m_body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
