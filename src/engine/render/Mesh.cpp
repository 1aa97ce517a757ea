/*
 * Builds indexed triangle meshes for basic shapes, each returned as a new mesh owned by the
 * caller. Flat-sided shapes are assembled from AddQuad, which gives each face its own four
 * vertices and one normal. Curved shapes lay down rows or pairs of vertices and then index them as
 * a grid or a fan. Where a curve closes, the first position is repeated with the final texture
 * coordinate, so the texture does not run backwards across the last segment.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 Mesh::boundsMin() const {
    Vec3 m(0.0f);
    if (vertices.empty()) return m;
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh that lies away from it. An empty mesh reports zero for both corners.
    m = vertices[0].position;
    for (const auto& v : vertices)
        m = glm::min(m, v.position);
    return m;
}

Vec3 Mesh::boundsMax() const {
    Vec3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices[0].position;
    for (const auto& v : vertices)
        m = glm::max(m, v.position);
    return m;
}

// The normal is cross(b - a, d - a), so the corners must run counter-clockwise seen from the side
// that should be lit. Those two edges must not be parallel or zero, or there is no direction to
// normalize.
void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uvScale) {
    const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, Vec2(0, 0)});
    vertices.push_back({b, n, Vec2(uvScale.x, 0)});
    vertices.push_back({c, n, Vec2(uvScale.x, uvScale.y)});
    vertices.push_back({d, n, Vec2(0, uvScale.y)});
    // Indices are offset by the vertices already present: a second quad has base 4 and adds 4, 5,
    // 6 and 4, 6, 7, splitting along the a-c diagonal.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Fewer than three segments or two rings would enclose no volume, so smaller requests are
    // raised.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * glm::pi<float>(); // from the bottom pole
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * glm::two_pi<float>();
            const Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            m->vertices.push_back({n * radius, n, Vec2(u, v)});
        }
    }
    // Each row holds segments + 1 vertices, so b sits directly above a in the next row. With 16
    // segments and 8 rings that is 17 * 9 = 153 vertices. At the poles a whole row shares one
    // position, and half the triangles there have no area.
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * stride + s, b = a + stride;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Corner order decides each face's outward normal. For the first, p0 to p3 is +y and p0 to p1
    // is +x, and their cross product is -z.
    m->AddQuad(p[0], p[3], p[2], p[1]); // -z
    m->AddQuad(p[5], p[6], p[7], p[4]); // +z
    m->AddQuad(p[4], p[7], p[3], p[0]); // -x
    m->AddQuad(p[1], p[2], p[6], p[5]); // +x
    m->AddQuad(p[3], p[7], p[6], p[2]); // +y
    m->AddQuad(p[4], p[0], p[1], p[5]); // -y
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float t = u * glm::two_pi<float>();
        const Vec3 n(std::cos(t), 0.0f, std::sin(t));
        m->vertices.push_back({n * radius + Vec3(0, -hy, 0), n, Vec2(u, 0)});
        m->vertices.push_back({n * radius + Vec3(0, hy, 0), n, Vec2(u, 1)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        // Side vertices come in bottom and top pairs, so segment s starts at 2 * s and borrows the
        // pair of segment s + 1.
        const uint32_t a = s * 2;
        m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // The caps get vertices of their own because their normals point along y, while the side's
    // point outwards. Both fans use the same index order, so their winding agrees and only the
    // stored normals differ.
    for (float side : {-1.0f, 1.0f}) {
        const auto centre = static_cast<uint32_t>(m->vertices.size());
        const Vec3 n(0, side, 0);
        m->vertices.push_back({Vec3(0, hy * side, 0), n, Vec2(0.5f)});
        for (int s = 0; s <= segments; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
            const Vec2 c(std::cos(t), std::sin(t));
            // Maps the unit circle from -1..1 to 0..1, so angle 0 lands at uv (1, 0.5).
            m->vertices.push_back({Vec3(c.x * radius, hy * side, c.y * radius), n, c * 0.5f + 0.5f});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
            m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, Vec2 tiles) {
    auto m = std::make_shared<Mesh>();
    const float hx = width * 0.5f, hz = depth * 0.5f;
    m->AddQuad(Vec3(-hx, 0, -hz), Vec3(-hx, 0, hz), Vec3(hx, 0, hz), Vec3(hx, 0, -hz), tiles);
    return m;
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const Vec3 n(0, 1, 0);
    m->vertices.push_back({Vec3(0.0f), n, Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const Vec2 c(std::cos(t), std::sin(t));
        m->vertices.push_back({Vec3(c.x * radius, 0, c.y * radius), n, c * 0.5f + 0.5f});
    }
    // Vertex 0 is the centre, and 2 + s stays in range because the rim has segments + 1 vertices.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        m->indices.insert(m->indices.end(), {0, 1 + s, 2 + s});
    return m;
}

std::shared_ptr<Mesh> Mesh::Tube(float radius, float bottom, float top, float fromRadians, float toRadians,
                                 int segments) {
    auto m = std::make_shared<Mesh>();
    // One segment is enough, since the arc may be open and need not enclose anything.
    segments = std::max(segments, 1);
    for (int s = 0; s <= segments; ++s) {
        const float f = static_cast<float>(s) / static_cast<float>(segments);
        const float t = fromRadians + (toRadians - fromRadians) * f;
        const Vec3 out(std::cos(t), 0.0f, std::sin(t));
        // Normals point at the axis, so the wall is lit from the inside. An arc from 0 to pi in
        // two segments places pairs at 0, pi/2 and pi.
        m->vertices.push_back({out * radius + Vec3(0, bottom, 0), -out, Vec2(f, 0)});
        m->vertices.push_back({out * radius + Vec3(0, top, 0), -out, Vec2(f, 1)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t i = s * 2;
        m->indices.insert(m->indices.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Ring(float inner, float outer, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const Vec3 n(0, 1, 0);
    for (int s = 0; s <= segments; ++s) {
        const float f = static_cast<float>(s) / static_cast<float>(segments);
        const float t = f * glm::two_pi<float>();
        const Vec3 c(std::cos(t), 0.0f, std::sin(t));
        // Here u runs round the ring and v goes from the inner to the outer edge.
        m->vertices.push_back({c * inner, n, Vec2(f, 0)});
        m->vertices.push_back({c * outer, n, Vec2(f, 1)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t i = s * 2;
        m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::CushionStrip(float length, float depth, float height, float cut) {
    auto m = std::make_shared<Mesh>();
    const float hx = length * 0.5f;
    // With length 2 and cut 0.1 the nose spans -0.9 to 0.9. The clamp stops a cut larger than half
    // the length from crossing the nose's ends over.
    const float nx = std::max(hx - cut, 0.0f);
    // Back edge at z = 0 is full length; the nose at z = depth is shorter by the pocket cuts.
    const Vec3 b0(-hx, 0, 0), b1(hx, 0, 0), n0(-nx, 0, depth), n1(nx, 0, depth);
    const Vec3 up(0, height, 0);
    // Five faces are added and the underside is left open. The corner order makes the normals
    // point up or outwards.
    m->AddQuad(b0 + up, n0 + up, n1 + up, b1 + up); // top
    m->AddQuad(n0, n1, n1 + up, n0 + up);           // nose
    m->AddQuad(b1, b0, b0 + up, b1 + up);           // back
    m->AddQuad(b0, n0, n0 + up, b0 + up);           // left slope
    m->AddQuad(n1, b1, b1 + up, n1 + up);           // right slope
    return m;
}

} // namespace engine
