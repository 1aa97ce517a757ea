/*
 * Counts each draw call, then forwards it to the backend if there is one, so a headless run counts
 * the same calls.
 */
#include "engine/render/DrawContext.h"

#include "engine/render/GlBackend.h"

namespace engine {

void DrawContext::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
    ++drawCalls;
    if (backend) backend->DrawMesh(mesh, model, material);
}

void DrawContext::DrawTriangles(const DynamicVertex* vertices, size_t count, const Material& material) {
    ++drawCalls;
    if (backend) backend->DrawTriangles(vertices, count, material);
}

} // namespace engine
