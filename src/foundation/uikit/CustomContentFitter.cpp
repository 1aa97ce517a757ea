/*
 * Walks the rectangle tree depth first, so inner sizes are settled before outer ones are measured.
 * Rectangles without a fitter are walked through but not resized.
 */
#include "foundation/uikit/CustomContentFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::UI {

namespace {
engine::Vec2 SizeOf(const engine::ui::RectTransform& r) {
    // sizeDelta is the full size only when the anchors coincide.
    return r.anchorMin == r.anchorMax ? r.sizeDelta : r.size();
}
} // namespace

void CustomContentFitter::RefreshSize() {
    RefreshTransformSize(engine::ui::RectTransform::Of(gameObject()));
}

void CustomContentFitter::RefreshTransformSize(engine::ui::RectTransform& r) {
    RectBounds bounds;
    auto* f = r.gameObject().GetComponent<CustomContentFitter>();
    for (engine::Transform* child : r.transform().children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        auto* k = child->gameObject().GetComponent<engine::ui::RectTransform>();
        if (!k) continue;
        RefreshTransformSize(*k);
        if (!f) continue;
        // Arranged again after the child's resize, before its position is read.
        if (f->verticalLayoutGroup) f->verticalLayoutGroup->Arrange(r);
        // A child at y -30 with height 20 covers 30 to 50.
        bounds.Encapsulate({k->anchoredPosition.x, -k->anchoredPosition.y}, SizeOf(*k));
    }
    if (!f) return;
    // Also keeps the bounds finite when no child is active.
    bounds.Encapsulate({0.0f, 0.0f}, f->_baseSize);
    r.SetSize(bounds.max - bounds.min);
}

} // namespace Korvane::UI
