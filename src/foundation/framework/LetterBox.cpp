/*
 * Picks a camera and target aspect in Awake, then sets the camera's view rectangle from the screen
 * size once in Start.
 */
#include "foundation/framework/LetterBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "foundation/framework/DebugU.h"

#include <algorithm>

// Portrait is the inverse of landscape: 16:9 gives about 1.78, or 0.5625 upright.
float LetterBox::AspectOf(Orientation orientation, AspectRatio ratio) {
    float landscape = 16.0f / 9.0f;
    if (ratio == AspectRatio::Aspect3by2) landscape = 3.0f / 2.0f;
    if (ratio == AspectRatio::Aspect16by10) landscape = 16.0f / 10.0f;
    return orientation == Orientation::Landscape ? landscape : 1.0f / landscape;
}

void LetterBox::Awake() {
    // An assigned camera comes first, then one on this object, then the main camera.
    if (!m_targetCamera) m_targetCamera = GetComponent<engine::Camera>();
    if (!m_targetCamera) m_targetCamera = engine::Camera::main();
    if (!m_targetCamera) {
        if (Plimber::DebugU::enabled()) engine::Log::Warning("No camare has been found.");
        engine::Destroy(this);
        return;
    }
    if (m_aspect <= 0.0f) m_aspect = AspectOf(m_orientation, m_aspectRation);
}

void LetterBox::Start() {
    if (!engine::IsAlive(m_targetCamera) || m_aspect <= 0.0f) return;
    const auto& render = engine::RenderSystem::Get();
    const float screen =
        static_cast<float>(render.screenWidth()) / static_cast<float>(std::max(1, render.screenHeight()));
    // On a 4:3 screen with a 16:9 target, s is 0.75, so the view starts at 0.125 and leaves equal
    // bars.
    const float s = screen / m_aspect;
    m_targetCamera->rect = engine::ViewRect{0.0f, (1.0f - s) / 2.0f, 1.0f, s};
}
