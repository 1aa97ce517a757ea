/*
 * A box for the collider base, held as full edge lengths and a local centre; world scale is
 * applied when the shape is built, not to the stored values.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;

    const Vec3& size() const { return m_size; }
    void SetSize(const Vec3& value);
    const Vec3& center() const { return m_center; }
    void SetCenter(const Vec3& value);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& lossyScale) override;
    Vec3 localCenter() const override { return m_center; }

private:
    Vec3 m_size{1.0f};
    Vec3 m_center{0.0f};
};

} // namespace engine
