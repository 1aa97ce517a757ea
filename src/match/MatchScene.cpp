#include "match/MatchScene.h"

#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/PotComboController.h"
#include "match/ServerController.h"
#include "table/CueController.h"
#include "table/HoleController.h"

GameManager* MatchScene::AddReferee(const std::vector<HoleController*>& holes) {
    if (!ServerController::instance()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("GameManager");
    object->SetActive(false);
    auto* referee = object->AddComponent<GameManager>();
    referee->holes = holes;
    object->SetActive(true);
    if (!engine::IsAlive(referee) || object->IsBeingDestroyed()) return nullptr;
    auto* combos =
        engine::GameObject::Create("PotComboController")->AddComponent<Korvane::Core::Combo::PotComboController>();
    combos->gameManager = referee;
    return referee;
}

void MatchScene::AttachCue(GameManager* referee, CueController& cue) {
    if (!referee) return;
    referee->cueController = &cue;
    for (HoleController* hole : referee->holes)
        if (engine::IsAlive(hole)) hole->cueController = &cue;
}
