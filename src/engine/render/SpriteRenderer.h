#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A textured quad in the object's XY plane, facing -Z, `size` world units across.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();

    std::shared_ptr<Texture> sprite;
    Vec2 size{1.0f};
    Color color = Color::White();

    void Draw(DrawContext& ctx) override;

private:
    std::shared_ptr<Mesh> m_quad;
    Material m_drawMaterial{ShaderKind::Unlit};
};

} // namespace engine
