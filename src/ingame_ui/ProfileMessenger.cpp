/*
 * Shows a chat line on one of two labels for visibleTime seconds, and passes the player's own line
 * through the server to the other player.
 */
#include "ingame_ui/ProfileMessenger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "match/ServerController.h"

void ProfileMessenger::Awake() {
    gameObject().SetActive(false);
}

void ProfileMessenger::ShowAndSendMessage(const std::string& message) {
    // An inactive object starts no routine, yet the message below is still sent whenever a
    // ServerController exists.
    if (gameObject().activeInHierarchy()) StartRoutine(Showing(myMessage, message));
    if (ServerController* holder = ServerController::instance())
        holder->SendRPCToServer("ShowOtherMessage", {holder->otherNetworkPlayer, message});
}

void ProfileMessenger::ShowOtherMessage(const std::string& message) {
    if (gameObject().activeInHierarchy()) StartRoutine(Showing(otherMessage, message));
}

engine::Routine ProfileMessenger::Showing(engine::ui::Text* label, std::string message) {
    if (!label) co_return;
    label->SetText(message);
    label->SetEnabled(true);
    co_await engine::WaitSeconds{visibleTime};
    label->SetEnabled(false);
}
