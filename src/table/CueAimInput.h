#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Camera;
class Rigidbody;
namespace ui {
class Text;
}
} // namespace engine
namespace Rackline::CustomMenu {
class Menu;
}

class BallController;
class BallInHand;
class CueController;
class CueForce;

// Turns the player's touches into a cue pose: a drag on the table turns the cue about the cue
// ball, a short tap turns it towards the tapped ball or spot, a touch on the cue ball in hand picks
// it up. Automatic turns (focus on a ball, look at a point) run through the same turning routine.
class CueAimInput : public engine::Behaviour {
public:
    engine::Ref<CueController> cue;
    engine::Ref<Rackline::CustomMenu::Menu> menu;
    engine::Camera* currentCamera = nullptr;
    engine::Ref<CueForce> cueForce;
    engine::Ref<BallInHand> ballInHand;
    engine::ui::Text* tapFeedback = nullptr;

    float touchRotateAngle = 0.0f;
    float mouseSensitivity = 2.1f;
    // Degrees a second the cue turns at most while dragged.
    static constexpr float MAX_TURN_SPEED = 360.0f;
    bool canDrag = true;
    bool canTap = true;
    float rotationDuration = 0.1f;

    void Start() override;
    void OnDestroy() override;

    // The touch menu's pointer events.
    void Touch();
    void Drag(const engine::Vec3& position);
    void Release();
    void OnSelectBall(BallController* ball);

    void FocusOnBall(BallController* ball, bool ballFeedback, bool instant, float delay, const engine::Vec3& offset);
    void FocusOnBall(BallController* ball);
    void FocusOnRandom(bool instant);
    // Turns the cue to the shot point of `ball`, off by up to `missPercentage`; unturned when no
    // pocket is free.
    void AutoAim(BallController* ball, float missPercentage, float radius);
    void AutoAimRandom(float missPercentage);
    void AutoAimFirstOrRandom(float missPercentage);
    void LookAt(const engine::Vec3& position);
    void LookAt(const engine::Vec3& position, float duration, float delay, bool feedback);
    void TapTimeoutIncrese(float amount);
    void TouchSliderTrue();
    void TouchSliderFalse();
    void WaitAndUncheckForceSlider();

    // Gates of the aiming input.
    bool CueControlAllowed() const;
    bool ClockRunning() const;
    bool ForceDragging() const;
    static float TouchSensibility();
    // Drag step 3-5: the turn a screen movement asks for, before smoothing (degrees).
    static float DragTarget(const engine::Vec2& pivotOnScreen, const engine::Vec2& pointer,
                            const engine::Vec2& screenSpeed, float sensitivity, float dt);

private:
    engine::Routine CheckTapRotate(engine::Vec3 position, engine::Rigidbody* body);
    engine::Routine ICueLookTo(engine::Vec3 position, float duration, float delay, std::function<void()> callback);
    engine::Routine UncheckForceSlider();
    engine::Camera* Camera() const;
    bool PointerOnScreenUi() const;
    bool m_subscribed = false;
    bool m_pressOnUi = false;
};
