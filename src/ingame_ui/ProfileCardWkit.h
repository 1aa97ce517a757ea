#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class GameManager;
class GuiBallWkit;
namespace Korvane::UI::InGame {
class BallUI;
}

// The older widget-toolkit player card: name, level, coins, high score, points, a pulsing shot
// clock and a ball tray. Nothing in the match sets it up; a scene that places it does.
class ProfileCardWkit : public engine::Behaviour {
public:
    static constexpr float PULSE_BELOW = 0.33f;

    engine::Ref<GameManager> gameManager;
    bool IsMain = false;
    engine::ui::Image* profile = nullptr;
    engine::ui::Text* playerName = nullptr;
    engine::ui::Text* playerNameTMP = nullptr;
    engine::ui::Text* playerLevel = nullptr;
    engine::ui::Text* playerPoints = nullptr;
    engine::ui::Text* coins = nullptr;
    engine::ui::Text* highScore = nullptr;
    engine::ui::Image* m_timeSlider = nullptr;
    // The pulse of a clock running low: its object is on while it pulses.
    engine::GameObject* m_timeSliderTween = nullptr;
    engine::ui::Image* levelIcon = nullptr;
    std::vector<engine::Color> colors{engine::Color::White(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f)};
    std::vector<Korvane::UI::InGame::BallUI*> balls;
    int BallsOnUI = 0;
    std::vector<GuiBallWkit*> guiBalls;
    engine::Transform* wkitBallsRoot = nullptr;
    std::string PointStructure;
    // The black's look when a side is down to it.
    engine::Color blackBall = engine::Color(0.05f, 0.05f, 0.05f, 1.0f);

    void OnAwakeGameManager(GameManager* reference, const std::string& name, int level) {
        OnAwakeGameManager(reference, name, level, -1, -1);
    }
    void OnAwakeGameManager(GameManager* reference, const std::string& name, int level, int coinsValue, int highscore);
    float timeSliderValue() const;
    void timeSliderValue(float value);
    void UpdatePoints(int points);
    void SetActive(bool value);
    void ChangeBack(bool myTurn);
    void RemoveGuiBall(int id);
    GuiBallWkit* FaindGuiBallById(int id) const;

    void Start() override;
    void OnDestroy() override;

private:
    bool m_subscribed = false;
};
