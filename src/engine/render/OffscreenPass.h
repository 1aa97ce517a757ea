#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <span>

namespace engine {

class Material;
class Mesh;

// One mesh of an off-screen picture, placed by its model matrix.
struct OffscreenItem {
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    const Material* material = nullptr;
};

// What RenderSystem::DrawToTexture draws: a camera's matrices, one directional light and the
// meshes, in the order given. The items are only read during the call.
struct OffscreenPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    // Alpha 0 leaves the picture see-through where nothing was drawn.
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
    Vec3 ambient{0.45f};
    // The way the light travels.
    Vec3 lightDirection{0.0f, 0.0f, -1.0f};
    Vec3 lightColor{1.0f};
    std::span<const OffscreenItem> items;
};

} // namespace engine
