/*
 * Converts the event's stored screen pixels to canvas units through its canvas; an event without a
 * canvas gives false.
 */
#include "engine/ui/PointerHandler.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

bool PointerEventData::CanvasPosition(Vec2& out) const {
    return canvas && canvas->ScreenToCanvas(position, out);
}
bool PointerEventData::CanvasPressPosition(Vec2& out) const {
    return canvas && canvas->ScreenToCanvas(pressPosition, out);
}

} // namespace engine::ui
