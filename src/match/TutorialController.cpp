/*
 * Moves the tutorial from step to step and keeps the position in the profile. Start loads the
 * saved step and runs it through ChangeStep, the one place where sub-steps are hidden, shown and
 * notified. The static NextStep and PrevStep act on the registered instance, which Awake claims
 * and OnDestroy releases. The step number is static and so shared by all controllers, registered
 * or not.
 */
#include "match/TutorialController.h"

#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "match/TutorialAction.h"

namespace Korvane::Core {

int TutorialController::CompleteStep() {
    const Profile* profile = Profile::current();
    return profile ? profile->completeTutorialStep() : -1;
}

void TutorialController::CompleteStep(int value) {
    if (Profile* profile = Profile::current()) profile->completeTutorialStep(value);
}

void TutorialController::Awake() {
    if (!registerOnInstance) return;
    if (!s_instance) {
        s_instance = this;
        TutorialSteps::SetInstance(this);
    } else if (s_instance != this) {
        // Just one controller may hold the registration; a later one switches its object off.
        gameObject().SetActive(false);
    }
}

void TutorialController::OnDestroy() {
    // A duplicate that never held the registration must not clear the holder's.
    if (s_instance != this) return;
    s_instance = nullptr;
    if (TutorialSteps::Instance() == this) TutorialSteps::SetInstance(nullptr);
}

void TutorialController::Start() {
    const Profile* profile = Profile::current();
    s_step = profile ? profile->tutorialStep() : 0;
    // Old and new step are equal here, so the step's sub-steps are first hidden, then shown again
    // unless the step is already completed.
    ChangeStep(s_step, true);
}

void TutorialController::ChangeStep(int newStep, bool save) {
    if (steps.empty()) return;
    const int oldStep = s_step;
    if (Valid(oldStep))
        for (TutorialAction* sub : steps[static_cast<size_t>(oldStep)].subSteps) {
            if (!engine::IsAlive(sub)) continue;
            sub->ChangeStep(oldStep, newStep);
            if (sub->DisableOnOtherStep()) sub->gameObject().SetActive(false);
        }
    // A completed step is not shown again: with 3 completed, entering 3 shows nothing and entering
    // 4 shows its sub-steps.
    if (Valid(newStep) && CompleteStep() < newStep)
        for (TutorialAction* sub : steps[static_cast<size_t>(newStep)].subSteps) {
            if (!engine::IsAlive(sub)) continue;
            // Activated before it is notified, so that it is already enabled when its events fire.
            if (sub->DisableOnOtherStep()) sub->gameObject().SetActive(true);
            sub->ChangeStep(oldStep, newStep);
            sub->Reproduce(newStep);
        }
    // Not clamped: going on from step 2 of three steps hides the last one and stores 3.
    s_step = newStep;
    if (save)
        if (Profile* profile = Profile::current()) profile->tutorialStep(s_step);
}

int TutorialController::NextStep(bool save) {
    // Without a registered instance nothing moves and the unchanged step is returned.
    if (s_instance) s_instance->ChangeStep(s_step + 1, save);
    return s_step;
}

int TutorialController::PrevStep(bool save) {
    if (s_instance) s_instance->ChangeStep(s_step - 1, save);
    return s_step;
}

void TutorialController::AddStep(bool save) {
    if (registerOnInstance)
        NextStep(save);
    else
        ChangeStep(s_step + 1, true);
}

void TutorialController::RemoveStep(bool save) {
    if (registerOnInstance)
        PrevStep(save);
    else
        ChangeStep(s_step - 1, true);
}

void TutorialController::ConcludeStep(int value) {
    CompleteStep(value);
    if (Profile* profile = Profile::current()) profile->SaveData();
}

// Writes the profile alone; the running step and its sub-steps stay as they are.
void TutorialController::SetInstanteStep(int value) {
    if (Profile* profile = Profile::current()) profile->tutorialStep(value);
}

} // namespace Korvane::Core
