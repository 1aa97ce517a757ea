/*
 * Converts points between world, viewport (0 to 1 across the camera's rectangle) and screen
 * pixels, and builds the matrices for drawing. The way out goes through view and projection; the
 * way back needs no inverse matrix, since it scales the view's half size at the given depth along
 * the transform's axes. In both directions z stays the distance in front of the camera, so results
 * can be fed back in.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Camera::Camera() {
    RenderSystem::Get().Register(this);
}

Camera::~Camera() {
    // Find may return null, so a camera can outlive the render system.
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

Camera* Camera::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::pixelWidth() const {
    const auto& rs = RenderSystem::Get();
    // At least one pixel, so aspect never divides by zero. Half of 1281 pixels rounds to 641.
    return std::max(1, static_cast<int>(std::lround(rect.width * rs.SceneArea().width)));
}

int Camera::pixelHeight() const {
    const auto& rs = RenderSystem::Get();
    return std::max(1, static_cast<int>(std::lround(rect.height * rs.SceneArea().height)));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Vec3 p = t.position();
    // The world is left-handed (+Z forward), so the view is too.
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Mat4 view = worldToCameraMatrix();
    const Vec4 v = view * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * v;
    // In perspective w is the distance ahead, which is zero in the camera's own plane; such points
    // get the viewport centre. Behind the camera w is negative and mirrors x and y, so callers
    // must check the sign of z.
    if (std::abs(clip.w) < 1e-12f) return Vec3(0.5f, 0.5f, v.z);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const Vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    Vec3 local;
    if (orthographic) {
        local = Vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, vp.z);
    } else {
        // Half the view height at that depth: 90 degrees and z = 10 give 10.
        const float h = std::tan(glm::radians(fieldOfView) * 0.5f) * vp.z;
        local = Vec3(ndc.x * h * aspect(), ndc.y * h, vp.z);
    }
    const Transform& t = transform();
    return t.position() + t.right() * local.x + t.up() * local.y + t.forward() * local.z;
}

Vec3 Camera::ScreenToViewport(const Vec3& s) const {
    const auto& rs = RenderSystem::Get();
    const RenderSystem::Area area = rs.SceneArea();
    // With the area at x = 100, 800 wide, and a rectangle covering its right half, x0 is 500 and
    // pixel 700 maps to 0.5.
    const float x0 = area.x + rect.x * area.width;
    const float y0 = area.y + rect.y * area.height;
    return Vec3((s.x - x0) / static_cast<float>(pixelWidth()), (s.y - y0) / static_cast<float>(pixelHeight()), s.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const auto& rs = RenderSystem::Get();
    const Vec3 vp = WorldToViewportPoint(world);
    const RenderSystem::Area area = rs.SceneArea();
    return Vec3(area.x + rect.x * area.width + vp.x * static_cast<float>(pixelWidth()),
                area.y + rect.y * area.height + vp.y * static_cast<float>(pixelHeight()), vp.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewport(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    Ray r;
    // Rays start on the near plane, not at the camera, so nothing closer is hit.
    r.origin = ViewportToWorldPoint(Vec3(vp.x, vp.y, nearClipPlane));
    if (orthographic) {
        r.direction = transform().forward();
    } else {
        const Vec3 far = ViewportToWorldPoint(Vec3(vp.x, vp.y, farClipPlane));
        r.direction = glm::normalize(far - r.origin);
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewport(screen));
}

} // namespace engine
