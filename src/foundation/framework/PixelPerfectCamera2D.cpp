/*
 * Sets an orthographic camera's size from the native resolution and keeps one instance registered
 * as the main one. Awake registers and sizes; later changes to the settings take effect when
 * Resize is called again.
 */
#include "foundation/framework/PixelPerfectCamera2D.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace Plimber {

PixelPerfectCamera2D* PixelPerfectCamera2D::main() {
    if (!m_main)
        if (engine::Engine* e = engine::Engine::CurrentOrNull()) m_main = e->FindObjectOfType<PixelPerfectCamera2D>();
    return m_main.Get();
}

void PixelPerfectCamera2D::Awake() {
    m_main = this;
    Resize();
}

void PixelPerfectCamera2D::OnDestroy() {
    // An older camera being destroyed must not unregister a newer one.
    if (m_main.Get() == this) m_main.Reset();
}

void PixelPerfectCamera2D::Resize() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera || !camera->orthographic) return;
    const auto& render = engine::RenderSystem::Get();
    const float w = static_cast<float>(render.screenWidth());
    const float h = static_cast<float>(render.screenHeight());
    if (m_basedOn == BasedOn::height) {
        m_scale = h / m_nativeResolution.y;
        // Orthographic size is half the visible height: 1080 pixels over a native 160 gives scale
        // 6.75, and 540 / 6.75 gives 80 at one pixel per unit.
        camera->orthographicSize = (h * 0.5f) / (m_scale * m_pixelsToUnits);
    } else {
        m_scale = w / m_nativeResolution.x;
        // Half the width is divided by the aspect to get half the height.
        camera->orthographicSize = (w * 0.5f) / (m_scale * m_pixelsToUnits) / camera->aspect();
    }
}

} // namespace Plimber
