/*
 * Offers buttons whose captions are ready-made messages. Open shows the wall and then starts
 * listening; a choice sends the caption through profileMessenger and closes the wall again.
 */
#include "foundation/uikit/EnumMessenger.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "foundation/uikit/Button3D.h"

namespace Rackline::CustomMenu {

void EnumMessenger::Awake() {
    if (MessengerWall) MessengerWall->SetActive(false);
    MenuEnum::Awake();
}

void EnumMessenger::Start() {
    MenuEnum::Start();
    StartRoutine(AfterStart());
}

engine::Routine EnumMessenger::AfterStart() {
    co_await engine::EndOfFrame{};
}

engine::Routine EnumMessenger::Open() {
    if (MessengerWall) MessengerWall->SetActive(true);
    // Gives the wall a frame after activation before its buttons are enabled.
    co_await engine::NextFrame{};
    for (Button* b : buttons) {
        if (!b || !b->IsAlive()) continue;
        b->SetEnabled(true);
        // Clears the mark left by an earlier choice.
        b->state = false;
        ListenForChoice(b, true);
    }
    inProcess = false;
}

engine::Routine EnumMessenger::Close() {
    if (MessengerWall) MessengerWall->SetActive(false);
    for (Button* b : buttons) {
        if (!b || !b->IsAlive()) continue;
        b->SetEnabled(false);
        ListenForChoice(b, false);
    }
    // The wall is already hidden, but inProcess and isOpenedFlag keep their values for another 0.3
    // seconds.
    co_await engine::WaitSeconds{0.3f};
    inProcess = false;
    isOpenedFlag = false;
}

void EnumMessenger::CloseWhenSelected(Button* button) {
    auto* chosen = dynamic_cast<Button3D*>(button);
    // A button without a caption sends nothing, yet the wall still closes.
    if (profileMessenger && chosen && chosen->text) profileMessenger->ShowAndSendMessage(chosen->text->text);
    StartRoutine(Close());
}

} // namespace Rackline::CustomMenu
