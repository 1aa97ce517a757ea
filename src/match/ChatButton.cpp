/*
 * Labels a phrase button with the localized text of its key and handles the tap. The player sees
 * the translated phrase, while the opponent is sent only the key.
 */
#include "match/ChatButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/ChatGUIController.h"
#include "match/ServerController.h"

namespace Korvane::Core {

void ChatButton::Start() {
    if (!m_initialized && !m_key.empty()) Init(m_key);
}

void ChatButton::Init(const std::string& key) {
    // The first key wins: Start leaves a button alone once the chat panel has given it a phrase.
    if (m_initialized) return;
    m_initialized = true;
    m_key = key;
    if (m_label) m_label->text = engine::ui::Localization::Current().Get(key);
}

void ChatButton::SendChatMessage() {
    if (ChatGUIController* chat = panel.Get()) {
        // The phrase list closes to show the message.
        if (chat->m_panel) chat->m_panel->SetActive(false);
        chat->ShowMyMessage(engine::ui::Localization::Current().Get(m_key));
    }
    if (ServerController* holder = ServerController::instance())
        holder->ShowOtherMessage(holder->otherNetworkPlayer, m_key);
}

} // namespace Korvane::Core
