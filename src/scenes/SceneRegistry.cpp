#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"

namespace scenes {

void RegisterAll() {
    auto& sm = engine::Engine::Current().scenes();
    // Build order: "Init" first, as the boot scene.
    sm.Register("Init", [](engine::Scene&) {});
    sm.Register("SceneLoader", [](engine::Scene&) {});
    sm.Register("GameStart", [](engine::Scene&) {});
    sm.Register("Game", [](engine::Scene&) {});
}

} // namespace scenes
