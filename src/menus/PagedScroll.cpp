/*
 * Maps page numbers to content positions and back, so that a scroll view rests on whole pages.
 * Awake sets up the scroll view, and OnEnable listens for the end of a movement, which leads
 * through SettleOnNearest to CurrentPage and ChangePage. SetPageCount must be given a positive
 * count first: with no pages, ChangePage does nothing and CurrentPage answers 0.
 */
#include "menus/PagedScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Korvane::UI::Casino {

void PagedScroll::Awake() {
    if (!scroll) scroll = GetComponent<engine::ui::ScrollRect>();
    if (!scroll) return;
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false;
    // Unrestricted movement lets the content rest wherever a page's centre needs it, also beyond
    // the view's own bounds.
    scroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
}

void PagedScroll::OnEnable() {
    if (scroll) scroll->onStoppedMoving.AddListener([this] { SettleOnNearest(); }, this);
}

void PagedScroll::OnDisable() {
    if (scroll) scroll->onStoppedMoving.RemoveOwner(this);
}

void PagedScroll::SetPageCount(int count) {
    m_pageCount = std::max(0, count);
}

float PagedScroll::ContentXFor(int page) const {
    // The content moves left to bring a slot's centre to x 0. With one leading slot and a width of
    // 240, page 2 is slot 3: -(3 + 0.5) * 240 = -840.
    return -(static_cast<float>(page + leadingSlots) + 0.5f) * pageWidth;
}

int PagedScroll::CurrentPage() const {
    if (!scroll || !scroll->content || m_pageCount <= 0 || pageWidth <= 0.0f) return 0;
    // Undoes ContentXFor: at x -840 and width 240 this gives 840 / 240 - 0.5 = 3, less one leading
    // slot is page 2.
    const float slot = -scroll->content->anchoredPosition.x / pageWidth - 0.5f;
    const int page = static_cast<int>(std::lround(slot)) - leadingSlots;
    return std::clamp(page, 0, m_pageCount - 1);
}

void PagedScroll::ChangePage(int page, bool instant) {
    if (!scroll || !scroll->content || m_pageCount <= 0) return;
    page = std::clamp(page, 0, m_pageCount - 1);
    engine::Vec2 target(ContentXFor(page), scroll->content->anchoredPosition.y);
    if (instant) {
        // Any spring or drag speed ends first, or it could carry the content off the target again.
        scroll->StopMovement();
        scroll->content->anchoredPosition = target;
        return;
    }
    scroll->SpringTo(target, springForce);
}

bool PagedScroll::Moving() const {
    return scroll && (scroll->dragging() || scroll->springing());
}

void PagedScroll::SettleOnNearest() {
    ChangePage(CurrentPage());
}

void PagedScroll::LayoutSlots() {
    if (!scroll || !scroll->content) return;
    int slot = 0;
    for (engine::Transform* child : scroll->content->transform().children()) {
        engine::GameObject& object = child->gameObject();
        // Inactive children take no slot, so the active ones stay without gaps.
        if (!object.activeSelf()) continue;
        auto& rt = engine::ui::RectTransform::Of(object);
        rt.anchorMin = rt.anchorMax = engine::Vec2(0.0f, 0.5f);
        const float wave = waveHeight * std::sin(static_cast<float>(slot) * 1.1f);
        rt.anchoredPosition = engine::Vec2((static_cast<float>(slot) + 0.5f) * pageWidth, wave);
        ++slot;
    }
    auto& content = *scroll->content;
    content.sizeDelta.x = static_cast<float>(slot) * pageWidth;
}

} // namespace Korvane::UI::Casino
