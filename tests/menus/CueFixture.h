/*
 * Adds to the career fixture what the cue tests share: opening the collection, finding a card by
 * its cue's ID, asking whether something is visible, and tapping a button.
 */
#pragma once

#include "CareerFlowFixture.h"
#include "data/CueData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/CueUI.h"
#include "menus/CueUIController.h"

#include <string>

namespace menustest {

// The menu booted, with the cue collection (and the career map) one tap away.
class CueFlow : public CareerFlow {
protected:
    using CueUI = Korvane::UI::Inventory::CueUI;
    using CueUIController = Korvane::UI::Inventory::CueUIController;

    // Taps "Cues" on the main page and waits out the loading display.
    CueUIController* OpenCues() {
        Tap(Widget("Cues"));
        auto* grid = h.engine().FindObjectOfType<CueUIController>();
        // A fatal assertion can't be used in a function that returns a value, so a failure is
        // recorded here and null returned; callers assert on the result.
        EXPECT_NE(grid, nullptr);
        if (!grid) return nullptr;
        EXPECT_TRUE(
            RunUntil([grid] { return grid->cueWarper->activeSelf() && !grid->loadingWarper->activeSelf(); }, 5.0));
        h.StepFrames(2);
        return grid;
    }
    // Skips empty slots and slots without data, and returns null if no card has the ID.
    static CueUI* CardOf(CueUIController& grid, const std::string& id) {
        for (auto& slot : grid.cuesDisplay)
            if (slot && slot->Data() && slot->Data()->ID == id) return slot.Get();
        return nullptr;
    }
    // True only if the button and all its parents are active. A missing button also counts as not
    // shown.
    static bool Shows(const engine::Ref<engine::ui::Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
    static bool Shows(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // A hidden button fails the test and is not tapped, but the fatal assertion leaves only this
    // helper, so the calling test runs on.
    void TapButton(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(Shows(button));
        Tap(&button->gameObject());
    }
};

} // namespace menustest
