/*
 * Shuts cue control when the pointer goes down on this object and opens it again when the pointer
 * comes up.
 */
#include "ingame_ui/WkitInGameButton.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerListener.h"

void WkitInGameButton::Awake() {
    auto* listener = gameObject().GetComponent<engine::ui::PointerListener>();
    if (!listener) listener = gameObject().AddComponent<engine::ui::PointerListener>();
    // The menu controller is looked up at each event rather than kept, so one that appears after
    // Awake is still found.
    const auto gate = [](bool open) {
        if (auto* menu = MenuControllerGenerator::controller()) menu->SetCanControlCue(open);
    };
    listener->onDown.Add([gate](const engine::ui::PointerEventData&) { gate(false); });
    listener->onUp.Add([gate](const engine::ui::PointerEventData&) { gate(true); });
}
