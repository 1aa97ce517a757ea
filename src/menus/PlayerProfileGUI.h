#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class GameObject;
}

// The older menu's profile screen: name, level, experience and the player's statistics.
class PlayerProfileGUI final : public engine::Behaviour {
public:
    // The picture shows itself; kept so the screen can reach it.
    engine::Ref<engine::GameObject> m_icon;
    engine::Ref<engine::ui::Text> m_nameLabel, m_levelLabel, m_expLabel;
    engine::Ref<engine::ui::Image> m_expSprite;
    engine::Ref<engine::ui::Text> m_statusLabel, m_rankLabel, m_winningsLabel;
    engine::Ref<engine::GameObject> m_idArea;
    engine::Ref<engine::ui::Text> m_idLabel;

    // A ratio in the standard percentage form: 0.5 gives "50.00 %".
    static std::string Percent(float ratio);
    void UpdateProfile();

    void OnEnable() override { UpdateProfile(); }
};
