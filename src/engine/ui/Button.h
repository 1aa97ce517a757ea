/*
 * Raises onClick for a pointer click while the button is interactable, and adds clicks to the
 * pointer events of its base.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    PersistentEvent<> onClick;

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | POINTER_CLICK; }
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) onClick.Invoke();
    }
};

} // namespace engine::ui
