/*
 * Ties a light's registration with the render system to its own lifetime.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

Light::Light() {
    RenderSystem::Get().Register(this);
}

Light::~Light() {
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

} // namespace engine
