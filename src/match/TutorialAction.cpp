/*
 * Connects one tutorial sub-step to the menu, the cue and the referee while it is enabled, and
 * passes what they report on through its own events. OnEnable subscribes with this object as the
 * owner key and remembers the sources; OnDisable goes through Leave, which unsubscribes by that
 * key. Touches, releases and drags are dropped once the match is finished, while shots and pots
 * pass without that test. Step requests travel the other way, to the controller, which answers by
 * calling ChangeStep on the old and new steps' sub-steps.
 */
#include "match/TutorialAction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/uikit/Menu.h"
#include "match/GameManager.h"
#include "match/TutorialController.h"
#include "services/EventTracking.h"

#include <array>

namespace Korvane::Core {

namespace {
// The position in this list plus one is the number reported, so "Step 7" reports 11 and "Step 10"
// reports 15. Inserting or reordering names shifts the numbers of those behind them.
constexpr std::array<const char*, 15> kLandmarks = {"Step 1-1", "Step 1-2", "Step 1-3", "Step 2-1", "Step 2-2",
                                                    "Step 3",   "Step 4",   "Step 5",   "Step 6-1", "Step 6-2",
                                                    "Step 7",   "Step 7-1", "Step 8",   "Step 9",   "Step 10"};
} // namespace

// A registered instance wins over the controller found among the ancestors, which serves only when
// none is registered.
TutorialController* TutorialAction::Controller() const {
    return TutorialController::Instance() ? TutorialController::Instance() : m_cache;
}

void TutorialAction::Awake() {
    // The search begins at the parent, not at this object, and stops at the nearest controller.
    for (engine::Transform* t = transform().parent(); t && !m_cache; t = t->parent())
        m_cache = t->gameObject().GetComponent<TutorialController>();
    SendEvent();
}

void TutorialAction::SendEvent() {
    const std::string& name = gameObject().name();
    // The first and last landmarks log a named event besides their number. A name outside the list
    // logs nothing.
    if (name == kLandmarks.front()) EventTracking::LogEvent("tutorial_begin");
    if (name == kLandmarks.back()) EventTracking::LogEvent("tutorial_complete");
    for (size_t n = 0; n < kLandmarks.size(); ++n)
        if (name == kLandmarks[n]) EventTracking::LogEventFTUE(static_cast<int>(n) + 1);
}

void TutorialAction::OnEnable() {
    if (menu) {
        // Remembered apart from the public field, so that Leave unsubscribes from this very menu
        // even if the field has since been reassigned.
        m_followedMenu = menu;
        menu->OnDrag().AddListener([this](engine::Vec3 p) { Drag(p); }, this);
        menu->OnRelease().AddListener([this] { Release(); }, this);
        menu->OnTouch().AddListener([this] { Touch(); }, this);
    }
    if (CueController* cue = cueController.Get()) {
        m_followedCue = cue;
        cue->OnShot.Add([this] { OnShot(); }, this);
        cue->OnEndShot.Add([this](const CueController::HitBallEvent& shot) { OnEndShot(shot); }, this);
        cue->OnPotBall.Add([this](const CueController::PotBallEvent& pot) { OnPotBall(pot); }, this);
        // Without a GameManager the end-of-match events stay unconnected, but the cue's events
        // still work.
        if (auto* referee = dynamic_cast<GameManager*>(cue->gameManager.Get())) {
            m_followedReferee = referee;
            referee->onGameEnd.Add([this](bool won) { OnGameEnd(won); }, this);
            referee->onGameExit.Add([this] { OnGameExit(); }, this);
        }
    }
    if (nextStepButton) nextStepButton->onClick.AddListener([this] { NextClicked(); }, this);
    if (prevStepButton) prevStepButton->onClick.AddListener([this] { PrevClicked(); }, this);
}

void TutorialAction::OnDisable() {
    Leave();
}

void TutorialAction::Leave() {
    // A source can be destroyed before this sub-step, so each one is tested before it is touched.
    if (engine::IsAlive(m_followedMenu)) {
        m_followedMenu->OnDrag().RemoveOwner(this);
        m_followedMenu->OnRelease().RemoveOwner(this);
        m_followedMenu->OnTouch().RemoveOwner(this);
    }
    if (engine::IsAlive(m_followedCue)) {
        m_followedCue->OnShot.RemoveOwner(this);
        m_followedCue->OnEndShot.RemoveOwner(this);
        m_followedCue->OnPotBall.RemoveOwner(this);
    }
    if (engine::IsAlive(m_followedReferee)) {
        m_followedReferee->onGameEnd.RemoveOwner(this);
        m_followedReferee->onGameExit.RemoveOwner(this);
    }
    if (engine::IsAlive(nextStepButton)) nextStepButton->onClick.RemoveOwner(this);
    if (engine::IsAlive(prevStepButton)) prevStepButton->onClick.RemoveOwner(this);
    m_followedMenu = nullptr;
    m_followedCue = nullptr;
    m_followedReferee = nullptr;
}

void TutorialAction::LateUpdate() {
    // Fires on every late update that has a cue, with true or false, not just when the value
    // changes.
    if (CueController* cue = cueController.Get()) willBeValidPot.Fire(cue->IsHitBallPointedToHole);
}

bool TutorialAction::MatchFinished() const {
    const CueController* cue = cueController.Get();
    const auto* referee = cue ? dynamic_cast<const GameManager*>(cue->gameManager.Get()) : nullptr;
    // With no cue or no GameManager the match counts as unfinished, so input is still relayed.
    return referee && referee->IsGameFinished;
}

void TutorialAction::Touch() {
    if (!MatchFinished()) onTouch.Fire();
}

void TutorialAction::Release() {
    if (!MatchFinished()) onRelease.Fire();
}

void TutorialAction::Drag(const engine::Vec3& position) {
    if (!MatchFinished()) onDrag.Fire(position);
}

void TutorialAction::NextStep() {
    if (TutorialController* c = Controller()) c->AddStep(true);
}

void TutorialAction::PrevStep() {
    if (TutorialController* c = Controller()) c->RemoveStep(true);
}

void TutorialAction::ChangeStep(int oldStep, int newStep) {
    // Written before the event fires, so that listeners already read the new step from the table.
    SetAnimationStep(newStep);
    onChangeStep.Fire(oldStep, newStep);
}

} // namespace Korvane::Core
