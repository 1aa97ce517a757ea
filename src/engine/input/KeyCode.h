#pragma once

namespace engine {

// The keys the game reads. Escape doubles as the phone's back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    LeftControl,
    F1,
    Count
};

} // namespace engine
