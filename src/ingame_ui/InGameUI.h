#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine
class GameManager;

namespace Korvane::UI::InGame {

class ProfileUI;

// The match HUD's panel: the level, the referee's goal and time line, the power control that slides
// away on the opponent's turn, and objects shown for one rule only.
class InGameUI : public engine::Behaviour {
public:
    struct ByRule {
        std::vector<engine::GameObject*> dovras;
        void Apply() const;
    };
    struct EnableByRule {
        std::map<GameRule, ByRule> entries;
        void Apply(GameRule rule) const;
    };

    engine::Ref<GameManager> gameManager;
    engine::GameObject* menu = nullptr;
    engine::GameObject* ballPivotControl = nullptr;
    engine::GameObject* powerControl = nullptr;
    // The power control may be made after the HUD; asked for on first use when unset.
    std::function<engine::GameObject*()> findPowerControl;
    float powerControlSlideDuration = 0.25f;
    // The way out, in control sizes; the way back is its opposite. A control on the right edge
    // leaves to the right.
    engine::Vec2 hideDirection{-2.0f, 0.0f};
    engine::RoutineHandle PowerControlSliding;
    ProfileUI* playerUI = nullptr;
    engine::ui::Text* subText = nullptr;
    engine::ui::Text* levelCount = nullptr;
    EnableByRule enableByRule;
    bool PowerVisible = false;
    engine::Vec3 PowerTo{0.0f};

    void UpdateSubText(const std::string& text);
    void OnTurnChange(bool isPlayerTurn);
    void ShowPowerControl();
    void HidePowerControl();
    void SlidePowerControl(engine::Vec2 direction);
    void ToggleMenu();
    void ToggleBallPivotControl();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SlideRoutine(engine::GameObject* control, engine::Vec2 from, engine::Vec2 to);
};

} // namespace Korvane::UI::InGame
