/*
 * Lays children one after another along a main axis, x or y by m_vertical, and serves both by
 * indexing vectors with main and cross. Preferred sums sizes along the main axis and takes the
 * largest across it; Arrange measures the run first, then shares out or aligns the leftover and
 * places each child. Both take sizes from ChildSize, which can reach nested groups through
 * PreferredSize.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

Vec2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, float crossLimit) const {
    const bool controlW = childControlWidth, controlH = childControlHeight;
    // sizeDelta counts as a size only where the anchors coincide; a stretched child is measured by
    // its resulting rectangle.
    const Vec2 own = child.anchorMin == child.anchorMax ? child.sizeDelta : child.size();
    if (!controlW && !controlH) return own;
    const Vec2 pref = PreferredSize(child, m_vertical ? crossLimit : 0.0f);
    return {controlW ? pref.x : own.x, controlH ? pref.y : own.y};
}

Vec2 HorizontalOrVerticalLayoutGroup::Preferred(RectTransform& self) {
    const auto& kids = Children(self);
    const int main = m_vertical ? 1 : 0, cross = 1 - main;
    const float crossLimit = self.size().x - padding.left - padding.right;
    Vec2 total(0.0f);
    for (RectTransform* c : kids) {
        const Vec2 s = ChildSize(*c, crossLimit);
        total[main] += s[main];
        total[cross] = std::max(total[cross], s[cross]);
    }
    // With no children, size() - 1 would wrap round to a huge unsigned value.
    if (!kids.empty()) total[main] += spacing * static_cast<float>(kids.size() - 1);
    return total + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const auto& kids = Children(self);
    if (kids.empty()) return;
    const int main = m_vertical ? 1 : 0, cross = 1 - main;
    const Vec2 inner = self.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    const bool expandMain = m_vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = m_vertical ? childForceExpandWidth : childForceExpandHeight;
    const bool controlCross = m_vertical ? childControlWidth : childControlHeight;
    const bool controlMain = m_vertical ? childControlHeight : childControlWidth;
    float used = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids)
        used += ChildSize(*c, inner.x)[main];
    // Three children using 240 of 300 get 20 more each. Expansion takes effect only if the group
    // also controls that axis.
    const float extra = expandMain && controlMain ? std::max(0.0f, inner[main] - used) / kids.size() : 0.0f;
    const Vec2 align = AlignmentFactor();
    // Main-axis offset of the whole run: x from the left, y from the top.
    const float slack = std::max(0.0f, inner[main] - used - extra * static_cast<float>(kids.size()));
    // Expanded children leave no slack, so main-axis alignment then has no effect.
    float pos = slack * (m_vertical ? align.y : align.x);
    for (RectTransform* c : kids) {
        Vec2 s = ChildSize(*c, inner.x);
        s[main] += extra;
        // Stretching comes before the offset is worked out, so a stretched child gets a crossPos
        // of 0.
        if (controlCross && expandCross) s[cross] = inner[cross];
        const float crossPos = (inner[cross] - s[cross]) * (m_vertical ? align.x : align.y);
        const float x = padding.left + (m_vertical ? crossPos : pos);
        const float y = padding.top + (m_vertical ? pos : crossPos);
        Place(*c, x, y, s);
        pos += s[main] + spacing;
    }
    NoteArrangement();
}

} // namespace engine::ui
