#include "ingame_ui/PopupStartUp.h"

#include "engine/core/Engine.h"
#include "foundation/framework/DateTimeServerU.h"
#include "ingame_ui/PopupMan.h"
#include "ingame_ui/PopupOffer.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/TimedButton.h"
#include "services/ServiceHooks.h"

namespace Korvane::UI::Popup {

PopupSystem* PopupStartUp::Install() {
    // One listener, whatever the number of boots: an earlier one is dropped first.
    static const int owner = 0;
    DateTimeServerU::onSyncTime().RemoveOwner(&owner);
    DateTimeServerU::onSyncTime().Add(
        [](bool ok) {
            if (ok) TimedButton::DateSynced();
        },
        &owner);
    ServiceHooks::Get().showMessage = [](const std::string& title, const std::string& text, const std::string& button) {
        if (PopupMan::hasInstance()) {
            PopupMan::instance()->ShowMessage(title, text, button);
            return;
        }
        PopupSystem::Confirm(title, text, nullptr, PopupSystem::HideButton(button));
    };
    PopupSystem* view = PopupSystem::Instance();
    // Found before its first frame too, so a second install in the same frame makes no twin.
    if (!view) view = engine::Engine::Current().FindObjectOfType<PopupSystem>();
    if (!view) view = PopupSystem::Create();
    if (view) PopupOffer::Attach(*view);
    return view;
}

} // namespace Korvane::UI::Popup
