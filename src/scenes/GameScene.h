#pragma once

#include "scenes/TableConfig.h"

namespace engine {
class Scene;
}
class CueController;
class GameManager;

namespace scenes {

// The match scene as a practice table: the table, its pockets and balls with their controllers,
// and the cue controller. A match adds its referee and state holder on top.
class GameScene {
public:
    static void Build(engine::Scene& scene);
    static void Build(const TableConfig& config);
    // "Ball (0)".."Ball (15)": the physical balls with their ball controllers.
    static void RegisterBallTemplates(const TableConfig& config);
    // The match screen over the table: bars, score bar, banner, menu.
    static void BuildHud(CueController& cue, GameManager* referee);
};

} // namespace scenes
