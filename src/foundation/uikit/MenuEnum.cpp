/*
 * Keeps a list's open flag, its fold button and its chosen option in step. A press on the fold
 * button and the choice of an option both end in OpenCloseList, which flips the flag and starts
 * Open or Close. While inProcess is set, further toggles and choices are ignored.
 */
#include "foundation/uikit/MenuEnum.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/uikit/Button.h"
#include "foundation/uikit/MenuHost.h"

namespace Rackline::CustomMenu {

void MenuEnum::Awake() {
    if (enumButtonRef) {
        enumButtonRef->ButtonDown.Add([this](Button* b) { OnDown(b); }, this);
        enumButtonRef->isFlipFlop = true;
    }
    for (Button* b : buttons)
        if (b) b->isFlipFlop = isFlipFlop;
    MenuHost* host = MenuHost::Current();
    if (host && host->IsFirstTimeStarted() && !buttons.empty() && buttons[0]) buttons[0]->state = true;
}

void MenuEnum::Start() {
    StartRoutine(StartRoutineBody());
}

engine::Routine MenuEnum::StartRoutineBody() {
    co_await engine::EndOfFrame{};
    for (Button* b : buttons) {
        if (!b) continue;
        // Read after the frame ends, so a default set in Awake is seen. If several options are on,
        // the last becomes current.
        if (b->state) curentButton = b;
        b->SetEnabled(false);
    }
    Show(enumButtonRef, !isOpenedFlag);
}

void MenuEnum::Show(Button* b, bool state) {
    // The button redraws for its new state in its own frame step.
    if (b) b->state = state;
}

void MenuEnum::OnDown(Button*) {
    if (inProcess) return;
    OpenCloseList(isOpenedFlag);
}

void MenuEnum::OpenCloseList(bool isOpen) {
    if (inProcess) return;
    inProcess = true;
    // isOpen is the state being left: true closes the list. The fold button shows the inverse of
    // the list, so it is on while the list is closed.
    isOpenedFlag = !isOpen;
    Show(enumButtonRef, isOpen);
    StartRoutine(isOpenedFlag ? Open() : Close());
}

void MenuEnum::CloseWhenSelected(Button* button) {
    if (inProcess || !isOpenedFlag) return;
    OpenCloseList(true);
    curentButton = button;
    for (Button* b : buttons) {
        if (!b) continue;
        Show(b, b == button);
        // Choosing the second of three flip-flop options stores 0, 1, 0 under their ids.
        if (b->isFlipFlop) engine::PreferenceStore::Current().SetInt(b->KestleId, b == button ? 1 : 0);
    }
}

void MenuEnum::ListenForChoice(Button* option, bool listen) {
    if (!option) return;
    // Removing this owner's handlers first keeps repeated calls from stacking them, so one press
    // makes one choice.
    option->ButtonDown.RemoveOwner(this);
    if (listen) option->ButtonDown.Add([this](Button* b) { CloseWhenSelected(b); }, this);
}

engine::Routine MenuEnum::Open() {
    co_await engine::NextFrame{};
}
engine::Routine MenuEnum::Close() {
    co_await engine::NextFrame{};
}

} // namespace Rackline::CustomMenu
