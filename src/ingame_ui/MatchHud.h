#pragma once

#include "engine/math/Color.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
class CueController;
class GameManager;
class InGameGuiController;

// Puts the match screen on a match table: the controller with its banner, menu, options and
// tap-to-resume overlay, the two player bars, the score bar with its stars and the HUD panel.
class MatchHud {
public:
    struct Setup {
        CueController* cue = nullptr;
        GameManager* referee = nullptr;        // none on the practice table
        std::vector<engine::Color> ballColors; // the flat colour of each ball number
        std::function<engine::GameObject*()> findPowerControl;
    };
    static InGameGuiController* Build(const Setup& setup);
};
