/*
 * Turns the power slider into the cue's pull and its release into a stroke. Each slider change
 * runs SetForce, which draws the cue back and, on the first change of a pull, starts a routine
 * that waits for the mouse button to come up. That routine asks the cue controller to strike and
 * then returns the slider, picture and force to their start values.
 */
#include "table/CueForce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "table/CueAimInput.h"
#include "table/CueController.h"
#include "table/Referee.h"

void CueForce::Start() {
    if (engine::ui::Slider* slider = newSlider.Get()) {
        m_listener = slider->onValueChanged.AddListener([this](float v) { SetForce(v); }, this);
        m_subscribed = true;
        // Set without a change event, so placing the slider at its start does not begin a pull.
        slider->SetValue(startValue, false);
    }
    if (CueController* cue = cueController.Get()) cue->inTouchForceSlider = cue->cueForceisActive = false;
}

bool CueForce::Playable() const {
    const CueController* cue = cueController.Get();
    const CueAimInput* aim = aimInput.Get();
    return cue && cue->allIsSleeping && cue->PlayersTurn() && (!aim || aim->canDrag);
}

void CueForce::Update() {
    // IsDragging keeps the slider live through a pull even if the turn or the balls' rest changes
    // before release.
    if (engine::ui::Slider* slider = newSlider.Get()) slider->interactable = Playable() || IsDragging;
}

void CueForce::OnDestroy() {
    if (engine::ui::Slider* slider = newSlider.Get(); slider && m_subscribed) slider->onValueChanged.RemoveOwner(this);
}

void CueForce::SetForce(float value) {
    CueController* cue = cueController.Get();
    if (!cue || !cue->allIsSleeping || !cue->PlayersTurn()) return;
    if (const Referee* referee = cue->gameManager.Get(); referee && referee->GamePaused) return;
    if (disableOnDrag && disableOnDrag->activeSelf()) disableOnDrag->SetActive(false);
    // SetForce runs for every slider change, so the check keeps one release routine per pull.
    if (!ReleaseCheck.IsRunning()) ReleaseCheck = StartRoutine(WaitAndResetValue());
    cue->inTouchForceSlider = cue->cueForceisActive = true;
    IsDragging = true;
    cueForceValue = value;
    // A value of 0.5 puts the picture at -212.5 and the cue at half its maximum displacement.
    if (movableCue) movableCue->anchoredPosition = engine::Vec2(0.0f, -PICTURE_TRAVEL * value);
    cue->cueDisplacement = cue->cueMaxDisplacement * value;
}

engine::Routine CueForce::WaitAndResetValue() {
    auto released = engine::WaitWhile{[] { return engine::Input::Get().GetMouseButton(0); }};
    co_await released;
    IsDragging = false;
    if (disableOnDrag) disableOnDrag->SetActive(true);
    if (CueController* cue = cueController.Get()) {
        // Must come before the resets below, while the displacement and cueForceValue still hold
        // the pull.
        cue->CheckShotCue();
        // A pull too small to strike leaves the cue at rest, not drawn back a hair.
        if (!cue->shotingInProgress) cue->cueDisplacement = 0.0f;
    }
    // The slider goes back without a change event, so a pull too small to strike arms nothing.
    if (engine::ui::Slider* slider = newSlider.Get()) slider->SetValue(startValue, false);
    cueForceValue = startValue;
    if (movableCue) movableCue->anchoredPosition = engine::Vec2(0.0f);
}
