#pragma once

#include "engine/math/Vector.h"

namespace engine::ui {

// The pointer the UI reads each frame: pixels with the origin at the bottom-left.
struct PointerState {
    Vec2 position{0.0f};
    bool present = false; // a mouse is over the window or a finger touches
    bool held = false;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    Vec2 scroll{0.0f};
};

} // namespace engine::ui
