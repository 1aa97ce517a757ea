#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class ScrollRect;
}

namespace Korvane::UI::Casino {

// A horizontal scroll view in whole pages: it lays the content's active children out one slot
// apart (a gentle wave up and down, like a path), springs to a page and settles on the nearest
// page when the player lets go. The first `leadingSlots` children are spacers, not pages.
class PagedScroll final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::ScrollRect> scroll;
    float pageWidth = 240.0f;
    float waveHeight = 0.0f;
    float springForce = 10.0f;
    int leadingSlots = 0;

    int PageCount() const { return m_pageCount; }
    void SetPageCount(int count);
    int CurrentPage() const;
    // Springs to the page; at once when `instant`.
    void ChangePage(int page, bool instant = false);
    // The player drags it, or it is on its way to a page.
    bool Moving() const;
    // Places the content's active children in their slots.
    void LayoutSlots();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float ContentXFor(int page) const;
    void SettleOnNearest();
    int m_pageCount = 0;
};

} // namespace Korvane::UI::Casino
