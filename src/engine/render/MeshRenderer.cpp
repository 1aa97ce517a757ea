/*
 * Hands the mesh and its material to the draw context, placed by the object's local-to-world
 * matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {

void MeshRenderer::Draw(DrawContext& ctx) {
    if (!mesh || !sharedMaterial) return;
    ctx.DrawMesh(*mesh, transform().localToWorldMatrix(), *sharedMaterial);
}

} // namespace engine
