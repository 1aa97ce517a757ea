/*
 * Builds the event mask from the events that have listeners now, so an object with only an onClick
 * listener reports POINTER_CLICK and nothing else.
 */
#include "engine/ui/PointerListener.h"

namespace engine::ui {

unsigned PointerListener::PointerEvents() const {
    unsigned m = 0;
    const auto add = [&](const auto& ev, unsigned bit) {
        if (ev.HasListeners()) m |= bit;
    };
    add(onEnter, POINTER_ENTER);
    add(onExit, POINTER_EXIT);
    add(onDown, POINTER_DOWN);
    add(onUp, POINTER_UP);
    add(onClick, POINTER_CLICK);
    add(onBeginDrag, POINTER_BEGIN_DRAG);
    add(onDrag, POINTER_DRAG);
    add(onEndDrag, POINTER_END_DRAG);
    return m;
}

} // namespace engine::ui
