/*
 * Keeps a renderer registered with the render system from construction to destruction.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::Renderer() {
    RenderSystem::Get().Register(this);
}

Renderer::~Renderer() {
    // Find can yield null, and then there is nothing to unregister from.
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

Material& Renderer::material() {
    if (!m_ownsMaterial) {
        // Without a shared material a default one is made, so the returned reference has an
        // object.
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        m_ownsMaterial = true;
    }
    return *sharedMaterial;
}

Vec3 Renderer::sortPosition() const {
    return transform().position();
}

} // namespace engine
