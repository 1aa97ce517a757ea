/*
 * Moves the spin marker over the cue-ball face and passes its position on to the cue controller.
 * Input from either slider sets the marker's local position, Clamp pulls it back inside the
 * allowed circle, and Publish copies the result to the cue. The cue's spinMarker works in the
 * other direction too: when it is zero while the marker is off centre, LateUpdate resets the
 * marker.
 */
#include "table/BallPivotController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "foundation/uikit/CircularSlider.h"
#include "foundation/uikit/UICircleSlider.h"
#include "table/CueController.h"

using engine::Vec2;
using engine::Vec3;

void BallPivotController::Awake() {
    if (circularSlider) circularSlider->gameObject().SetActive(false);
}

void BallPivotController::Start() {
    if (circularSlider)
        circularSlider->CircularSliderPress.Add([this](Rackline::CustomMenu::CircularSlider* s) { SlideBallPivot(s); },
                                                this);
    Subscribe();
    // The marker's world position at this moment becomes the centre for Clamp and Reset, so
    // neither gives a useful result before Start has run.
    strPosition = transform().position();
    if (CueController* cue = cueController.Get()) cue->spinMarkerRadius = radius;
}

// A marker made in code gets its picker after it was enabled: Start subscribes then.
void BallPivotController::Subscribe() {
    UICircleSlider* picker = m_circleSlider.Get();
    // Both OnEnable and Start come through here; the flag keeps the listener from being added
    // twice.
    if (!picker || m_subscribed) return;
    picker->onChange.Add([this] { SlideBallPivotChange(); }, this);
    m_subscribed = true;
}

void BallPivotController::OnEnable() {
    Subscribe();
}

void BallPivotController::OnDisable() {
    if (UICircleSlider* picker = m_circleSlider.Get()) picker->onChange.Clear();
    m_subscribed = false;
}

bool BallPivotController::PlayersTurn() const {
    const CueController* cue = cueController.Get();
    // Without a cue controller the marker may be moved freely.
    return !cue || cue->PlayersTurn();
}

void BallPivotController::SlideBallPivot(Rackline::CustomMenu::CircularSlider* slider) {
    if (!slider || !PlayersTurn()) return;
    transform().SetLocalPosition(Vec3(-slider->displacementZ, slider->displacementX, 0.0f));
    Clamp();
}

void BallPivotController::SlideBallPivotChange() {
    if (!PlayersTurn()) return;
    UICircleSlider* picker = UICircleSlider::current();
    if (!picker) return;
    const Vec2 p = picker->value();
    transform().SetLocalPosition(Vec3(p.x, p.y, 0.0f));
    Clamp();
    if (UICircleSlider* mini = m_miniSlider.Get()) mini->SetNormalizedPosition(Vec2(transform().localPosition()), true);
}

void BallPivotController::Clamp() {
    const Vec3 p = transform().position();
    const float d = engine::VectorMath::Distance(p, strPosition);
    // Moves an outlying marker back along its line to the centre by the excess: with radius 0.75
    // and distance 1, it goes back 0.25 and lands on the rim.
    if (d > radius) transform().SetPosition(p - engine::VectorMath::Normalized(p - strPosition) * (d - radius));
    Publish();
}

void BallPivotController::Publish() {
    CueController* cue = cueController.Get();
    if (!cue) return;
    const Vec3 local = transform().localPosition();
    cue->spinMarker = Vec2(local.x, local.y);
    cue->spinMarkerRadius = radius;
}

void BallPivotController::SetPosition(const Vec2& localPosition) {
    // Takes a position in units of the radius, so (0.5, 0) with radius 0.75 puts the marker at x =
    // 0.375. Nothing is clamped here: the caller keeps the length within 1.
    transform().SetLocalPosition(Vec3(radius * localPosition, 0.0f));
    if (UICircleSlider* picker = m_circleSlider.Get()) picker->SetNormalizedPosition(localPosition, false);
    // Without this the cue could still hold a zero spin point, and the next LateUpdate would take
    // the marker back to the centre.
    Publish();
}

void BallPivotController::Reset() {
    transform().SetPosition(strPosition);
    if (UICircleSlider* picker = m_circleSlider.Get()) picker->Reset();
    if (UICircleSlider* mini = m_miniSlider.Get()) mini->Reset();
    Publish();
}

// The end of a shot puts the cue's spin point back in the middle; the marker and picker follow.
void BallPivotController::LateUpdate() {
    const CueController* cue = cueController.Get();
    if (!cue) return;
    const Vec3 local = transform().localPosition();
    if (cue->spinMarker == Vec2(0.0f) && (local.x != 0.0f || local.y != 0.0f)) Reset();
}

void BallPivotController::LockCueControl(bool state) {
    // The argument is a lock, so true takes cue control away and false gives it back.
    if (auto* controller = MenuControllerGenerator::controller()) controller->SetCanControlCue(!state);
    engine::Log::Info(std::string("[BallPivotController] Lock state ") + (state ? "True" : "False"));
}
