/*
 * Keeps a scroll view resting on whole cards by turning its content's x position into a card index
 * and springing back to that card. Awake finds the grid and scroll view and sets m_ready, without
 * which the other callbacks return early. Start measures the cards, and OnEnable listens for the
 * end of a drag. Buttons, SetIndex and drags all change m_index and then go through
 * UpdatePosition, which wraps or clamps it and starts the spring.
 */
#include "foundation/uikit/UIScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

void UIScrollSnap::Awake() {
    scrollView = GetComponent<engine::ui::ScrollRect>();
    if (!m_grid) m_grid = GetComponent<engine::ui::GridLayoutGroup>();
    if (!m_grid && scrollView && scrollView->content)
        m_grid = scrollView->content->gameObject().GetComponent<engine::ui::GridLayoutGroup>();
    if (!m_grid) {
        engine::Log::Warning("[UIScrollSnap] Grid component is missing. Scroll Snap needs a grid to work;");
        SetEnabled(false);
        return;
    }
    if (!scrollView || !scrollView->content || (!scrollView->horizontal && !scrollView->vertical)) {
        engine::Log::Warning("[UIScrollSnap] Scroll View can't move, Scroll Snap needs a moveable Scroll View;");
        SetEnabled(false);
        return;
    }
    // The snap does the settling: no momentum, and with a loop no edges either.
    scrollView->inertia = false;
    scrollView->movementType =
        m_loop ? engine::ui::ScrollRect::MovementType::Unrestricted : engine::ui::ScrollRect::MovementType::Clamped;
    // With the pivot on the left edge, x does not depend on the content's width, and card i rests
    // at -i * m_cardWidth.
    scrollView->content->pivot.x = 0.0f;
    m_ready = true;
}

void UIScrollSnap::Start() {
    if (!m_ready) return;
    if (m_prevButton) m_prevButton->onClick.AddListener([this] { PreviousCard(); }, this);
    if (m_nextButton) m_nextButton->onClick.AddListener([this] { NextCard(); }, this);
    // One card's pitch includes the gap: a cell of 200 with a spacing of 20 gives 220.
    m_cardWidth = m_grid->cellSize.x + m_grid->spacing.x;
    m_type = scrollView->horizontal && scrollView->vertical ? SnapLogic::Both
             : scrollView->horizontal                       ? SnapLogic::Horizontaly
                                                            : SnapLogic::Verticaly;
    m_elementsCount = 0;
    for (engine::Transform* c : m_grid->transform().children())
        if (c->gameObject().activeInHierarchy()) ++m_elementsCount;
    // With a fixed column count the cards are columns, not children: 8 children in 4 columns make
    // 4 stops.
    if (m_grid->constraint == engine::ui::GridLayoutGroup::Constraint::FixedColumnCount && m_grid->constraintCount > 0)
        m_elementsCount = m_grid->constraintCount;
    UpdatePosition();
}

void UIScrollSnap::OnEnable() {
    if (!m_ready) return;
    scrollView->onStoppedMoving.AddListener([this] { OnDragStopped(); }, this);
    scrollView->onDragStarted.AddListener([this] { OnDragStarted(); }, this);
    // On the first enable the cards are not measured yet, so the positioning is left to Start.
    if (HasStarted()) UpdatePosition();
}

void UIScrollSnap::OnDisable() {
    // The scroll view may be destroyed before this component, and then there is nothing to
    // unsubscribe from.
    if (!m_ready || !scrollView->IsAlive()) return;
    scrollView->onStoppedMoving.RemoveOwner(this);
    scrollView->onDragStarted.RemoveOwner(this);
}

float UIScrollSnap::ContentX() const {
    return scrollView->content->anchoredPosition.x;
}

void UIScrollSnap::OnDragStopped() {
    if (m_cardWidth <= 0.0f) return;
    const float a = -ContentX() / m_cardWidth;
    const float s = a - static_cast<float>(m_index) >= 0.0f ? 1.0f : -1.0f;
    const float lo = m_loop ? -1.0f : 0.0f;
    // A loop allows one step past either end, which the checks below wrap round. With 5 cards,
    // position 4.7 rounds to 5 and becomes 0. The std::max keeps the clamp's bounds in order when
    // there are no cards.
    const float hi = static_cast<float>(m_loop ? m_elementsCount : m_elementsCount - 1);
    // m_snapRange is the share of a card to travel before the index changes. From index 2 with a
    // range of 0.2, position 2.3 becomes 2.3 + 0.3 = 2.6 and rounds to 3; with the default 0.5 it
    // is plain rounding to 2.
    m_index = engine::Mathf::RoundToInt(std::clamp(a + (0.5f - m_snapRange) * s, lo, std::max(lo, hi)));
    if (m_index < 0)
        m_index = m_elementsCount - 1;
    else if (m_index >= m_elementsCount)
        m_index = 0;
    UpdatePosition();
}

void UIScrollSnap::UpdatePosition() {
    if (!m_ready) return;
    const int last = std::max(0, m_elementsCount - 1);
    if (m_index < 0)
        m_index = m_loop ? last : 0;
    else if (m_index > last)
        m_index = m_loop ? 0 : last;
    if (!m_loop) {
        if (m_prevButton && m_prevButton->interactable != (m_index > 0)) m_prevButton->interactable = m_index > 0;
        if (m_nextButton && m_nextButton->interactable != (m_index < last)) m_nextButton->interactable = m_index < last;
    }
    const float target = -m_cardWidth * static_cast<float>(m_index);
    if (ContentX() == target) return;
    scrollView->SpringTo({target, scrollView->content->anchoredPosition.y}, m_springForce);
}

float UIScrollSnap::relativeOffset() const {
    if (m_cardWidth <= 0.0f) return 0.0f;
    // Rounded to tenths, so position 2.34 at index 2 gives 0.3.
    const float tenths = std::nearbyint(-ContentX() / m_cardWidth * 10.0f) / 10.0f;
    return tenths - static_cast<float>(m_index);
}
