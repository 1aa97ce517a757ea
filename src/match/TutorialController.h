#pragma once

#include "engine/core/Behaviour.h"
#include "table/TutorialSteps.h"

#include <vector>

namespace Korvane::Core {

class TutorialAction;

// The tutorial's step machine: an ordered list of steps, each a list of sub-steps (hands, arrows,
// texts). Changing the step hides the old step's sub-steps and shows and replays the new one's.
// The current step is kept in the profile.
class TutorialController : public engine::Behaviour, public TutorialSteps {
public:
    struct StepAction {
        std::vector<TutorialAction*> subSteps;
        const std::vector<TutorialAction*>& SubSteps() const { return subSteps; }
    };

    bool registerOnInstance = true;
    std::vector<StepAction> steps;

    static TutorialController* Instance() { return s_instance; }
    // The current step, shared by all controllers; -1 before one starts.
    static int CurrentStep() { return s_step; }
    // The profile's last completed step, -1 for none.
    static int CompleteStep();
    static void CompleteStep(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeStep(int newStep, bool save);
    void SetStep(int value) override { ChangeStep(value, true); }
    int Step() const override { return s_step; }
    void AddStep(bool save);
    void RemoveStep(bool save);
    void ConcludeStep(int value);
    void SetInstanteStep(int value);
    static int NextStep(bool save);
    static int PrevStep(bool save);

    // For tests and a new tutorial: no step until a controller starts again.
    static void ResetStep() { s_step = -1; }

private:
    bool Valid(int step) const { return step >= 0 && step < static_cast<int>(steps.size()); }

    inline static TutorialController* s_instance = nullptr;
    inline static int s_step = -1;
};

} // namespace Korvane::Core
