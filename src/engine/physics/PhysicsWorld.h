#pragma once

#include "engine/core/System.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class Rigidbody;

// Owns the Bullet world. One game step runs as several substeps, as many as keep the fastest body within one
// radius per substep; pairs are collected across the substeps and reported once after the step, triggers first,
// in the order the pairs began.
class PhysicsWorld final : public System {
public:
    static constexpr int MAX_SUBSTEPS = 12;
    // A substep is cut short at most this many times for balls that touch within it.
    static constexpr int MAX_IMPACT_SPLITS = 16;
    // Automatic sleep: mass-normalised kinetic energy below this for SLEEP_DELAY seconds.
    static constexpr float SLEEP_ENERGY = 0.005f;
    static constexpr float SLEEP_DELAY = 0.4f;
    // Contacts slower than this don't bounce.
    static constexpr float BOUNCE_THRESHOLD = 2.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return 100; }
    void FixedStep(float dt) override;
    void DispatchFixedStepEvents() override;

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, uint32_t layerMask);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                    uint32_t layerMask);
    bool CheckCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t layerMask);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    Vec3 gravity() const;
    void SetGravity(const Vec3& value);

    // Substeps the last game step took.
    int lastSubstepCount() const;

    // Membership, driven by the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void OnBodyChanged(Rigidbody& body);
    void OnBodyRemoved(Rigidbody& body);
    // A teleport through the body: the Transform was already moved, don't push it back.
    void OnBodyMoved(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
