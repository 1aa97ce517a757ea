/*
 * Links the fitter to its RectTransform and, during layout, sets sizeDelta so that the node takes
 * its preferred size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Awake() {
    RectTransform::Of(gameObject()).fitter = this;
}
void ContentSizeFitter::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->fitter == this) rt->fitter = nullptr;
}

void ContentSizeFitter::Fit(RectTransform& self) {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vec2 parentSize(0.0f);
    if (RectTransform* p = self.parentRect()) parentSize = p->size();
    const Vec2 span = parentSize * (self.anchorMax - self.anchorMin);
    const float width = horizontalFit == FitMode::Unconstrained ? span.x + self.sizeDelta.x : 0.0f;
    const Vec2 pref = PreferredSize(self, width);
    // The anchored span is taken off because layout adds it back: a span of 200 and a preferred
    // width of 260 give a sizeDelta of 60.
    if (horizontalFit == FitMode::PreferredSize) self.sizeDelta.x = pref.x - span.x;
    if (verticalFit == FitMode::PreferredSize) self.sizeDelta.y = pref.y - span.y;
}

} // namespace engine::ui
