#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace Korvane::Core {

class ChatGUIController;

// One quick-chat phrase: shows it as the player's own message and sends its key to the opponent.
class ChatButton : public engine::Behaviour {
public:
    engine::ui::Text* m_label = nullptr;
    std::string m_key; // may be preset in the scene
    engine::Ref<ChatGUIController> panel;

    const std::string& Key() const { return m_key; }

    void Start() override;
    void Init(const std::string& key);
    void SendChatMessage();

private:
    bool m_initialized = false;
};

} // namespace Korvane::Core
