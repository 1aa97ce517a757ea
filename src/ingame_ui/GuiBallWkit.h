#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine

// One ball of the older widget card's tray: its own plate, the ball and the stripe mark.
class GuiBallWkit : public engine::Behaviour {
public:
    int m_id = 0;
    engine::GameObject* m_stripe = nullptr;
    engine::ui::Image* m_ballSprite = nullptr;

    int id() const { return m_id; }
    void id(int value) { m_id = value; }
    engine::Color color() const;

    void Show();
    void Hide();
    void ShowBall(engine::Color look, bool striped);
    void HideBall();

private:
    void Cache();
    bool m_cached = false;
    engine::ui::Image* m_sprite = nullptr;
};
