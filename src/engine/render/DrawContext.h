#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstddef>

namespace engine {

class Camera;
class GlBackend;
class Material;
class Mesh;

// A vertex of geometry rebuilt every frame (lines, particles), in world space.
struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// What a renderer sees while it draws: the camera of this pass and the backend, if any.
class DrawContext {
public:
    const Camera* camera = nullptr;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Vec3 cameraRight{1.0f, 0.0f, 0.0f};
    Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    GlBackend* backend = nullptr; // null when headless
    int drawCalls = 0;

    void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material);
    // Triangles, three vertices each.
    void DrawTriangles(const DynamicVertex* vertices, size_t count, const Material& material);
};

} // namespace engine
