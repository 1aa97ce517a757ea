#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class GameManager;
class GuiBall;

// The older player card with its own ball tray. Its static preference calls are still used; the
// card itself acts only where a scene sets it up.
class ProfileCard : public engine::Behaviour {
public:
    engine::ui::Image* avatarRender = nullptr;
    engine::ui::Image* back = nullptr;
    engine::Ref<GameManager> gameManager;
    bool isMain = false;
    std::vector<GuiBall*> guiBalls;
    engine::Transform* balls = nullptr;
    engine::ui::Text* playerName = nullptr;
    engine::ui::Text* WantToPlayAgain = nullptr;
    engine::ui::Text* winner = nullptr;
    engine::ui::Text* coins = nullptr;
    engine::ui::Text* highScore = nullptr;
    engine::Color activeBack = engine::Color::White();
    engine::Color inactiveBack = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    // The black ball's look when a side is down to it.
    engine::Color blackBall = engine::Color(0.05f, 0.05f, 0.05f, 1.0f);

    static void SetUserDate(const std::string& key, int value);
    static int GetUserDate(const std::string& key);

    void OnAwakeGameManager();
    void SetActive(bool value);
    void ChangeBack(bool myTurn);
    void AddGuiBall(int id, engine::Color look);
    void RemoveGuiBall(int id);
    GuiBall* FaindGuiBallById(int id) const;

    void OnDestroy() override;

private:
    bool m_subscribed = false;
};
