#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
namespace ui {
class Image;
}
} // namespace engine
class BallController;

namespace Korvane::UI::InGame {

// One ball icon of a player's bar: a flat coloured ball with its stripe mark, or a small 3D ball.
class BallUI : public engine::Behaviour {
public:
    engine::GameObject* ballRoot = nullptr;
    engine::ui::Image* ball = nullptr;
    engine::GameObject* stripe = nullptr;
    engine::MeshRenderer* ballRenderer = nullptr;

    int ID = -1;
    bool IsVisible = false;

    void ShowBall2D(const BallController& ballController, engine::Color color);
    void ShowBall3D(const BallController& ballController, std::shared_ptr<engine::Material> material);
    void OptIn3D(bool value);
    void EnableBall(bool value);
    void HideBall();
};

} // namespace Korvane::UI::InGame
