/*
 * Moves a camera, or its own object when no camera is set, towards a target in x and y while z
 * stays as Awake found it. LateUpdate first picks the new position, eased or direct, and then
 * clamps it to the limit, so the limit has the last word. Clamping needs a camera, whose size
 * gives the visible area.
 */
#include "foundation/framework/SmoothFollow2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace Plimber {

void SmoothFollow2D::Awake() {
    m_t = m_camera ? &m_camera->transform() : &transform();
    z = m_t->position().z;
}

void SmoothFollow2D::Start() {
    if (hasBounds()) m_bounds = *m_cameraLimit;
}

void SmoothFollow2D::SetCameraLimit(const Bounds2D& limit) {
    m_cameraLimit = limit;
    if (hasBounds()) m_bounds = limit;
}

void SmoothFollow2D::LateUpdate() {
    if (!isFollowing() || !m_t) return;
    const engine::Vec3 p = m_t->position();
    const engine::Vec3 target = m_target->position();
    float x = p.x, y = p.y;
    if (m_smooth) {
        const float dt = engine::Time::Get().deltaTime;
        // Inside the margin the axis rests. With margin 1, speed 4 and a 0.02 s frame, a gap of 2
        // shrinks by 0.16; the clamp stops a long frame from overshooting.
        if (std::abs(x - target.x) > m_margin.x) x += (target.x - x) * engine::Mathf::Clamp01(m_smoothSpeed.x * dt);
        if (std::abs(y - target.y) > m_margin.y) y += (target.y - y) * engine::Mathf::Clamp01(m_smoothSpeed.y * dt);
    } else {
        x = target.x;
        y = target.y;
    }
    if (hasBounds()) {
        const auto& render = engine::RenderSystem::Get();
        const float h = m_camera->orthographicSize;
        // Half the view's width, from half its height: size 5 at 1920x1080 gives about 8.89.
        const float w =
            h * static_cast<float>(render.screenWidth()) / static_cast<float>(std::max(1, render.screenHeight()));
        // The lower end first, then the upper: an area smaller than the view keeps it at the upper end.
        if (x < m_bounds.min.x + w) x = m_bounds.min.x + w;
        if (x > m_bounds.max.x - w) x = m_bounds.max.x - w;
        if (y < m_bounds.min.y + h) y = m_bounds.min.y + h;
        if (y > m_bounds.max.y - h) y = m_bounds.max.y - h;
    }
    m_t->SetPosition(engine::Vec3(x, y, z));
}

} // namespace Plimber
