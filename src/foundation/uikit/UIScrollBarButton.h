#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {
class Scrollbar;
}

enum class ScrollBarDirection { Up = 0, Down = 1 };

// Scrolls a scroll bar while held: one long step at once, then, after a short pause, a little
// every physics step until released.
class UIScrollBarButton final : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    engine::ui::Scrollbar* m_scrollBar = nullptr;
    ScrollBarDirection m_direction = ScrollBarDirection::Up;
    float m_speed = 1.0f;
    float m_relativeSizeSpeed = 0.0f;

    unsigned PointerEvents() const override { return engine::ui::POINTER_DOWN | engine::ui::POINTER_UP; }
    void OnPointerDown(const engine::ui::PointerEventData&) override { StartRoutine(UpdateRoutine()); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { StopAllRoutines(); }
    engine::Routine UpdateRoutine();

    void Start() override;
};
