#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}
namespace Rackline::CustomMenu {
class Menu;
}

class CueController;

// The cue ball in hand: picked up by a touch, carried under the finger inside its placing box and
// put down where it overlaps no ball; a refused put-down returns it to where it was picked up.
class BallInHand : public engine::Behaviour {
public:
    engine::Ref<CueController> cue;
    engine::Ref<Rackline::CustomMenu::Menu> menu;
    engine::Camera* currentCamera = nullptr;

    engine::Vec3 ballSelectPosition{0.0f};
    engine::Vec3 ballCurrentPosition{0.0f};
    engine::Vec3 ballMovePosition{0.0f};
    float sendTime = 0.0f;
    bool hitCanvas = false;

    void MoveWhiteBall(const engine::Vec3& ballPosition);
    void MoveBall();
    void OnMoveBall();
    void OnUnselectBall();
    bool holding() const { return m_holding; }

    void Update() override;

private:
    engine::Routine WaitAndShowLineSphereAndCue();
    // The put-down's resting place for the peer, a frame after it settles.
    engine::Routine WaitAndSetPostition();
    engine::Camera* Camera() const;
    bool m_holding = false;
    engine::RoutineHandle m_showGuide;
};
