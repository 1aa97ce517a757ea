/*
 * Forwards pointer callbacks to persistent events, so other code can react to a pointer without
 * its own handler class. The mask from PointerEvents tells the event system which kinds this
 * object takes.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

// Pointer events of an object as persistent events, for widgets built from plain components.
class PointerListener final : public Behaviour, public PointerHandler {
public:
    PersistentEvent<const PointerEventData&> onEnter, onExit, onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

    // Worked out anew on each call, so adding or removing a listener counts from the next call.
    // POINTER_SCROLL is never included.
    unsigned PointerEvents() const override;
    void OnPointerEnter(const PointerEventData& e) override { onEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onExit.Invoke(e); }
    void OnPointerDown(const PointerEventData& e) override { onDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

} // namespace engine::ui
