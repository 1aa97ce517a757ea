/*
 * Collects the renderers on and below its object once at the start, then in each fixed step
 * derives a queue number from the target's canvas and writes it to their materials when it differs
 * from the last one.
 */
#include "foundation/uikit/RenderQueueModifier.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void RenderQueueModifier::Start() {
    std::vector<engine::Renderer*> found;
    gameObject().GetComponentsInChildren(found, true);
    _renderers.assign(found.begin(), found.end());
}

void RenderQueueModifier::FixedUpdate() {
    engine::ui::Graphic* target = m_target.Get();
    // No widget, or one not laid out on a canvas yet: wait.
    if (!target || !target->rectTransform().canvas()) return;
    // A canvas order of 5 gives 3006 in front and 3004 behind.
    const int q = UI_QUEUE + target->rectTransform().canvas()->sortOrder + (m_type == RenderType::FRONT ? 1 : -1);
    if (q == _lastQueue) return;
    _lastQueue = q;
    for (const auto& r : _renderers)
        if (engine::Renderer* renderer = r.Get(); renderer && renderer->sharedMaterial)
            renderer->material().renderQueue = q;
}
