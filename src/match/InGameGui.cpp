/*
 * Stores the current in-match interface and registers it with the base class.
 */
#include "match/InGameGui.h"

namespace {
InGameGui* s_gui = nullptr;
}

InGameGui* InGameGui::Current() {
    return s_gui;
}

void InGameGui::SetCurrent(InGameGui* gui) {
    s_gui = gui;
    InMatchInterface::SetInstance(gui);
}
