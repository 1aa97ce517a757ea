/*
 * Holds one action for each of three moments of an animator state and hands the matching one to
 * the static ApplyAction, so nothing is remembered between calls.
 */
#pragma once

#include "engine/ui/Animator.h"

namespace Korvane::UI::Popup {

// Lets the popup view's show and hide animations reach the view from the animator's states.
class PopupCallback final : public engine::ui::StateMachineBehaviour {
public:
    enum class Action { None = 0, ShowUI = 1, HideUI = 2, RefreshUI = 4 };

    Action onEnterAction = Action::None;
    // Applied again on each OnStateUpdate call, so an action here repeats for as long as the state
    // keeps updating.
    Action onUpdateAction = Action::None;
    Action onExitAction = Action::None;

    PopupCallback() = default;
    PopupCallback(Action enter, Action update, Action exit)
        : onEnterAction(enter), onUpdateAction(update), onExitAction(exit) {}

    void OnStateEnter(engine::ui::Animator& animator) override { ApplyAction(onEnterAction, animator); }
    void OnStateUpdate(engine::ui::Animator& animator) override { ApplyAction(onUpdateAction, animator); }
    void OnStateExit(engine::ui::Animator& animator) override { ApplyAction(onExitAction, animator); }

    static void ApplyAction(Action action, engine::ui::Animator& animator);
};

} // namespace Korvane::UI::Popup
