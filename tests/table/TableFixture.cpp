/*
 * Builds a complete practice table in code and drives it for the tests. Build registers layers and
 * ball templates, makes the cloth, cushions and pockets, wires the cue controller while its object
 * is inactive, and then switches everything on. After that the tests place balls, shoot and step
 * through the harness, while a counter fed by the cue's end-of-shot event tells RunToEndOfShot
 * when to stop. The harness is a member, so the engine is there before a constructor body runs and
 * outlasts the destructor body.
 */
#include "TableFixture.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/MatchStateHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::GameObject;
using engine::Vec3;

namespace tabletest {

namespace {

// Layer numbers. Build registers the names for these same numbers, so the two must change
// together.
constexpr int BALL = 8, MAIN_BALL = 9, WALL = 11, GRAUND = 12, HOLE = 14, SHELL = 17;

// Cushions and cloth get their surface values from the layer; a box on any other layer, such as
// the lid, keeps the collider's defaults.
GameObject* Box(const char* name, int layer, const Vec3& centre, const Vec3& size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(centre);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    if (layer == WALL) {
        box->SetBounciness(0.72f);
        box->SetFriction(0.2f);
    } else if (layer == GRAUND) {
        box->SetFriction(0.34f);
    }
    return go;
}

GameObject* BuildBall(int number, engine::Transform* parent) {
    GameObject* go = GameObject::Create("Ball (" + std::to_string(number) + ")", parent);
    go->SetLayer(number == 0 ? MAIN_BALL : BALL);
    // The collider radius of 0.5 is scaled by this 0.7, which gives the world radius of 0.35.
    go->transform().SetLocalScale(Vec3(2 * TableFixture::R));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    body->SetDrag(0.08f);
    body->SetAngularDrag(0.6f);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetFriction(0.06f);
    sphere->SetBounciness(0.94f);
    go->AddComponent<BallController>()->Configure(number);
    return go;
}

} // namespace

namespace {
// Carries the ball count and the rule for a generated match rack; turn changes and sleep reports
// do nothing.
class RackHolder : public MatchStateHolder {
public:
    GameRule gameRule() const override { return GameRule::Standard; }
    void ChangeQueue(bool) override {}
    void OnChanghAllIsSleeping(int) override {}
};
} // namespace

// The holder is registered before Build, because the cue controller wakes up in there. With 16
// balls there is no holder and the table stays a practice one.
TableFixture::TableFixture(int ballsInPlay) {
    if (ballsInPlay != 16) {
        auto* holder = GameObject::Create("Holder")->AddComponent<RackHolder>();
        holder->ballsInPlay = ballsInPlay;
        MatchStateHolder::SetServerController(holder);
    }
    Build();
}

TableFixture::TableFixture(const std::function<void()>& beforeCue) {
    beforeCue();
    Build();
}

// The order matters: layers, menu controller and ball templates must be in place before the cue
// object is switched on, and the pockets must exist before the cue is given them.
void TableFixture::Build() {
    auto& layers = engine::Layers::Get();
    layers.SetName(BALL, "Ball");
    layers.SetName(MAIN_BALL, "MainBall");
    layers.SetName(10, "Canvas");
    layers.SetName(WALL, "Wall");
    layers.SetName(GRAUND, "Graund");
    layers.SetName(HOLE, "Hole");
    layers.SetName(15, "Obstacle");
    layers.SetName(SHELL, "TableShell");
    engine::Physics::SetGravity(Vec3(0.0f, -120.2f, 0.0f));

    GameObject* controller = GameObject::Create("Controller");
    MenuControllerGenerator::SetController(controller->AddComponent<Rackline::CustomMenu::MenuController>());

    // The factory runs after this loop is over, so it captures the number by value.
    for (int n = 0; n < 16; ++n)
        engine::Templates::Get().Register("Ball (" + std::to_string(n) + ")",
                                          [n](engine::Transform* parent) { return BuildBall(n, parent); });

    // The top face lies at y 0, so a resting ball has its centre at R.
    Box("Cloth", GRAUND, Vec3(0, -0.5f, 0), Vec3(2 * HALF_X + 4, 1, 2 * HALF_Z + 4));
    // The underside is at y 1.0 and a resting ball reaches 0.7, so a ball can hop by 0.3 but not
    // leave the table.
    Box("Lid", SHELL, Vec3(0, 1.5f, 0), Vec3(2 * HALF_X + 4, 1, 2 * HALF_Z + 4));
    // The centre is half a thickness outside, which puts the inner face exactly at HALF_X. The Z
    // cushions are 2 longer than the field, so they cover the ends of these two and close the
    // corners.
    Box("Cushion +X", WALL, Vec3(HALF_X + 0.5f, 0.5f, 0), Vec3(1, 1, 2 * HALF_Z));
    Box("Cushion -X", WALL, Vec3(-HALF_X - 0.5f, 0.5f, 0), Vec3(1, 1, 2 * HALF_Z));
    Box("Cushion +Z", WALL, Vec3(0, 0.5f, HALF_Z + 0.5f), Vec3(2 * HALF_X + 2, 1, 1));
    Box("Cushion -Z", WALL, Vec3(0, 0.5f, -HALF_Z - 0.5f), Vec3(2 * HALF_X + 2, 1, 1));

    // Pockets 1..6: (-X,+Z) corner, +Z side, (+X,+Z), (+X,-Z), -Z side, (-X,-Z).
    const Vec3 spots[6] = {
        {-HALF_X + 0.5f, R, HALF_Z - 0.5f}, {0, R, HALF_Z - 0.3f},  {HALF_X - 0.5f, R, HALF_Z - 0.5f},
        {HALF_X - 0.5f, R, -HALF_Z + 0.5f}, {0, R, -HALF_Z + 0.3f}, {-HALF_X + 0.5f, R, -HALF_Z + 0.5f}};
    std::vector<HoleController*> holes;
    for (int i = 0; i < 6; ++i) {
        GameObject* pocket = GameObject::Create("Hole " + std::to_string(i + 1));
        // Stays inactive until its id, trigger and gutter nodes are set, so the controller does
        // not wake up half filled.
        pocket->SetActive(false);
        pocket->SetLayer(HOLE);
        pocket->transform().SetPosition(spots[i]);
        auto* trigger = pocket->AddComponent<engine::BoxCollider>();
        // Pockets 2 and 5 are the side ones. Their 0.6 depth around a centre 0.3 inside the
        // cushion reaches from z 7.2 to 7.8, flush with it.
        trigger->SetSize(Vec3(1.0f, 0.8f, i % 3 == 1 ? 0.6f : 1.0f));
        trigger->SetIsTrigger(true);
        auto* hole = pocket->AddComponent<HoleController>();
        hole->holeId = i + 1;
        for (int k = 0; k < 2; ++k) {
            GameObject* node = GameObject::Create("Node", &pocket->transform());
            // World positions, set after parenting. The gutter lies at y -3 and runs 7 away from
            // the table: pocket 2 goes from z 7.5 to 14.5, while pockets 4 to 6 run towards -Z.
            node->transform().SetPosition(Vec3(spots[i].x, -3.0f, spots[i].z) +
                                          Vec3(0, 0, k * 7.0f * (i < 3 ? 1 : -1)));
            hole->nodes.push_back(&node->transform());
        }
        holes.push_back(hole);
    }

    GameObject* cueObject = GameObject::Create("Cue");
    // Inactive while the pointers are filled in, as the controllers need each other and the spots
    // below.
    cueObject->SetActive(false);
    auto* fsm = cueObject->AddComponent<CueFSMController>();
    m_cue = cueObject->AddComponent<CueController>();
    fsm->cueController = m_cue;
    m_cue->fsm = fsm;
    GameObject* balls = GameObject::Create("Balls");
    GameObject* pivot = GameObject::Create("Pivot", &cueObject->transform());
    GameObject* cueModel = GameObject::Create("Cue model", &pivot->transform());
    cueModel->transform().SetLocalPosition(Vec3(0, 0, -0.5f));
    GameObject* head = GameObject::Create("Head spot");
    head->transform().SetPosition(Vec3(-7.775f, R, 0));
    GameObject* foot = GameObject::Create("Foot spot");
    foot->transform().SetPosition(Vec3(7.775f, R, 0));
    GameObject* centre = GameObject::Create("Centre");
    centre->transform().SetPosition(Vec3(0, R, 0));
    GameObject* move = GameObject::Create("Move area");
    move->transform().SetPosition(Vec3(0, R, 0));
    move->transform().SetLocalScale(Vec3(2 * HALF_X, 4, 2 * HALF_Z));
    m_cue->ballsParent = &balls->transform();
    m_cue->cuePivot = &pivot->transform();
    m_cue->cueRotation = &cueModel->transform();
    m_cue->mainBallPoint = &head->transform();
    m_cue->firstBallPoint = &foot->transform();
    m_cue->centerPoint = &centre->transform();
    m_cue->MoveCube = m_cue->StartCube = &move->transform();
    m_cue->holes = holes;
    // Sixteen row and column pairs. After the first entry they make a triangle of rows with one to
    // five places, two columns apart; entry 8 is {2, 0}, the middle of the third row.
    m_cue->deltaPositions = {{0, 0}, {0, 0}, {1, -1}, {1, 1},  {2, -2}, {2, 2}, {3, -3}, {3, -1},
                             {2, 0}, {3, 1}, {3, 3},  {4, -4}, {4, -2}, {4, 0}, {4, 2},  {4, 4}};
    cueObject->SetActive(true);
    for (HoleController* hole : holes)
        hole->gameObject().SetActive(true);
    // The handler holds this fixture's address, so the fixture must stay where it was built.
    m_cue->OnEndShot.Add([this](const CueController::HitBallEvent&) { ++m_endShots; });
    // Lets start-up run for three frames before a test touches the table.
    m_harness.StepFrames(3, 0.02);
}

TableFixture::~TableFixture() {
    // The pointer set in Build belongs to this table's engine, so it is cleared before that engine
    // goes down.
    MenuControllerGenerator::SetController(nullptr);
}

// Looks in the starting list, not in BallsInPlay, so a ball taken away by KeepOnly can still be
// reached by its id. An id out of range throws.
BallController& TableFixture::ball(int id) const {
    return *m_cue->startBallControllers.at(static_cast<size_t>(id));
}

// Pocket numbers start at 1, so 1 is index 0. A number of 0 turns into a huge index and throws.
HoleController& TableFixture::hole(int id) const {
    return *m_cue->holes.at(static_cast<size_t>(id - 1));
}

// Starts at 1, so the cue ball stays whatever the list says. A removed ball is both switched off
// and taken out of BallsInPlay, or loops over that list would still meet it; the ball object
// itself lives on.
void TableFixture::KeepOnly(const std::vector<int>& ids) {
    for (int n = 1; n < 16; ++n) {
        if (std::find(ids.begin(), ids.end(), n) != ids.end()) continue;
        BallController& b = ball(n);
        b.gameObject().SetActive(false);
        std::erase(m_cue->BallsInPlay, &b);
    }
}

void TableFixture::Place(int id, const Vec3& position) {
    ball(id).ResetPosition(position, true);
}

void TableFixture::Shoot(const Vec3& aimPoint, float power, engine::Vec2 spin) {
    // Placed balls get two frames to settle before the aim is taken, and the aim and spin get two
    // more before the release.
    m_harness.StepFrames(2, 0.02);
    m_cue->LookAt(aimPoint);
    m_cue->SetSpinPoint(spin);
    m_harness.StepFrames(2, 0.02);
    m_cue->ReleaseStroke(power);
}

void TableFixture::StepPhysics(int steps) {
    m_harness.StepFrames(steps, 0.02);
}

// Counts from the moment of the call, so an end raised earlier does not satisfy it. It also waits
// for the end-of-shot routine to finish, so the next shot starts on a table at rest.
bool TableFixture::RunToEndOfShot(double maxSeconds) {
    const int before = m_endShots;
    return m_harness.RunUntil([&] { return m_endShots > before && !m_cue->EndOfShotRunning(); }, maxSeconds, 0.02);
}

} // namespace tabletest
