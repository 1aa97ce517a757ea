/*
 * Runs the ghost-ball booster from the pick to the undoing. Use() freezes and flashes the
 * candidate balls, OnBallSelected() shifts the freeze to the other object balls, and the end of
 * the shot or turn lifts it through OnShotEnd(), End() and Restore(). m_usedOnBalls holds first
 * the candidates and later the object balls in play, so the undo steps walk the balls that were
 * ghosted. A non-negative m_startFlash keeps Update() flashing.
 */
#include "match/GhostController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Localization.h"
#include "match/BundleShopData.h"
#include "match/GameManager.h"
#include "table/BallController.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Core {

void GhostController::Start() {
    BoosterController::Start();
    if (GameManager* referee = gameManager.Get()) {
        // Remembered so that OnDestroy() unsubscribes from the very referee that holds the
        // callback; the callback captures this and must not outlive it.
        m_followedReferee = referee;
        referee->onPotInvalid.Add([this](BallController* ball) { OnPotInvalid(ball); }, this);
    }
}

void GhostController::OnDestroy() {
    if (engine::IsAlive(m_followedReferee)) m_followedReferee->onPotInvalid.RemoveOwner(this);
    BoosterController::OnDestroy();
}

// With ghostAlpha 0.4 and animationSpeed 1, half a second gives 1 - 0.6 * 0.5 = 0.7; from one
// second on the clamp holds it at 0.4.
float GhostController::Alpha(float seconds) const {
    return (1.0f + (ghostAlpha - 1.0f) * engine::Mathf::Clamp01(seconds)) * animationSpeed;
}

void GhostController::Update() {
    BoosterController::Update();
    if (m_usedOnBalls.empty() || m_startFlash < 0.0) return;
    const float since = static_cast<float>(engine::Time::Get().time - m_startFlash);
    for (BallController* ball : m_usedOnBalls) {
        if (!engine::IsAlive(ball)) continue;
        ball->SetAlpha(Alpha(since));
        // The feedback runs on the frames within the first 0.1 s of each clickDelay period: with a
        // delay of 1, 2.05 s leaves 0.05 and clicks, 2.5 s does not. The test for a positive delay
        // keeps fmod from dividing by zero.
        if (clickDelay > 0.0f && std::fmod(since, clickDelay) < 0.1f) ball->ClickFeedback(false);
    }
}

bool GhostController::CanUse() const {
    // Picking can always be called off, even with the last unit spent on it.
    if (m_state == UseState::InUse && m_waitingBall) return !displayOnly;
    return m_state == UseState::Avaliable && HasUnits() && !displayOnly;
}

void GhostController::Use() {
    if (!CanUse()) {
        if (!HasUnits() || displayOnly) OpenInventory();
        return;
    }
    if (m_waitingBall) {
        CancelBooster();
    } else {
        Apply(true);
        GameManager* referee = gameManager.Get();
        CueController* cue = cueController.Get();
        std::vector<BallController*> candidates;
        // Once the referee reports the black ball as what remains, it is the sole candidate;
        // otherwise the player's own balls are.
        if (referee && referee->RemainedBlackBall && cue) {
            for (BallController* ball : cue->BallsInPlay)
                if (engine::IsAlive(ball) && ball->IsBlack()) candidates.push_back(ball);
        } else if (cue) {
            candidates = cue->PlayerBalls();
        }
        // m_usedOnBalls is empty after a Restore(), so this call also stores the candidates and
        // starts the flash.
        Ghost(candidates, true);
        m_waitingBall = true;
        if (referee) referee->ShowGameInfo(engine::ui::Localization::Current().Get("POWERUP-GHOST-DESC"));
    }
    onUse.Fire();
}

void GhostController::OnBallSelected(BallController* ball) {
    // A ball outside the flashing candidates is ignored and the pick stays open.
    if (!m_waitingBall || std::find(m_usedOnBalls.begin(), m_usedOnBalls.end(), ball) == m_usedOnBalls.end()) return;
    m_waitingBall = false;
    if (GameManager* referee = gameManager.Get()) referee->HideGameInfo();
    std::vector<BallController*> all;
    if (CueController* cue = cueController.Get())
        for (BallController* b : cue->BallsInPlay)
            if (engine::IsAlive(b) && !b->IsMain() && !b->BallIsOut) all.push_back(b);
    // Everything is ghosted first and the picked ball released after it, which gives that ball
    // back its layer, collider and physics.
    Ghost(all, true);
    Ghost({ball}, false);
    // Stops the flash, or Update() would overwrite the fixed alphas set below.
    m_startFlash = -1.0;
    // Ghost() fills the list just when it is empty, and here it still holds the candidates, so the
    // wider set is stored by hand for the later undo.
    m_usedOnBalls = all;
    for (BallController* b : all)
        b->SetAlpha(b == ball ? 1.0f : ghostAlpha);
}

void GhostController::Ghost(const std::vector<BallController*>& balls, bool ghostEnable) {
    if (m_usedOnBalls.empty()) {
        m_startFlash = engine::Time::Get().time;
        m_usedOnBalls = balls;
    }
    const int ghostLayer = engine::Layers::Get().NameToLayer(targetMask);
    for (BallController* ball : balls) {
        if (!engine::IsAlive(ball) || ball->IsMain()) continue;
        // The layer is taken while the field is still 0. A nonzero value stays, so the second pass
        // from OnBallSelected(), which meets balls already on the ghost layer, doesn't replace it.
        if (ghostEnable && m_originalBallLayer == 0) m_originalBallLayer = ball->gameObject().layer();
        engine::Rigidbody* body = ball->rigidbody();
        // A ball that is out stays kinematic and without a collider even when the ghosting is
        // lifted, so undoing the booster can't bring a potted ball back into play.
        if (body) body->SetIsKinematic(ghostEnable || ball->BallIsOut);
        if (ball->sphereCollider) ball->sphereCollider->SetEnabled(!ghostEnable && !ball->BallIsOut);
        ball->gameObject().SetLayer(ghostEnable ? ghostLayer : m_originalBallLayer);
        if (ghostEnable || ball->BallIsOut) {
            if (body) body->Sleep();
            if (!ghostEnable) StartRoutine(IResetBallPhysics(engine::Ref(ball)));
        } else {
            if (body) body->WakeUp();
            StartRoutine(IResetBallPhysics(engine::Ref(ball)));
        }
    }
}

// Switches the ball off for one frame and on again. The Ref is tested again after the wait because
// the ball may be destroyed in between.
engine::Routine GhostController::IResetBallPhysics(engine::Ref<BallController> ball) {
    if (!ball) co_return;
    ball->gameObject().SetActive(false);
    co_await engine::NextFrame{};
    if (ball) ball->gameObject().SetActive(true);
}

void GhostController::OnShot() {
    // Cancelling comes first, while the pick is still open; the state it leaves is then turned to
    // Disabled for the stroke if it isn't above Avaliable.
    if (m_waitingBall) CancelBooster();
    if (m_state <= UseState::Avaliable) m_state = UseState::Disabled;
}

// An invalid shot clears m_wasMovingOnUse and lifts the ghosting at once. After a valid one the
// flag, if set, leaves the balls ghosted, and the End() that follows with the turn clears it, so
// the next shot is the one that ends the booster.
void GhostController::OnShotEnd(const CueController::HitBallEvent& shot) {
    if (!shot.isHitValid)
        m_wasMovingOnUse = false;
    else if (m_wasMovingOnUse)
        return;
    m_startFlash = -1.0;
    for (BallController* ball : m_usedOnBalls)
        if (engine::IsAlive(ball)) ball->SetAlpha(1.0f);
    // The list and m_state are kept here; Restore() clears them when the turn is settled.
    if (m_state > UseState::Avaliable) Ghost(m_usedOnBalls, false);
}

void GhostController::OnTurnChanged(bool myTurn) {
    BoosterController::OnTurnChanged(myTurn);
    if (m_state > UseState::Avaliable)
        End();
    else
        m_state = IsAvaliable();
}

void GhostController::OnTurnContinue(bool myTurn) {
    BoosterController::OnTurnContinue(myTurn);
    if (m_state > UseState::Avaliable)
        End();
    else
        m_state = IsAvaliable();
}

// The balls must be released before the list is cleared, and the cleared list is what lets the
// next Ghost() call store new candidates.
void GhostController::Restore() {
    for (BallController* ball : m_usedOnBalls)
        if (engine::IsAlive(ball)) ball->SetAlpha(1.0f);
    if (m_state > UseState::Avaliable) Ghost(m_usedOnBalls, false);
    m_usedOnBalls.clear();
    m_state = IsAvaliable();
}

void GhostController::End() {
    if (m_wasMovingOnUse) {
        m_wasMovingOnUse = false;
        return;
    }
    Restore();
    onEnd.Fire();
}

// Undoes the booster as End() does, m_wasMovingOnUse included, but without firing onEnd.
void GhostController::OnPotInvalid(BallController*) {
    if (m_state <= UseState::Avaliable) return;
    if (m_wasMovingOnUse) {
        m_wasMovingOnUse = false;
        return;
    }
    Restore();
}

void GhostController::CancelBooster() {
    if (GameManager* referee = gameManager.Get()) referee->HideGameInfo();
    m_waitingBall = false;
    OnShotEnd({});
    End();
    // Gives back the unit that Use() spent, once the state and the balls have been put back.
    GiveAmount(1);
}

void GhostController::UseWithLock() {
    // Stricter than Use(): a call during the pick doesn't cancel it, and having no units doesn't
    // open the inventory.
    if (m_state != UseState::Avaliable || !m_booster || !HasUnits() || displayOnly) return;
    const auto* menu = MenuControllerGenerator::controller();
    m_wasMovingOnUse = menu && menu->canControlCue();
    Use();
}

void GhostController::RefreshUI() {
    BoosterController::RefreshUI();
    // The button also stays tappable during the pick and at a count of zero, so that the tap can
    // reach Use(), which cancels or opens the inventory.
    tappable = m_state == UseState::Avaliable || (m_state == UseState::InUse && m_waitingBall) ||
               (Count() <= 0 && boosterRoot) || displayOnly;
}

void GhostController::OnShopBundle(const BundleShopData& data) {
    if (data.GhostQuantity > 0) GiveAmount(data.GhostQuantity);
}

} // namespace Korvane::Core
