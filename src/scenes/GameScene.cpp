#include "scenes/GameScene.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/BallsFormation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/uikit/BackManager.h"
#include "ingame_ui/ChalkPickerView.h"
#include "ingame_ui/FreeBoosterAd.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/MatchHud.h"
#include "ingame_ui/PopupStartUp.h"
#include "ingame_ui/PostMatchGUI.h"
#include "match/ChalkController.h"
#include "match/MatchScene.h"
#include "menus/CueShopController.h"
#include "menus/GameSounds.h"
#include "scenes/BallTemplates.h"
#include "scenes/BallTextures.h"
#include "scenes/CuePanels.h"
#include "scenes/TableBuilder.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/TargetsAI.h"

#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace scenes {

namespace {

// Rack offsets by ball number (row, place across in ball widths): the 1 at the apex, the 8 in the
// middle of the third row.
const std::vector<Vec2> kRack = {{0, 0}, {0, 0}, {1, -1}, {1, 1},  {2, -2}, {2, 2}, {3, -3}, {3, -1},
                                 {2, 0}, {3, 1}, {3, 3},  {4, -4}, {4, -2}, {4, 0}, {4, 2},  {4, 4}};

// The start-up normally makes the persistent controller; a practice table opened directly makes its own.
void EnsureMenuController() {
    if (MenuControllerGenerator::controller()) return;
    GameObject* controller = GameObject::Create("Controller");
    engine::DontDestroyOnLoad(controller);
    MenuControllerGenerator::SetController(controller->AddComponent<Rackline::CustomMenu::MenuController>());
}

// A red disc on the cloth at the pocket's mouth; the rules read its active flag, so it has no collider.
GameObject* BuildForbiddenMarker(const TablePocket& pocket) {
    if (!pocket.object) return nullptr;
    auto mesh = engine::Mesh::Disc(0.5f, 32);
    auto material =
        std::make_shared<engine::Material>(engine::ShaderKind::Unlit, engine::Color(0.85f, 0.1f, 0.1f, 0.85f));
    GameObject* marker = GameObject::Create("Forbidden", &pocket.object->transform());
    marker->transform().SetPosition(pocket.mouthCenter + Vec3(0.0f, 0.005f, 0.0f));
    marker->transform().SetLocalScale(Vec3(pocket.mouthWidth));
    marker->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    marker->SetActive(false);
    return marker;
}

} // namespace

void GameScene::RegisterBallTemplates(const TableConfig& config) {
    for (int id = 0; id < BallTemplates::COUNT; ++id) {
        engine::Templates::Get().Register("Ball (" + std::to_string(id) + ")", [id, config](engine::Transform* parent) {
            GameObject* ball = BallTemplates::Build(id, parent, config);
            // The body's own rotation rolls the render child, so the drawn roll is left unset.
            ball->AddComponent<engine::AudioSource>()->playOnAwake = false;
            ball->AddComponent<BallController>()->Configure(id);
            return ball;
        });
    }
    // The frame career formations are written in: placed under the first-ball point, its origin on
    // the cloth below the foot spot and one local unit a ball diameter.
    const float r = config.ballRadius;
    engine::Templates::Get().Register(BallsFormation::DEFAULT_TEMPLATE, [r](engine::Transform* parent) {
        GameObject* root = GameObject::Create(BallsFormation::DEFAULT_TEMPLATE, parent);
        root->transform().SetLocalPosition(Vec3(0.0f, -r, 0.0f));
        root->transform().SetLocalScale(Vec3(2.0f * r));
        root->AddComponent<Korvane::Rackline::BallManager>();
        return root;
    });
}

void GameScene::Build(engine::Scene&) {
    Build(TableConfig::Shipped());
}

void GameScene::Build(const TableConfig& config) {
    TableBuilder::ApplyPhysicsSettings(config);
    EnsureMenuController();
    RegisterBallTemplates(config);
    TableObjects table = TableBuilder::Build(nullptr, config);

    std::vector<HoleController*> holes;
    for (TablePocket& pocket : table.pockets) {
        if (!pocket.object) continue;
        pocket.object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* hole = pocket.object->AddComponent<HoleController>();
        hole->holeId = pocket.id;
        hole->nodes = pocket.nodes;
        hole->m_blockerObject = TableBuilder::BuildBlocker(pocket, config);
        hole->m_forbiddenSprite = BuildForbiddenMarker(pocket);
        holes.push_back(hole);
    }
    // Only a match against the computer keeps them (TargetsAI removes itself otherwise).
    GameObject* targetsObject = GameObject::Create("TargetsAI");
    targetsObject->SetActive(false);
    auto* targets = targetsObject->AddComponent<TargetsAI>();
    for (TablePocket& pocket : table.pockets)
        if (pocket.aimPoint) targets->m_targets.push_back(pocket.aimPoint);
    targetsObject->SetActive(true);

    GameManager* referee = MatchScene::AddReferee(holes);

    GameObject* cueObject = GameObject::Create("CueController");
    cueObject->SetActive(false);
    cueObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* fsm = cueObject->AddComponent<CueFSMController>();
    auto* cue = cueObject->AddComponent<CueController>();
    fsm->cueController = cue;
    cue->fsm = fsm;
    GameObject* pivot = GameObject::Create("CuePivot", &cueObject->transform());
    GameObject* cueModel = GameObject::Create("CueRotation", &pivot->transform());
    GameObject* ghost = GameObject::Create("CollisionSphere");
    cue->ballAngularVelocityCurve = config.spinCurve;
    cue->cuePivot = &pivot->transform();
    cue->cueRotation = &cueModel->transform();
    cue->collisionSphere = &ghost->transform();
    cue->ballsParent = table.ballsParent;
    cue->mainBallPoint = table.mainBallPoint;
    cue->firstBallPoint = table.firstBallPoint;
    cue->centerPoint = table.centerPoint;
    cue->StartCube = table.startCube;
    cue->MoveCube = table.moveCube;
    cue->holes = holes;
    cue->deltaPositions = kRack;
    cueObject->SetActive(true);
    for (HoleController* hole : holes)
        hole->cueController = cue;
    MatchScene::AttachCue(referee, *cue);
    BuildHud(*cue, referee);
}

void GameScene::BuildHud(CueController& cue, GameManager* referee) {
    // The back key and the popups live across scenes; a table opened without the start-up makes them.
    if (!Korvane::Core::BackManager::Instance())
        GameObject::Create("BackManager")->AddComponent<Korvane::Core::BackManager>();
    Korvane::UI::Popup::PopupStartUp::Install();
    MatchHud::Setup hud;
    hud.cue = &cue;
    hud.referee = referee;
    for (int id = 0; id < BallTemplates::COUNT; ++id)
        hud.ballColors.push_back(BallTextures::BallColor(id));
    hud.findPowerControl = [] { return engine::Engine::Current().Find("CueForce"); };
    InGameGuiController* gui = MatchHud::Build(hud);
    // The older cue shop is the match's cue inventory.
    if (gui) gui->m_cueInventoryUI = &CuePanels::BuildOlderCueShop(*gui)->gameObject();
    if (referee) Korvane::UI::Popup::FreeBoosterAd::Build(*referee);
    if (gui) GameSounds::AddMatchSounds(gui->gameObject());
    if (auto* picker = engine::Engine::Current().FindObjectOfType<Korvane::Core::ChalkController>(true))
        ChalkPickerView::Build(*picker);
    // The older results screen waits in the scene for widgets that call it; the live end is the post-match flow's.
    PostMatchGUI::Build();
}

} // namespace scenes
