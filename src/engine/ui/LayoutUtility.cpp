/*
 * Finds a wanted size in a fixed order: an enabled layout group wins over an enabled label, and
 * the rectangle's own size comes last.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Vec2 PreferredSize(RectTransform& rect, float widthLimit) {
    if (rect.layoutGroup && rect.layoutGroup->enabled()) return rect.layoutGroup->Preferred(rect);
    if (auto* text = dynamic_cast<Text*>(rect.graphic); text && text->enabled()) return text->PreferredSize(widthLimit);
    return rect.anchorMin == rect.anchorMax ? rect.sizeDelta : rect.size();
}

} // namespace engine::ui
