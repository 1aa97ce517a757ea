/*
 * Turns presses, drags and taps on the table into cue aim, and runs the automatic turns that point
 * the cue at a ball or spot. A press may select a ball and hand the cue ball to BallInHand; a drag
 * turns the cue pivot with easing; a short tap starts a timed turn. Touch notes in m_pressOnUi
 * whether the press began on a control, and Drag and Release obey it until the finger lifts.
 * Focus, look-at and auto-aim calls all end in ICueLookTo, which first waits until the balls rest
 * and the cue may be controlled.
 */
#include "table/CueAimInput.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/uikit/Menu.h"
#include "table/BallController.h"
#include "table/BallInHand.h"
#include "table/BallManager.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueForce.h"
#include "table/InMatchInterface.h"
#include "table/LogicAI.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

#include <cmath>
#include <string>

using engine::Vec2;
using engine::Vec3;

void CueAimInput::Start() {
    Rackline::CustomMenu::Menu* m = menu.Get();
    if (!m || m_subscribed) return;
    // The listeners capture this object, so they are registered under it as owner and OnDestroy
    // can take them off the menu again.
    m->OnTouch().AddListener([this] { Touch(); }, this);
    m->OnDrag().AddListener([this](Vec3 p) { Drag(p); }, this);
    m->OnRelease().AddListener([this] { Release(); }, this);
    m_subscribed = true;
}

void CueAimInput::OnDestroy() {
    if (Rackline::CustomMenu::Menu* m = menu.Get(); m && m_subscribed) {
        m->OnTouch().RemoveOwner(this);
        m->OnDrag().RemoveOwner(this);
        m->OnRelease().RemoveOwner(this);
    }
}

engine::Camera* CueAimInput::Camera() const {
    return engine::IsAlive(currentCamera) ? currentCamera : engine::Camera::main();
}

// A missing menu controller forbids control, while a missing match interface does not.
bool CueAimInput::CueControlAllowed() const {
    const auto* controller = MenuControllerGenerator::controller();
    const InMatchInterface* ui = InMatchInterface::Instance();
    return controller && controller->canControlCue() && !(ui && ui->uiInScreen());
}

bool CueAimInput::ClockRunning() const {
    const CueController* c = cue.Get();
    const Referee* referee = c ? c->gameManager.Get() : nullptr;
    // Without a referee no clock exists to stop the player, so aiming is allowed.
    return !referee || (referee->CalculateShotTime && !referee->GamePaused);
}

bool CueAimInput::ForceDragging() const {
    const CueForce* force = cueForce.Get();
    return force && force->IsDragging;
}

float CueAimInput::TouchSensibility() {
    // The limits keep the cue turnable at any setting: 0 acts as 0.1 and 3 acts as 1.
    return engine::Mathf::Clamp(Consts::Sensibility, 0.1f, 1.0f);
}

// A press that began on the screen's controls (the power slider, the spin and camera pads) is
// theirs, not the table's.
bool CueAimInput::PointerOnScreenUi() const {
    const auto* ui = engine::Engine::Current().FindService<engine::ui::UiSystem>();
    return m_pressOnUi || (ui && ui->IsPointerOverUi());
}

void CueAimInput::Touch() {
    // A new press starts from a still cue: the last drag's eased turn must not carry over.
    touchRotateAngle = 0.0f;
    // PointerOnScreenUi returns true while the flag is set, so an old value has to be cleared
    // before the new press is tested.
    m_pressOnUi = false;
    m_pressOnUi = PointerOnScreenUi();
    CueController* c = cue.Get();
    if (!c || !c->PlayersTurn() || ForceDragging() || m_pressOnUi) return;
    engine::Camera* camera = Camera();
    if (!camera) return;
    const engine::Ray ray =
        camera->ScreenPointToRay(menu ? menu->GetScreenPoint() : engine::Input::Get().mousePosition());
    engine::RaycastHit hit;
    // Casting a sphere of ball size rather than a thin ray lets a press that passes just beside a
    // ball still select it.
    if (!engine::Physics::SphereCast(ray.origin, c->ballRadius, ray.direction, hit, 1000.0f,
                                     c->BallMask | c->MainBallMask | c->TransparentBallMask))
        return;
    if (!c->PlayersTurn()) return;
    OnSelectBall(c->FindBall(hit.collider));
}

void CueAimInput::OnSelectBall(BallController* ball) {
    CueController* c = cue.Get();
    if (!ball || !c) return;
    // Listeners hear of every selected ball, including those the conditions below do not let the
    // player pick up.
    c->OnBallSelect.Fire(ball);
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    const CueFSMController* fsm = c->fsm.Get();
    // Only the cue ball can be picked up, and only while the state machine is in its table state
    // and grabbing is permitted. In a match the player must also have the turn and the networked
    // balls must be at rest.
    if ((!holder || (c->PlayersTurn() && c->networkAllIsSleeping)) && ball == c->whiteBall && fsm &&
        fsm->moveInTable() && !c->isFirstTime && c->canGrabMainBall) {
        if (BallInHand* hand = ballInHand.Get()) hand->MoveWhiteBall(ball->transform().position());
    }
}

// Treats the pointer like a hand on a wheel around the pivot: sideways speed counts one way above
// the pivot and the other way below it, and vertical speed changes sign between right and left.
// Multiplying d by its absolute value squares it but keeps the direction. Above the pivot a speed
// of (10, 0) gives 100, below it -100; with sensitivities of 0.5 and 1 and dt 0.02 the result is 1
// or -1.
float CueAimInput::DragTarget(const Vec2& pivotOnScreen, const Vec2& pointer, const Vec2& screenSpeed,
                              float sensitivity, float dt) {
    const float signY = pointer.y - pivotOnScreen.y > 0.0f ? 1.0f : -1.0f;
    const float signX = pointer.x - pivotOnScreen.x > 0.0f ? 1.0f : -1.0f;
    const float d = signY * screenSpeed.x - signX * screenSpeed.y;
    return std::abs(d) * d * TouchSensibility() * sensitivity * dt;
}

void CueAimInput::Drag(const Vec3&) {
    CueController* c = cue.Get();
    Rackline::CustomMenu::Menu* m = menu.Get();
    if (!c || !m || !c->cuePivot) return;
    if (!c->allIsSleeping || !CueControlAllowed() || !ClockRunning() || !c->PlayersTurn() || ForceDragging() ||
        !canDrag || m_pressOnUi)
        return;
    engine::Camera* camera = Camera();
    if (!camera) return;
    // A cue ball held for placement follows the finger instead.
    if (c->whiteBall && c->whiteBall->BallIsSelected) return;
    const float dt = engine::Time::Get().deltaTime;
    const Vec3 p = camera->WorldToScreenPoint(c->cuePivot->position());
    const Vec3 s = m->GetScreenPoint();
    const Vec3 v = m->MouseScreenSpeed();
    // The turn grows with the square of the pointer's speed; a flick across the screen would spin the
    // cue round several times, so the turn rate is capped.
    const float cap = MAX_TURN_SPEED * dt;
    const float target = engine::Mathf::Clamp(DragTarget(Vec2(p), Vec2(s), Vec2(v), mouseSensitivity, dt), -cap, cap);
    // Moves the turn part of the way to its target on each drag event: at dt 0.02 the share is
    // 0.21, so a target of 1 gives 0.21 first and about 0.38 next. The value lives on between
    // events, which is why Touch sets it to zero.
    touchRotateAngle = engine::Mathf::Lerp(touchRotateAngle, target, dt * 10.5f);
    c->cuePivot->Rotate(Vec3(0.0f, touchRotateAngle, 0.0f), engine::Space::Self);
    c->cueDisplacement = 0.0f;
}

void CueAimInput::Release() {
    // The flag is copied and cleared before the first return, so that no early exit leaves it set
    // for the next press.
    const bool pressOnUi = m_pressOnUi;
    m_pressOnUi = false;
    CueController* c = cue.Get();
    if (!c || pressOnUi) return;
    if (!CueControlAllowed() || !ClockRunning() || !c->allIsSleeping || !c->PlayersTurn() || ForceDragging()) return;
    engine::Camera* camera = Camera();
    if (!camera) return;
    const engine::Ray ray =
        camera->ScreenPointToRay(menu ? menu->GetScreenPoint() : engine::Input::Get().mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(ray.origin, c->ballRadius, ray.direction, hit, 1000.0f,
                                    c->CanvasMask | c->BallMask))
        StartRoutine(CheckTapRotate(hit.point, hit.rigidbody));
    // The canvas hit test of the original touch flow finds nothing here: the screen controls
    // sit on the UI, which keeps its presses to itself.
}

// Acts only on a short press on a touch device, with tapping and cue rotation both allowed and the
// button already up. A tap that met a rigid body turns the cue to the ball it belongs to; a tap
// elsewhere turns it to the point touched.
engine::Routine CueAimInput::CheckTapRotate(Vec3 position, engine::Rigidbody* body) {
    CueController* c = cue.Get();
    const Rackline::CustomMenu::Menu* m = menu.Get();
    // A press held longer than tapTimeout counts as a drag or a hold, so letting go must not swing
    // the cue away from the aim just set.
    if (!c || !m || m->TimePressing > c->tapTimeout || !canTap) co_return;
    const auto* controller = MenuControllerGenerator::controller();
    if (!engine::Input::Get().touchSupported() || !(controller && controller->canRotateCue()) || m->GetButton())
        co_return;
    if (body) {
        FocusOnBall(body->gameObject().GetComponentInParent<BallController>());
        co_return;
    }
    StartRoutine(ICueLookTo(position + Vec3(0.0f, c->ballRadius, 0.0f), -1.0f, 0.0f, nullptr));
}

// Turns the cue pivot to face a position over a given time. A negative duration stands for
// rotationDuration, and zero skips the loop and sets the final angles at once. The arguments are
// taken by value because the routine outlives the call that started it.
engine::Routine CueAimInput::ICueLookTo(Vec3 position, float duration, float delay, std::function<void()> callback) {
    if (duration < 0.0f) duration = rotationDuration;
    auto ready = engine::WaitUntil{[this] {
        const CueController* c = cue.Get();
        return c && CueControlAllowed() && ClockRunning() && c->allIsSleeping;
    }};
    co_await ready;
    // The delay counts from the moment the cue became ready, not from the call.
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    // Read after the waits, since the cue controller may have gone in the meantime.
    CueController* c = cue.Get();
    if (!c || !c->cuePivot) co_return;
    c->MecanicalMoviment = true;
    const Vec3 target = position + Vec3(0.0f, c->ballRadius, 0.0f);
    const engine::Quat start = c->cuePivot->rotation();
    const Vec3 to = target - c->cuePivot->position();
    const engine::Quat end = engine::Rotation::LookRotation(engine::VectorMath::Normalized(to));
    // With a duration of 1 s and frames of 0.25 s, the loop sets the turn at 0, 0.25, 0.5 and 0.75
    // of the way and then ends.
    for (float elapsed = 0.0f; elapsed < duration;) {
        const engine::Quat q = engine::Rotation::Slerp(start, end, elapsed / duration);
        const Vec3 e = engine::Rotation::ToEuler(q);
        // The pitch is dropped, so a target higher or lower than the pivot does not tilt the cue.
        c->cuePivot->SetEulerAngles(Vec3(0.0f, e.y, e.z));
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::NextFrame{};
        c = cue.Get();
        if (!c || !c->cuePivot) co_return;
    }
    // The loop stops short of the full turn, so the exact end angles are set here whatever the
    // frame times were.
    const Vec3 e = engine::Rotation::ToEuler(end);
    c->cuePivot->SetEulerAngles(Vec3(0.0f, e.y, e.z));
    c->MecanicalMoviment = false;
    if (callback) callback();
}

void CueAimInput::FocusOnBall(BallController* ball, bool ballFeedback, bool instant, float delay, const Vec3& offset) {
    (void)ballFeedback; // the balls have no click feedback of their own yet
    // Callers may pass the result of a search straight in; a null ball leaves the aim as it is.
    if (!ball) return;
    StartRoutine(ICueLookTo(ball->transform().position() + offset, instant ? 0.0f : rotationDuration, delay, nullptr));
}

void CueAimInput::FocusOnBall(BallController* ball) {
    FocusOnBall(ball, true, false, 0.0f, Vec3(0.0f));
}

void CueAimInput::FocusOnRandom(bool instant) {
    if (const CueController* c = cue.Get())
        FocusOnBall(c->RandomPlayerBall(), false, instant, engine::Time::Get().deltaTime, Vec3(0.0f));
}

void CueAimInput::AutoAim(BallController* ball, float missPercentage, float radius) {
    (void)radius; // every caller aims at the ball itself
    CueController* c = cue.Get();
    if (!ball || !c) return;
    const Vec3 point = LogicAI::FindShotPoint(*c, ball, c->holes, missPercentage);
    // An infinite x is how FindShotPoint reports that it has no shot; the cue then keeps its
    // present aim.
    if (point.x == LogicAI::POS_INF) {
        engine::Log::Info("[CueController] No possible hit");
        return;
    }
    StartRoutine(ICueLookTo(point, -1.0f, 0.0f, nullptr));
}

void CueAimInput::AutoAimRandom(float missPercentage) {
    if (const CueController* c = cue.Get()) AutoAim(c->RandomPlayerBall(), missPercentage, 0.0f);
}

void CueAimInput::AutoAimFirstOrRandom(float missPercentage) {
    const CueController* c = cue.Get();
    if (!c) return;
    BallController* first = c->ballManager ? c->ballManager->firstToFocus : nullptr;
    // The level's chosen ball is used only while it still exists and is not out; otherwise a
    // random ball of the player takes its place.
    AutoAim(engine::IsAlive(first) && !first->BallIsOut ? first : c->RandomPlayerBall(), missPercentage, 0.0f);
}

void CueAimInput::LookAt(const Vec3& position) {
    StartRoutine(ICueLookTo(position, -1.0f, 0.0f, nullptr));
}

// A negative duration selects the default one, as in ICueLookTo.
void CueAimInput::LookAt(const Vec3& position, float duration, float delay, bool) {
    StartRoutine(ICueLookTo(position, duration, delay, nullptr));
}

void CueAimInput::TapTimeoutIncrese(float amount) {
    CueController* c = cue.Get();
    if (!c) return;
    const float t = c->tapTimeout + amount;
    // The timeout never falls below zero: 0.2 changed by -0.5 gives 0.
    c->tapTimeout = t > 0.0f ? t : 0.0f;
    if (tapFeedback) tapFeedback->SetText(std::to_string(c->tapTimeout));
}

void CueAimInput::TouchSliderTrue() {
    if (CueController* c = cue.Get()) c->inTouchForceSlider = c->cueForceisActive = true;
}

void CueAimInput::TouchSliderFalse() {
    if (CueController* c = cue.Get()) c->inTouchForceSlider = c->cueForceisActive = false;
}

void CueAimInput::WaitAndUncheckForceSlider() {
    StartRoutine(UncheckForceSlider());
}

engine::Routine CueAimInput::UncheckForceSlider() {
    co_await engine::WaitSeconds{0.05};
    // A new press on the slider during the short wait sets cueForceisActive again, and the touch
    // flag then stays on.
    if (CueController* c = cue.Get(); c && !c->cueForceisActive) c->inTouchForceSlider = false;
}
