/*
 * Turns a held button into scroll bar movement: Start fixes a signed speed, and UpdateRoutine,
 * begun on press and stopped on release, keeps adding it to the bar's value.
 */
#include "foundation/uikit/UIScrollBarButton.h"

#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"

void UIScrollBarButton::Start() {
    if (!m_scrollBar) {
        SetEnabled(false);
        return;
    }
    using Dir = engine::ui::Scrollbar::Direction;
    float sign = 1.0f;
    if (m_scrollBar->direction == Dir::BottomToTop)
        sign = m_direction == ScrollBarDirection::Up ? 1.0f : -1.0f;
    else if (m_scrollBar->direction == Dir::TopToBottom)
        sign = m_direction == ScrollBarDirection::Up ? -1.0f : 1.0f;
    else
        SetEnabled(false);
    // Computed once, so later changes to the speed, direction or bar size do not reach it. Up on a
    // BottomToTop bar of size 0.2 at speed 1 gives +0.2 per second.
    m_relativeSizeSpeed = sign * m_speed * m_scrollBar->size();
}

engine::Routine UIScrollBarButton::UpdateRoutine() {
    if (!m_scrollBar) co_return;
    // At that speed a frame of 0.02 s makes this first step 0.032.
    m_scrollBar->SetValue(m_scrollBar->value() + m_relativeSizeSpeed * engine::Time::Get().deltaTime * 8.0f);
    co_await engine::WaitSeconds{0.4f};
    while (true) {
        co_await engine::NextFixedStep{};
        m_scrollBar->SetValue(m_scrollBar->value() + m_relativeSizeSpeed * engine::Time::Get().fixedDeltaTime);
    }
}
