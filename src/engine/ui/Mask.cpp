/*
 * Registers the mask on its object's RectTransform when it wakes and clears only its own
 * registration when destroyed.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Mask::Awake() {
    RectTransform::Of(gameObject()).mask = this;
}
void Mask::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->mask == this) rt->mask = nullptr;
}

} // namespace engine::ui
