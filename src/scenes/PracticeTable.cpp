#include "scenes/PracticeTable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "scenes/AimingControls.h"
#include "scenes/GameScene.h"
#include "scenes/TableLook.h"
#include "table/CueController.h"

namespace scenes {

void PracticeTable::Build(engine::Scene& scene) {
    GameScene::Build(scene);
    engine::GameObject::Create("PracticeTable")->AddComponent<PracticeTable>();
}

void PracticeTable::Start() {
    auto& engine = engine::Engine::Current();
    TableLook* look = engine.FindObjectOfType<TableLook>();
    if (!look) look = TableLook::Build();
    auto* cue = engine.FindObjectOfType<CueController>();
    if (cue && look->camera()) AimingControls::Build(*cue, *look->camera());
}

} // namespace scenes
