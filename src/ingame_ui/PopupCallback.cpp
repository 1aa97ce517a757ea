/*
 * Turns an animator state's action into a call on the popup view; without a view, or with None,
 * nothing happens.
 */
#include "ingame_ui/PopupCallback.h"

#include "ingame_ui/PopupSystem.h"

namespace Korvane::UI::Popup {

void PopupCallback::ApplyAction(Action action, engine::ui::Animator& animator) {
    PopupSystem* view = PopupSystem::Instance();
    if (!view) return;
    switch (action) {
    case Action::ShowUI:
        // The flag is read at this moment, so it must be set before the state fires.
        view->ChangeScreen(true, animator.GetBool("Clean History"), false);
        break;
    case Action::HideUI:
        view->ChangeScreen(false, animator.GetBool("Clean History"), false);
        break;
    case Action::RefreshUI:
        view->RefreshUI(true);
        break;
    case Action::None:
        break;
    }
}

} // namespace Korvane::UI::Popup
