/*
 * Drives a glove that takes a ball off the table and has it counted as potted. Use() starts a
 * chain of legs, to the waiting place, the ball, the drop and back to rest, in which each arrival
 * callback starts the next. m_leg holds the one leg under way, m_step the last stop reached, and
 * m_state whether the booster is in use. The shot clock is paused at the start of the chain and
 * resumed on the return to rest, so every way out of it has to pass through GoToRest(false).
 */
#include "match/MagicGloveControler.h"

#include "data/Booster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "match/BundleShopData.h"
#include "match/GameManager.h"
#include "table/BallController.h"

#include <algorithm>

namespace Korvane::Core {

using engine::Vec3;

void MagicGloveControler::Start() {
    // Resting at once also runs End(), so m_state is set and onEnd fires before the base class
    // starts.
    if (cueController) GoToRest(true);
    BoosterController::Start();
}

bool MagicGloveControler::CanUse() const {
    // The turn callbacks recompute m_state even in mid-chain, so m_step is tested as well to
    // refuse a new use before the glove is back.
    return m_state == UseState::Avaliable && HasUnits() && m_step == Step::OnRest && !displayOnly;
}

BoosterController::UseState MagicGloveControler::IsAvaliable() const {
    // displayOnly lifts the turn condition alone; a shot in progress disables the button in either
    // case.
    if ((!m_isPlayerTurn && disableOnEnemyTurn && !displayOnly) || (cueController && cueController->shotingInProgress))
        return UseState::Disabled;
    return UseState::Avaliable;
}

void MagicGloveControler::Use() {
    if (CanUse()) {
        // Without a ball of the player's on the table the glove has nothing to take.
        CueController* cue = cueController.Get();
        if (!cue || cue->PlayerBalls().empty()) return;
        if (GameManager* referee = gameManager.Get()) referee->UseBooster(*this);
        GoToWaiting();
        if (m_booster) m_booster->Use(true);
        PlayFx();
        onUse.Fire();
    } else if (!HasUnits() || displayOnly) {
        OpenInventory();
    }
}

Vec3 MagicGloveControler::GlovePosition() const {
    return gloveRoot ? gloveRoot->position() : Vec3(0.0f);
}

BallController* MagicGloveControler::PickTarget() {
    CueController* cue = cueController.Get();
    GameManager* referee = gameManager.Get();
    if (!cue) return nullptr;
    // The black ball takes precedence while the referee reports it as what remains; if none is
    // found in play, the draw falls back to the player's balls.
    if (referee && referee->RemainedBlackBall)
        for (BallController* ball : cue->BallsInPlay)
            if (engine::IsAlive(ball) && ball->IsBlack() && !ball->BallIsOut) return ball;
    const std::vector<BallController*> mine = cue->PlayerBalls();
    // An empty list has no index to draw, and the null sends the glove back to rest.
    if (mine.empty()) return nullptr;
    engine::Random& rng = random ? *random : engine::Random::Shared();
    return mine[static_cast<size_t>(rng.Range(0, static_cast<int>(mine.size())))];
}

void MagicGloveControler::GoToWaiting() {
    if (GameManager* referee = gameManager.Get()) {
        // Stops the shot clock for the glove's whole trip; the arrival in GoToRest() starts it
        // again.
        referee->PauseCalculatingTime();
        referee->ResetShotTime();
    }
    m_state = UseState::InUse;
    const Vec3 to = waitingPos ? waitingPos->position() : GlovePosition();
    Move(
        to, Step::OnWaiting,
        [this] {
            m_step = Step::OnWaiting;
            // Without autoGrab the chain halts here until OnBallSelected() names a ball.
            if (!autoGrab) return;
            if (BallController* target = PickTarget())
                GoToBall(target);
            else
                GoToRest(false);
        },
        nullptr);
}

void MagicGloveControler::GoToBall(BallController* ball) {
    if (!ball) return;
    // The ball may be destroyed while the glove travels, so the callback holds a Ref and turns
    // back to rest if it is gone. The target is the ball's position at the start of the leg and
    // isn't updated on the way.
    const engine::Ref<BallController> target(ball);
    Move(
        ball->transform().position(), Step::BallGrabbed,
        [this, target] {
            m_step = Step::BallGrabbed;
            if (BallController* b = target.Get())
                GoToDrop(b);
            else
                GoToRest(false);
        },
        nullptr);
}

void MagicGloveControler::GoToDrop(BallController* ball) {
    // Marked out and taken from the physics before the trip, so the carried ball neither falls nor
    // knows collisions while its position is set by hand.
    ball->BallIsOut = true;
    if (engine::Rigidbody* body = ball->rigidbody()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (ball->sphereCollider) ball->sphereCollider->SetEnabled(false);
    const engine::Ref<BallController> target(ball);
    const Vec3 to = dropPos ? dropPos->position() : GlovePosition();
    Move(
        to, Step::BallDropped,
        [this, target, to] {
            m_step = Step::BallDropped;
            BallController* b = target.Get();
            CueController* cue = cueController.Get();
            if (b && cue) {
                const float r = cue->ballRadius;
                const Vec3 head = dropRowHead ? dropRowHead->position() : to;
                const Vec3 forward = dropRowHead ? dropRowHead->forward() : Vec3(0.0f, 0.0f, 1.0f);
                // Potted balls lie in a row one diameter apart. With radius 0.25 and two already
                // potted, the slot is 2 * 0.25 * 2 = 1.0 from the head; the first ball lies on the
                // head itself. The count is read before the referee is told of this ball.
                const Vec3 slot = head + forward * (2.0f * r * static_cast<float>(cue->PottedBalls.size()));
                // The slide has its own routine outside m_leg, so the glove's return, which
                // replaces m_leg, doesn't cut it short.
                StartRoutine(IDropSlide(target, to, slot));
                if (GameManager* referee = gameManager.Get()) referee->PotBallWithoutHole(*b);
            }
            GoToRest(false);
        },
        ball);
}

void MagicGloveControler::GoToRest(bool instant) {
    // The instant form skips the referee: it neither resumes the clock nor continues the turn.
    if (instant) {
        if (m_leg.IsRunning()) StopRoutine(m_leg);
        if (gloveRoot && restPos) gloveRoot->SetPosition(restPos->position());
        m_step = Step::OnRest;
        End();
        return;
    }
    const Vec3 to = restPos ? restPos->position() : GlovePosition();
    Move(
        to, Step::OnRest,
        [this] {
            GameManager* referee = gameManager.Get();
            if (referee) referee->ResumeCaulculatingTime();
            // Set before TurnContinue(), so whatever that call triggers already finds the glove at
            // rest. End() comes last and recomputes m_state from the continued turn.
            m_step = Step::OnRest;
            if (referee && !referee->IsGameFinished) referee->TurnContinue(true);
            End();
        },
        nullptr);
}

// Starting a leg drops the one under way, and the dropped leg's arrival callback never runs.
// Delays and speed are looked up by the stop being headed for, with defaults where events has no
// entry.
void MagicGloveControler::Move(const Vec3& to, Step step, std::function<void()> arrived, BallController* carried) {
    if (m_leg.IsRunning()) StopRoutine(m_leg);
    const auto it = events.find(step);
    const TimedEvent timing = it != events.end() ? it->second : TimedEvent{};
    m_leg = StartRoutine(IMoveBySpeed(GlovePosition(), to, timing, std::move(arrived), engine::Ref(carried)));
}

engine::Routine MagicGloveControler::IMoveBySpeed(Vec3 from, Vec3 to, TimedEvent timing, std::function<void()> arrived,
                                                  engine::Ref<BallController> carried) {
    if (timing.startDelay > 0.0f) co_await engine::WaitSeconds{timing.startDelay};
    // Read after the start delay, which would otherwise count as travel and make the glove jump.
    const double start = engine::Time::Get().time;
    const auto place = [&](const Vec3& at) {
        if (gloveRoot) gloveRoot->SetPosition(at);
        if (BallController* b = carried.Get())
            if (engine::Rigidbody* body = b->rigidbody()) {
                body->SetPosition(at);
                b->transform().SetPosition(at);
            }
    };
    // The missing glove is tested too, because GlovePosition() then stays at zero and might never
    // come near the target.
    while (engine::VectorMath::Distance(GlovePosition(), to) > minDistanceOfTarget && gloveRoot) {
        // Speed is the share of the leg covered per second, not a distance: at 2 any leg takes
        // half a second, however long it is.
        const float t = std::min(1.0f, static_cast<float>(engine::Time::Get().time - start) * timing.speed);
        place(engine::VectorMath::Lerp(from, to, t));
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    // The loop may stop within minDistanceOfTarget, so the glove and the carried ball are set
    // exactly on the target.
    place(to);
    if (timing.endDelay > 0.0f) co_await engine::WaitSeconds{timing.endDelay};
    // Kept last, since the callback may call Move() and so replace the very leg that is running
    // it.
    if (arrived) arrived();
}

// Slides the dropped ball to its slot in one second, or less if it comes within 0.1 of it, and
// then sets it exactly there. A ball destroyed on the way ends the loop.
engine::Routine MagicGloveControler::IDropSlide(engine::Ref<BallController> ball, Vec3 from, Vec3 to) {
    const double start = engine::Time::Get().time;
    while (ball) {
        const float t = std::min(1.0f, static_cast<float>(engine::Time::Get().time - start));
        const Vec3 at = engine::VectorMath::Lerp(from, to, t);
        if (engine::Rigidbody* body = ball->rigidbody()) body->SetPosition(at);
        ball->transform().SetPosition(at);
        if (t >= 1.0f || engine::VectorMath::Distance(at, to) <= 0.1f) break;
        co_await engine::NextFrame{};
    }
    if (BallController* b = ball.Get()) {
        if (engine::Rigidbody* body = b->rigidbody()) body->SetPosition(to);
        b->transform().SetPosition(to);
    }
}

void MagicGloveControler::End() {
    m_state = IsAvaliable();
    onEnd.Fire();
}

void MagicGloveControler::OnShot() {
    // A state above Avaliable is left alone, so a stroke doesn't end a use that is under way.
    if (m_state <= UseState::Avaliable) m_state = IsAvaliable();
}

void MagicGloveControler::OnTurnChanged(bool myTurn) {
    BoosterController::OnTurnChanged(myTurn);
    m_state = IsAvaliable();
}

void MagicGloveControler::OnTurnContinue(bool myTurn) {
    BoosterController::OnTurnContinue(myTurn);
    m_state = IsAvaliable();
}

void MagicGloveControler::OnBallSelected(BallController* ball) {
    // m_step stays at OnWaiting until the glove reaches the ball, so a second pick before that
    // redirects it: Move() drops the first leg.
    if (autoGrab || m_state != UseState::InUse || m_step != Step::OnWaiting || !ball || ball->IsMain()) return;
    if (CueController* cue = cueController.Get())
        if (std::find(cue->PottedBalls.begin(), cue->PottedBalls.end(), ball) != cue->PottedBalls.end()) return;
    GoToBall(ball);
}

void MagicGloveControler::OnShopBundle(const BundleShopData& data) {
    if (data.GloveQuantity > 0) GiveAmount(data.GloveQuantity);
}

} // namespace Korvane::Core
