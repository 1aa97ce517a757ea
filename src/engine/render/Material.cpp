/*
 * Resolves a material's draw order and handles its properties addressed by name.
 */
#include "engine/render/Material.h"

namespace engine {

int Material::effectiveRenderQueue() const {
    // An explicit queue beats alpha: with queue 2000 and alpha 0.5 the result is 2000, so
    // blended() is false.
    if (renderQueue >= 0) return renderQueue;
    return color.a < 1.0f ? RenderQueue::Transparent : RenderQueue::Geometry;
}

void Material::SetTextureScale(const std::string& name, Vec2 scale) {
    if (name == "_MainTex") mainTextureScale = scale;
}

void Material::SetTextureOffset(const std::string& name, Vec2 offset) {
    if (name == "_MainTex") mainTextureOffset = offset;
}

int Material::GetInt(const std::string& name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

} // namespace engine
