#pragma once

#include "engine/math/Vector.h"
#include "engine/render/RenderVersion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangles in object space. Generated shapes stand in for authored models: the game builds
// every table part and ball from these.
class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Bump after editing vertices or indices so the GPU copy is refreshed.
    void MarkChanged() { m_version = NextRenderVersion(); }
    uint64_t version() const { return m_version; }
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // A UV sphere; u runs once around the Y axis, v from the bottom pole to the top.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    // Along Y, centred on the origin, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // In the XZ plane facing +Y; the UVs repeat `tiles` times.
    static std::shared_ptr<Mesh> Plane(float width, float depth, Vec2 tiles = Vec2(1.0f));
    // A flat disc in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 32);
    // The wall of a cylinder along Y from `bottom` to `top`, open at both ends, over the arc from
    // `fromRadians` to `toRadians` (0 on +X, turning towards +Z); normals face the axis, for the
    // inside of a hole. v runs from 0 at the bottom to 1 at the top.
    static std::shared_ptr<Mesh> Tube(float radius, float bottom, float top, float fromRadians, float toRadians,
                                      int segments = 32);
    // A flat ring in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Ring(float inner, float outer, int segments = 32);
    // A cushion running along X: the back face at z = 0, the nose at z = depth. The nose is
    // `length - 2 * cut` long, so the ends slope towards the pockets.
    static std::shared_ptr<Mesh> CushionStrip(float length, float depth, float height, float cut);

private:
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uvScale = Vec2(1.0f));
    uint64_t m_version = NextRenderVersion();
};

} // namespace engine
