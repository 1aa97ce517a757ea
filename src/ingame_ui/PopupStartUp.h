#pragma once

namespace Korvane::UI::Popup {

class PopupSystem;

// What the game's start-up sets up for the popups: the kept-alive popup view, timed buttons told
// when the game clock syncs, and the services' messages shown in the older popup (or the view).
class PopupStartUp {
public:
    // Once per run; later calls return the view already made.
    static PopupSystem* Install();
};

} // namespace Korvane::UI::Popup
