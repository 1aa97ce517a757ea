/*
 * Draws a sprite as a unit quad: the constructor builds the mesh and a blended unlit material, and
 * Draw combines them with the current sprite, tint and size.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

SpriteRenderer::SpriteRenderer() {
    m_quad = std::make_shared<Mesh>();
    const Vec3 n(0, 0, -1);
    m_quad->vertices = {{Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0)},
                        {Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0)},
                        {Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1)},
                        {Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1)}};
    m_quad->indices = {0, 1, 2, 0, 2, 3};
    sharedMaterial = std::make_shared<Material>(ShaderKind::Unlit);
    sharedMaterial->renderQueue = RenderQueue::Transparent;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!sprite || !sharedMaterial) return;
    // Works on a copy, so the sprite and tint never reach other users of the shared material.
    // Tints multiply: 0.5 over 0.5 gives 0.25.
    m_drawMaterial = *sharedMaterial;
    m_drawMaterial.mainTexture = sprite;
    m_drawMaterial.color = Color(color.r * sharedMaterial->color.r, color.g * sharedMaterial->color.g,
                                 color.b * sharedMaterial->color.b, color.a * sharedMaterial->color.a);
    // The size is applied before the object's own transform, so it stretches along the quad's
    // local axes.
    const Mat4 model = glm::scale(transform().localToWorldMatrix(), Vec3(size.x, size.y, 1.0f));
    ctx.DrawMesh(*m_quad, model, m_drawMaterial);
}

} // namespace engine
