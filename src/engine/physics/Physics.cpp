/*
 * A static front for physics queries and settings: each call finds the current engine's
 * PhysicsWorld and forwards its arguments, with no state kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Looked up on each call rather than cached, so calls follow whichever engine is current.
static PhysicsWorld& World() {
    return Engine::Current().Service<PhysicsWorld>();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return World().Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
    // A null hit asks for the yes or no alone; both overloads share one world query.
    return World().Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask) {
    return World().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask);
}

bool Physics::CheckCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t layerMask) {
    return World().CheckCapsule(start, end, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}

Vec3 Physics::gravity() {
    return World().gravity();
}
// Gravity is held by the world, so this changes it for the current engine's world alone.
void Physics::SetGravity(const Vec3& value) {
    World().SetGravity(value);
}

} // namespace engine
