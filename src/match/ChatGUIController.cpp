/*
 * Builds the quick-chat buttons from the packs the profile owns and shows each side's last message
 * for MESSAGE_SECONDS. Awake either removes the whole panel or fills it, handing each button a
 * reference back to this panel. A tapped button then calls ShowMyMessage, which starts a HideLater
 * routine to close the label again.
 */
#include "match/ChatGUIController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "match/ChatButton.h"
#include "match/ServerController.h"

namespace Korvane::Core {

void ChatGUIController::Awake() {
    if (m_initialized) return;
    m_initialized = true;
    const ServerController* holder = ServerController::instance();
    const auto* menu = MenuControllerGenerator::controller();
    // A match against the computer keeps its chat only when the holder has an aiBot to answer.
    if (!holder || (menu && menu->playWithAI && !holder->aiBot())) {
        // Nobody to talk to.
        if (m_myMessageLabel) engine::Destroy(&m_myMessageLabel->gameObject());
        if (m_otherMessageLabel) engine::Destroy(&m_otherMessageLabel->gameObject());
        // Cleared because the labels are being destroyed: the show, hide and query methods test
        // these pointers.
        m_myMessageLabel = m_otherMessageLabel = nullptr;
        engine::Destroy(&gameObject());
        return;
    }
    const Profile* profile = Profile::current();
    if (!Consts::gameDB || !profile || !m_buttonPrefab) return;
    // Without a grid the buttons go directly under this object.
    engine::Transform& parent = m_grid ? *m_grid : transform();
    const auto& packs = Consts::gameDB->ChatPacks();
    for (size_t i = 0; i < packs.size(); ++i) {
        // A pack's id is its position in the catalogue list, the same number the profile stores as
        // owned.
        if (!profile->HasChatPack(static_cast<int32_t>(i))) continue;
        for (const std::string& key : packs[i].chats) {
            ChatButton* button = m_buttonPrefab(parent);
            if (!button) continue;
            button->panel = this;
            button->Init(key);
            m_buttons.push_back(button);
        }
    }
}

bool ChatGUIController::MyMessageShown() const {
    return m_myMessageLabel && m_myMessageLabel->gameObject().activeSelf();
}

bool ChatGUIController::OtherMessageShown() const {
    return m_otherMessageLabel && m_otherMessageLabel->gameObject().activeSelf();
}

void ChatGUIController::ShowMyMessage(const std::string& message) {
    if (!m_myMessageLabel) return;
    m_myMessageLabel->text = message;
    m_myMessageLabel->gameObject().SetActive(true);
    // An earlier message's hide still runs: it closes a newer message early, as the older one's did.
    StartRoutine(HideLater(true));
}

void ChatGUIController::ShowOtherMessage(const std::string& message) {
    if (!m_otherMessageLabel) return;
    m_otherMessageLabel->text = message;
    m_otherMessageLabel->gameObject().SetActive(true);
    // Timers overlap here too: with messages at 0 and 2 seconds, the first timer hides the second
    // message at 3.15, after only 1.15 seconds.
    StartRoutine(HideLater(false));
}

engine::Routine ChatGUIController::HideLater(bool mine) {
    co_await engine::WaitSeconds{MESSAGE_SECONDS};
    if (mine)
        HideMyMessage();
    else
        HideOtherMessage();
}

void ChatGUIController::HideMyMessage() {
    if (m_myMessageLabel) m_myMessageLabel->gameObject().SetActive(false);
}

void ChatGUIController::HideOtherMessage() {
    if (m_otherMessageLabel) m_otherMessageLabel->gameObject().SetActive(false);
}

} // namespace Korvane::Core
