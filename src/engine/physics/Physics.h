#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <limits>

namespace engine {

// Queries and settings of the running engine's physics world. Queries hit triggers too, and never report a
// collider that already contains (or, for casts, overlaps) the origin.
class Physics {
public:
    static constexpr float DEFAULT_CONTACT_OFFSET = 0.01f;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = ALL_LAYERS);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS);
    static bool CheckCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t layerMask = ALL_LAYERS);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vec3 gravity();
    static void SetGravity(const Vec3& value);
};

} // namespace engine
