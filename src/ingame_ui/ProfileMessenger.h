#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine::ui {
class Text;
}

// The older chat bubble of the player card: the player's own line, sent on to the opponent, and
// the opponent's line, each shown for a moment.
class ProfileMessenger : public engine::Behaviour {
public:
    engine::ui::Text* myMessage = nullptr;
    engine::ui::Text* otherMessage = nullptr;
    float visibleTime = 1.5f;

    void ShowAndSendMessage(const std::string& message);
    void ShowOtherMessage(const std::string& message);

    void Awake() override;

private:
    engine::Routine Showing(engine::ui::Text* label, std::string message);
};
