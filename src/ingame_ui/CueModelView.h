#pragma once

namespace engine {
class GameObject;
}
class CueData;
class UI3DMesh;

// The 3D cue of a cue card or an offer: the table's own cue stick, lying across the "CueModel"
// slot of a screen, in the colours of a catalogue cue.
class CueModelView {
public:
    // Puts the widget and its stick (in the starter look) on `slot`, an object of its own whose
    // rectangle the screen has placed.
    static UI3DMesh& Attach(engine::GameObject& slot);
    // Dresses the stick as `cue`, in greys for a cue not yet the player's when `greyed`; without a
    // cue the slot is hidden.
    static void Show(UI3DMesh& widget, const CueData* cue, bool greyed = false);
};
