#pragma once

class CueController;
class GameManager;
namespace engine::ui {
class Canvas;
}

namespace Korvane::Core {

class TutorialController;

// The tutorial match's guidance: its steps, their texts, hands and arrows, and which of the
// player's moves lead from one step to the next.
class MatchTutorial {
public:
    static constexpr int STEP_AIM = 0, STEP_POT = 1, STEP_CLEAR = 2, STEP_DONE = 3;

    // Made in the match scene when the match is the tutorial.
    static TutorialController* Build(GameManager& referee, CueController& cue);
};

} // namespace Korvane::Core
