// Leaving the match for the menu.
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/ui/Localization.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"

// Leaves the match, asking first while it is still being played. The confirm button books a
// forfeit and calls this method again with gameFinished set, which skips the question and goes on
// to the real exit. That exit returns any lent cue, then disconnects a network match or hands an
// offline one back to the menu.
void GameManager::GoToMenu(bool gameFinished) {
    auto* menu = MenuControllerGenerator::controller();
    ServerController* holder = Holder();
    InGameGui* gui = InGameGui::Current();
    // Without a holder or a GUI there is nobody to ask, so the match is left at once.
    if (!gameFinished && holder && gui) {
        // The clock is stopped so that the turn cannot time out behind the open question.
        StopCalculateShotTime();
        auto& texts = engine::ui::Localization::Current();
        // The buttons may be pressed after this object is gone, so they hold a Ref and test it
        // instead of using this.
        const engine::Ref<GameManager> self(this);
        InMatchInterface::ButtonData cancel{texts.Get("GENERIC_CANCEL"), [self] {
                                                if (InGameGui* view = InGameGui::Current())
                                                    view->ChangeScreen(false, true, true);
                                                if (GameManager* referee = self.Get())
                                                    referee->ResumeCaulculatingTime();
                                            }};
        InMatchInterface::ButtonData confirm{texts.Get("GENERIC_OKAY"), [self] {
                                                 GameManager* referee = self.Get();
                                                 if (!referee) return;
                                                 referee->onGameExit.Fire();
                                                 if (InGameGui* view = InGameGui::Current())
                                                     view->ChangeScreen(false, true, true);
                                                 // Sent before the booking, which may change the
                                                 // equipped cue named in the line.
                                                 referee->SendLevelEndEvent(true);
                                                 referee->GameFinished(false, 0, true, 0);
                                                 RemoveRewardedCue();
                                                 referee->GoToMenu(true);
                                             }};
        gui->Confirm(texts.Get("POPUP_ABANDONMATCHTITLE"),
                     "<size=95%>" + texts.Get("POPUP_ABANDONMATCHTEXT") + "</size>", cancel, confirm);
        return;
    }
    onGameExit.Fire();
    RemoveRewardedCue();
    if (menu && !menu->playWithAI) {
        MasterServerGUI::Disconnect();
        return;
    }
    if (menu) {
        if (MenuReopen) MenuReopen(holder ? holder->careerLevel : -1);
        // Cleared after the branch above has read it, since the flag decides between disconnecting
        // and going back.
        menu->playWithAI = false;
        menu->OnGoBack();
    }
}
