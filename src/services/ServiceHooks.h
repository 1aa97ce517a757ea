#pragma once

#include <functional>
#include <string>

// What the services ask of the screens and the match above them. Start-up binds them:
//   showMessage        -> PopupMan::ShowMessage(title, text, button, no action)
//   defaultRewardShown -> the main menu's effect 0 and its gold count-up (only where the menu exists)
//   lastGameWon        -> ServerController::Details present && ServerController::LastGameWinner
// Unbound, a message shows as an in-game notice banner, the menu effects are skipped and no last
// game was won.
struct ServiceHooks {
    std::function<void(const std::string& title, const std::string& text, const std::string& button)> showMessage;
    std::function<void()> defaultRewardShown;
    std::function<bool()> lastGameWon;

    static ServiceHooks& Get() {
        static ServiceHooks hooks;
        return hooks;
    }
    // The bound popup, else the notice banner.
    static void ShowMessage(const std::string& title, const std::string& text, const std::string& button);
};
