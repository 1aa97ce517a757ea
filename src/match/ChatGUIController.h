#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui {
class Text;
}

namespace Korvane::Core {

class ChatButton;

// The quick-chat panel: one phrase button per phrase of every owned pack, and the player's and the
// opponent's last message, each shown for a while. Gone against a plain computer opponent.
class ChatGUIController : public engine::Behaviour {
public:
    static constexpr float MESSAGE_SECONDS = 3.15f;

    engine::ui::Text* m_myMessageLabel = nullptr;
    engine::ui::Text* m_otherMessageLabel = nullptr;
    engine::Transform* m_grid = nullptr;
    // The phrase list, opened and closed by the player; the messages outlive it.
    engine::GameObject* m_panel = nullptr;
    std::function<ChatButton*(engine::Transform& parent)> m_buttonPrefab;

    const std::vector<ChatButton*>& Buttons() const { return m_buttons; }
    bool MyMessageShown() const;
    bool OtherMessageShown() const;

    void Awake() override;
    void ShowMyMessage(const std::string& message);
    void ShowOtherMessage(const std::string& message);
    void HideMyMessage();
    void HideOtherMessage();

private:
    engine::Routine HideLater(bool mine);

    std::vector<ChatButton*> m_buttons;
    bool m_initialized = false;
};

} // namespace Korvane::Core
