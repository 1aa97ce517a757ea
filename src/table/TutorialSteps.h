#pragma once

// The tutorial as the table sees it: its present step (-1 before it starts) and the move to
// another. The match's tutorial controller registers itself while it lives.
class TutorialSteps {
public:
    virtual ~TutorialSteps() = default;
    virtual int Step() const = 0;
    // Changes to that step and keeps it in the profile.
    virtual void SetStep(int step) = 0;

    static TutorialSteps* Instance();
    static void SetInstance(TutorialSteps* instance);
};
