/*
 * Links the group to its RectTransform, where layout reads it, and on destruction clears the link
 * only if still its own.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::Awake() {
    RectTransform::Of(gameObject()).canvasGroup = this;
}
void CanvasGroup::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->canvasGroup == this) rt->canvasGroup = nullptr;
}

} // namespace engine::ui
