/*
 * Takes the player out of a running match. Practice leaves or reloads straight away, while a match
 * against the computer or another player first asks for confirmation. Only the confirm button
 * leads on to the forfeit, which pays a computer opponent or notifies a remote one before leaving.
 */
#include "match/GameMenu.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "match/InGameGui.h"
#include "match/InGameServerController.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"

#include <algorithm>

void GameMenu::GetMenu() {
    auto* menu = MenuControllerGenerator::controller();
    ServerController* holder = ServerController::instance();
    const bool vsComputer = menu && menu->playWithAI;
    if (!vsComputer && !holder) {
        // Practice: straight back, or the table again.
        if (!menu) return;
        if (menu->useNetwork) {
            menu->OnGoBack();
        } else if (engine::Scene* scene = engine::Engine::Current().scenes().GetActiveScene()) {
            menu->LoadLevel(scene->name());
        }
        return;
    }
    InGameGui* gui = InGameGui::Current();
    if (!gui) return;
    auto& texts = engine::ui::Localization::Current();
    // The dialog can outlive this object, so its callback goes through a reference that is tested
    // first.
    const engine::Ref<GameMenu> self(this);
    gui->Confirm(texts.Get("POPUP_ABANDONMATCHTITLE"), texts.Get("POPUP_ABANDONMATCHTEXT"),
                 {texts.Get("GENERIC_CANCEL"), {}}, {texts.Get("GENERIC_CONFIRM"), [self] {
                                                         if (GameMenu* m = self.Get()) m->ConfirmLeave();
                                                     }});
}

// Menu and holder are fetched again because time has passed since the dialog opened.
void GameMenu::ConfirmLeave() {
    auto* menu = MenuControllerGenerator::controller();
    ServerController* holder = ServerController::instance();
    if (!menu || !holder) return;
    if (menu->playWithAI) {
        // The opponent wins the prize, within the coin limits: 900 coins plus a prize of 200 under
        // a maximum of 1000 gives 1000. The sum is stored under the opponent's name.
        holder->otherCoins = std::clamp(holder->otherCoins + holder->prize, holder->minCoins, holder->maxCoins);
        engine::PreferenceStore::Current().SetInt(holder->otherName + "_Coins", holder->otherCoins);
        menu->playWithAI = false;
        menu->OnGoBack();
        return;
    }
    // Has to be sent while the connection still exists, so before Disconnect.
    holder->SendRPCToServer("OnOtherForceDisconnected", {holder->otherNetworkPlayer});
    if (auto* watchdog = engine::Engine::Current().FindObjectOfType<InGameServerController>()) watchdog->quiting(true);
    MasterServerGUI::Disconnect();
}

void GameParameters::Awake() {
    engine::Destroy(this);
}
