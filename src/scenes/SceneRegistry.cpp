#include "scenes/SceneRegistry.h"

#include "devtools/DevToolsPanel.h"
#include "devtools/DeveloperSwitch.h"
#include "engine/core/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/GameStartScene.h"
#include "scenes/InitScene.h"
#include "scenes/PracticeTable.h"
#include "scenes/SceneLoaderScene.h"
#include "scenes/TableLook.h"

namespace scenes {

void RegisterAll() {
    auto& sm = engine::Engine::Current().scenes();
    // Build order: "Init" first, as the boot scene.
    sm.Register("Init", [](engine::Scene& scene) {
        InitScene::Build(scene);
        Korvane::Debuggers::DeveloperSwitch::AddToBoot();
    });
    sm.Register("SceneLoader", [](engine::Scene& scene) { SceneLoaderScene::Build(scene); });
    sm.Register("GameStart", [](engine::Scene& scene) { GameStartScene::Build(scene); });
    sm.Register("Game", [](engine::Scene& scene) {
        PracticeTable::Build(scene);
        // The developer windows exist only while the debug switch is on.
        Korvane::Debuggers::DevToolsPanel::AddIfEnabled();
    });
    // A racked table to look at; the app shows it in a window until the boot flow leads to a match.
    sm.Register("TableView", [](engine::Scene&) { TableLook::BuildTableView(); });
}

} // namespace scenes
