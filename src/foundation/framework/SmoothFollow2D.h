#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <optional>

namespace engine {
class Camera;
}

namespace Plimber {

// A 2D area the view may not leave.
struct Bounds2D {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
};

// Moves a 2D camera after a target once it strays beyond a margin, each axis on its own, kept
// inside an optional area.
class SmoothFollow2D : public engine::Behaviour {
public:
    engine::Transform* m_target = nullptr;
    engine::Vec2 m_margin{1.0f, 1.0f};
    bool m_smooth = true;
    engine::Vec2 m_smoothSpeed{4.0f, 4.0f};
    engine::Camera* m_camera = nullptr;
    std::optional<Bounds2D> m_cameraLimit;
    float z = 0.0f;

    bool isFollowing() const { return m_following && m_target; }
    void SetFollowing(bool value) { m_following = value && m_target; }
    bool hasBounds() const { return m_cameraLimit.has_value() && m_camera; }
    void SetCameraLimit(const Bounds2D& limit);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Transform* m_t = nullptr;
    Bounds2D m_bounds;
    bool m_following = true;
};

} // namespace Plimber
