/*
 * Turns a list of points into a camera-facing ribbon, rebuilt on each draw. The setters only edit
 * the points; Draw measures the whole line, then walks it again, widening each point into two
 * edges and joining them to the previous pair with two triangles.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace engine {

LineRenderer::LineRenderer() {
    sharedMaterial = std::make_shared<Material>(ShaderKind::Unlit);
    m_points.reserve(8);
    // Eight points make seven segments of six vertices, 42 in all, which fits.
    m_vertices.reserve(48);
}

void LineRenderer::SetPositionCount(int count) {
    m_points.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount()) m_points[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_points[static_cast<size_t>(index)] : Vec3(0.0f);
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
    m_points.assign(points.begin(), points.end());
}

void LineRenderer::Draw(DrawContext& ctx) {
    // Cleared before the early return, so lastVertices() is empty when nothing is drawn.
    m_vertices.clear();
    const size_t n = m_points.size();
    if (n < 2 || !sharedMaterial) return;
    const Mat4& toWorld = transform().localToWorldMatrix();
    auto world = [&](size_t i) { return useWorldSpace ? m_points[i] : Vec3(toWorld * Vec4(m_points[i], 1.0f)); };
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i)
        total += glm::length(world(i) - world(i - 1));
    float along = 0.0f;
    Vec3 prevL{0.0f}, prevR{0.0f};
    Color prevC;
    float prevU = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = world(i);
        if (i > 0) along += glm::length(p - world(i - 1));
        const Vec3 tangent = VectorMath::Normalized(i + 1 < n ? world(i + 1) - p : p - world(i - 1));
        // The fraction of length covered, not of points; a line of zero length keeps the start
        // values.
        const float t = total > 0.0f ? along / total : 0.0f;
        const float w = startWidth + (endWidth - startWidth) * t;
        Vec3 side = VectorMath::Normalized(glm::cross(tangent, ctx.cameraPosition - p));
        // The cross product vanishes when the line runs straight at the camera or two points
        // coincide.
        if (side == Vec3(0.0f)) side = ctx.cameraRight;
        const Vec3 l = p - side * (w * 0.5f), r = p + side * (w * 0.5f);
        const Color c = Color::Lerp(startColor, endColor, t);
        const float u = textureMode == LineTextureMode::Tile ? along / std::max(w, 1e-4f) : t;
        if (i > 0) {
            m_vertices.push_back({prevL, Vec2(prevU, 0), prevC});
            m_vertices.push_back({prevR, Vec2(prevU, 1), prevC});
            m_vertices.push_back({r, Vec2(u, 1), c});
            m_vertices.push_back({prevL, Vec2(prevU, 0), prevC});
            m_vertices.push_back({r, Vec2(u, 1), c});
            m_vertices.push_back({l, Vec2(u, 0), c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
        prevU = u;
    }
    ctx.DrawTriangles(m_vertices.data(), m_vertices.size(), *sharedMaterial);
}

} // namespace engine
