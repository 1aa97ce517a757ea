/*
 * Pairs shared geometry with the material slot of the base renderer; either may be null, and then
 * nothing is drawn.
 */
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh(std::move(mesh)) {
        sharedMaterial = std::move(material);
    }

    std::shared_ptr<Mesh> mesh;
    void Draw(DrawContext& ctx) override;
};

} // namespace engine
