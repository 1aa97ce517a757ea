/*
 * Sizes a background to whole texture tiles that cover the screen at the pixel-perfect camera's
 * scale. It runs once from Start, so a later change of screen size needs another Resize call.
 */
#include "foundation/framework/TiledBg2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/framework/PixelPerfectCamera2D.h"

#include <cmath>

namespace Plimber {

void TiledBg2D::Start() {
    const auto& render = engine::RenderSystem::Get();
    Resize(render.screenWidth(), render.screenHeight());
}

void TiledBg2D::Resize(int screenWidth, int screenHeight) {
    const PixelPerfectCamera2D* main = PixelPerfectCamera2D::main();
    if (!main) {
        engine::Log::Warning("[TiledBg2D] No PixelPerfectCamera2D instantiated;");
        return;
    }
    // Rounded up to leave no gap: 1920 pixels over a 256 texture at scale 2 is 3.75, so 4 tiles.
    const float nx = m_scaleHor ? std::ceil(static_cast<float>(screenWidth) / (m_texSize.x * main->scale())) : 1.0f;
    const float ny = m_scaleVer ? std::ceil(static_cast<float>(screenHeight) / (m_texSize.y * main->scale())) : 1.0f;
    transform().SetLocalScale(engine::Vec3(nx * m_texSize.x, ny * m_texSize.y, 1.0f));
    // The material is shared, so other renderers using it get this tiling too.
    if (auto* renderer = GetComponent<engine::Renderer>(); renderer && renderer->sharedMaterial)
        renderer->sharedMaterial->mainTextureScale = engine::Vec2(nx, ny);
}

} // namespace Plimber
