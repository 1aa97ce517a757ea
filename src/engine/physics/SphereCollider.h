#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// World radius = radius times the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;

    float radius() const { return m_radius; }
    void SetRadius(float value);
    const Vec3& center() const { return m_center; }
    void SetCenter(const Vec3& value);
    float worldRadius() const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& lossyScale) override;
    Vec3 localCenter() const override { return m_center; }

private:
    float m_radius = 0.5f;
    Vec3 m_center{0.0f};
};

} // namespace engine
