/*
 * Sets up a table on which the computer has the turn and lets tests place balls and step through
 * its strokes. The constructor creates holder, computer player and optional referee in the
 * fixture's callback, then adds an aim point per pocket and starts the cue. SetUp and Rerack
 * arrange the balls and wait for rest; PlayTurn then asks for a stroke. The watching referee
 * records contacts and pots.
 */
#include "LogicAIFixture.h"

#include "RespotBalls.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collision.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/LogicAI.h"
#include "table/TargetsAI.h"

using engine::GameObject;
using engine::Vec3;

namespace aitest {

void WatchingReferee::BallCollision(BallController& ball, const engine::Collision& collision) {
    // Contacts are of interest from the cue ball's side only, and a collision without an object
    // has nothing to name.
    if (!ball.IsMain() || !collision.gameObject) return;
    const std::string layer = engine::Layers::Get().LayerToName(collision.gameObject->layer());
    // Contacts with this layer are left out, so the first entry in the list is a ball or some
    // other layer.
    if (layer == "Graund") return;
    if (const auto* other = collision.gameObject->GetComponent<BallController>())
        cueBallContacts.push_back("Ball " + std::to_string(other->id));
    else
        cueBallContacts.push_back(layer);
}

void WatchingReferee::PotBall(HoleController& hole, BallController& ball) {
    potted.emplace_back(&ball, hole.holeId);
}

ComputerTable::ComputerTable(int skill, bool withReferee) {
    // Built in the body, not in the initialiser list: m_ai and m_targets are declared after
    // m_table, and their default nullptr would otherwise overwrite what the callback stored.
    m_table = std::make_unique<tabletest::TableFixture>([&] {
        m_holder = GameObject::Create("Holder")->AddComponent<ComputerTurnHolder>();
        m_holder->IsMyQueue = false;
        MatchStateHolder::SetServerController(m_holder);
        m_ai = m_holder->gameObject().AddComponent<LogicAI>();
        LogicAI::SetLogicAI(m_ai);
        if (withReferee) {
            m_referee = GameObject::Create("Referee")->AddComponent<WatchingReferee>();
            m_referee->isFirstShot = false;
            m_referee->StartCalculateShotTime(30.0f);
        }
    });
    auto* menu = MenuControllerGenerator::controller();
    menu->playWithAI = true;
    menu->AISkill = skill;
    GameObject* targets = GameObject::Create("Targets");
    // Kept inactive until the list of aim points is complete, so the component is not active with
    // a half-filled list.
    targets->SetActive(false);
    m_targets = targets->AddComponent<TargetsAI>();
    for (HoleController* hole : cue().holes) {
        GameObject* point = GameObject::Create("Target", &targets->transform());
        point->transform().SetPosition(hole->transform().position());
        m_targets->m_targets.push_back(&point->transform());
    }
    targets->SetActive(true);
    cue().SetEnabled(true);
    cue().fsm->SetEnabled(true); // as the match start does
    cue().fsm->setInMove();
    // The callback keeps this object's address, so a ComputerTable must not be moved after
    // construction.
    cue().OnShot.Add([this] { ++m_strokes; });
    m_table->StepPhysics(2);
}

void ComputerTable::SetUp(const Vec3& cueBall, const std::vector<std::pair<int, Vec3>>& balls) {
    std::vector<int> ids;
    for (const auto& b : balls)
        ids.push_back(b.first);
    m_table->KeepOnly(ids);
    // The cue ball has id 0 and is placed apart from the list, which names the other balls to
    // keep.
    m_table->Place(0, cueBall);
    for (const auto& b : balls)
        m_table->Place(b.first, b.second);
    Settle();
}

void ComputerTable::Rerack(const std::vector<Vec3>& spots) {
    tabletest::RespotBalls(cue(), spots);
    Settle();
}

void ComputerTable::Settle() {
    // A few steps, as the table stands between two shots.
    m_table->StepPhysics(3);
    // Rest alone is not enough: the end-of-shot handling must have finished too. Reaching the
    // limit of 20 is not reported to the caller.
    m_table->harness().RunUntil([&] { return cue().allIsSleeping && !cue().EndOfShotRunning(); }, 20.0, 0.02);
}

bool ComputerTable::PlayTurn(double maxSeconds) {
    // The stroke count runs on over the object's life, so a new stroke is seen by comparing with
    // the count at the start.
    const int before = m_strokes;
    m_ai->ShotCue(&cue());
    // Returns at the stroke, while the balls are still moving; a caller that needs the result must
    // run to the end of the shot.
    return m_table->harness().RunUntil([&] { return m_strokes > before; }, maxSeconds, 0.02);
}

} // namespace aitest
