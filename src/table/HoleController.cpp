/*
 * Turns a ball touching the pocket's trigger into a pot: a sound, a place in the gutter, then the
 * referee's ruling or a practice reset. OnTriggerEnter handles pots seen here and
 * SendOnTriggerEnter those a peer reports, which ReplayPot plays after a delay; both end in
 * PotBall. Both refuse a ball whose BallIsOut is already set and set it themselves. SplineLength,
 * filled in by Start, is the free gutter that each pot shortens and a potted cue ball gives back.
 */
#include "table/HoleController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

#include <algorithm>

namespace {
void ShowRenderer(engine::Transform* frame, bool shown) {
    if (!frame) return;
    if (auto* renderer = frame->gameObject().GetComponent<engine::Renderer>()) renderer->SetEnabled(shown);
}
} // namespace

void HoleController::Awake() {
    // This first call stores the label's text as the template, before a number replaces its
    // placeholder.
    if (PointLabelStructure.empty()) UpdatePointLabel(0);
    for (engine::Transform* node : nodes)
        ShowRenderer(node, false);
    ShowRenderer(&transform(), false);
    cueController = engine::Engine::Current().FindObjectOfType<CueController>();
    Audio = GetComponent<engine::AudioSource>();
}

void HoleController::Start() {
    // Without nodes both lengths stay 0, so each ball is given position 0.
    if (nodes.empty()) return;
    BallSpline.CreateSpline(nodes, true, false, true, 2.0f * BallRadius());
    SplineLength = BaseSplineLength = BallSpline.splineLength();
}

float HoleController::BallRadius() const {
    return cueController ? cueController->ballRadius : 0.35f;
}

bool HoleController::IsBlocked() const {
    return m_blockerObject && m_blockerObject->activeInHierarchy();
}
bool HoleController::IsForbiddden() const {
    return m_forbiddenSprite && m_forbiddenSprite->activeInHierarchy();
}

void HoleController::EnableForbidden() {
    Forbidden = true;
    if (m_forbiddenSprite) m_forbiddenSprite->SetActive(true);
}

void HoleController::EnableBlocker() {
    if (m_blockerObject) m_blockerObject->SetActive(true);
}

void HoleController::OnPotValid(BallController&) {
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    if (particle && holder && holder->IsMyQueue) particle->SetActive(true);
}
void HoleController::OnPotInvalid(BallController&) {}

// The free length never leaves the gutter: a full gutter parks the next ball at its mouth, and
// given-back slots never reach past its end.
void HoleController::DecreaseSplineLength() {
    // The position is read before the slot is taken. With a ball radius of 0.35 and 3.0 free, this
    // ball gets 3.0 and the next one 2.3.
    SplinePosition = SplineLength;
    SplineLength = std::max(0.0f, SplineLength - 2.0f * BallRadius());
}

void HoleController::IncreaseSplineLength() {
    const float slot = 2.0f * BallRadius();
    SplineLength = std::min(BaseSplineLength, SplineLength + slot);
    for (HoleController* n : neighbors)
        if (engine::IsAlive(n)) n->SplineLength = std::min(n->BaseSplineLength, n->SplineLength + slot);
}

void HoleController::UpdatePointLabel(int points) {
    if (!pointLabel) return;
    if (PointLabelStructure.empty()) PointLabelStructure = pointLabel->text;
    std::string text = PointLabelStructure;
    const std::string shown = Forbidden || IsBlocked() ? std::string() : std::to_string(points);
    // The search resumes after the inserted text, so the loop ends whatever was put in. A template
    // of "{0} pts" with 25 points becomes "25 pts"; a forbidden or blocked pocket leaves " pts".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + shown.size()))
        text.replace(at, 3, shown);
    pointLabel->SetText(text);
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    pointLabel->gameObject().SetActive(holder && holder->PointsTarget > 0);
}

void HoleController::PlaySound(float volume) {
    if (!Audio) return;
    Audio->volume = volume;
    Audio->Play();
}

void HoleController::OnTriggerEnter(engine::Collider& other) {
    BallController* ball = other.gameObject().GetComponent<BallController>();
    if (!ball) return;
    // A ball already potted can touch a trigger again; it only loses its reflection and is not
    // counted twice.
    if (ball->BallIsOut) {
        ShowRenderer(ball->ballReflaction, false);
        return;
    }
    CueController* cue = cueController.Get();
    // A contact outside the local turn is left alone, since the peer reports its own pots through
    // SendOnTriggerEnter. A table without a cue controller goes on.
    if (cue && !cue->LocalTurn()) return;
    // Half of MAX_BALL_VELOCITY gives a volume of 0.605, and the volume is full from about 83
    // percent of it. A ball without a body is silent.
    const float volume = ball->rigidbody()
                             ? engine::Mathf::Clamp01(engine::VectorMath::Magnitude(ball->rigidbody()->velocity()) /
                                                      Consts::MAX_BALL_VELOCITY * 1.21f)
                             : 0.0f;
    PlaySound(volume);
    ball->Step = 0.0f;
    // Must run before OnSetHoleSpline, because it writes the SplinePosition passed there.
    DecreaseSplineLength();
    engine::Log::Info("[HoleController] Set ball out!!");
    ball->BallIsOut = true;
    ball->OnSetHoleSpline(SplinePosition, holeId);
    PotBall(*ball);
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (holder && cue && cue->Online() && cue->PlayersTurn())
        holder->SendRPCToServer("SendOnTriggerEnter",
                                {holder->otherNetworkPlayer, ball->id, volume, SplinePosition, holeId});
}

void HoleController::SendOnTriggerEnter(int ballId, float audioVolume, float currentLungth, int holleId) {
    CueController* cue = cueController.Get();
    if (!cue || !cue->CheckBallInGame(ballId)) return;
    StartRoutine(ReplayPot(ballId, audioVolume, currentLungth, holleId));
}

engine::Routine HoleController::ReplayPot(int ballId, float audioVolume, float currentLungth, int holleId) {
    // The cue and the ball are looked up after the wait, as either may have gone or the ball may
    // have been potted meanwhile.
    co_await engine::WaitSeconds{1.008};
    CueController* cue = cueController.Get();
    if (!cue) co_return;
    BallController* ball = nullptr;
    for (BallController* b : cue->startBallControllers)
        if (engine::IsAlive(b) && b->id == ballId) ball = b;
    if (!ball || ball->BallIsOut) co_return;
    PlaySound(audioVolume);
    ball->Step = 0.0f;
    DecreaseSplineLength();
    ball->BallIsOut = true;
    // The sender's position and pocket are used instead of the local SplinePosition, so the ball
    // rests where the peer saw it.
    ball->OnSetHoleSpline(currentLungth, holleId);
    PotBall(*ball);
}

void HoleController::PotBall(BallController& ball) {
    CueController* cue = cueController.Get();
    Referee* referee = cue ? cue->gameManager.Get() : nullptr;
    if (referee) {
        // The cue ball comes back into play, so its slot is freed before the referee hears of the
        // pot. In practice PracticeReset frees it instead, and an object ball needs nothing more.
        if (ball.IsMain()) IncreaseSplineLength();
        referee->PotBall(*this, ball);
    } else if (ball.IsMain()) {
        StartRoutine(PracticeReset(&ball));
    }
}

engine::Routine HoleController::PracticeReset(BallController* ball) {
    // The ball may be destroyed during the waits below, so it is held by a Ref and tested again
    // after them.
    engine::Ref<BallController> ref(ball);
    ShowRenderer(ball->ballReflaction, false);
    IncreaseSplineLength();
    if (CueController* cue = cueController.Get()) cue->OnBallIsOut(true);
    co_await engine::WaitSeconds{2.0};
    // A missing cue also ends this wait; the test after the next frame then leaves the routine.
    co_await engine::WaitUntil{[this] { return !cueController || cueController->othersSleeping; }};
    // The rest is declared in the same frame; let the cue's state step see it first, or it would
    // take the change of the rest flag for a stroke and drop the ball in hand just granted.
    co_await engine::NextFrame{};
    CueController* cue = cueController.Get();
    if (!ref || !cue) co_return;
    const engine::Vec3 centre = cue->centerPoint ? cue->centerPoint->position() : engine::Vec3(0.0f, 0.35f, 0.0f);
    ref->ResetPosition(centre, false);
    ShowRenderer(ref->ballReflaction, true);
    co_await engine::NextFixedStep{};
    if (!ref) co_return;
    ref->gameObject().SetActive(false);
    ref->gameObject().SetActive(true);
}
