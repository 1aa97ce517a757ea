/*
 * Carries one ball through being struck, rolling, colliding, dropping into a hole and being put
 * back. ShotBall starts the motion, and the contact callbacks then turn the first ball hit onto
 * the line the cue controller predicted. FixedUpdate brakes a slow ball or, once BallIsOut is set,
 * slides it along the hole's spline until OnBallIsOut parks it. Online, the side whose turn it is
 * sends states through SetKeyFrameData, while ForceSetMove queues received ones for a delayed
 * replay. OnStrokeStarted resets the contact flags that the correction reads, so it must come
 * before the balls touch.
 */
#include "table/BallController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "table/AnimationSpline.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueRelay.h"
#include "table/HoleController.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"
#include "table/TableSounds.h"
#include "table/VectorOperator.h"

#include <cmath>
#include <string>

using engine::Vec3;
namespace VM = engine::VectorMath;

namespace {
// Below this speed the braking routine stops a ball outright.
constexpr float BREAK_REST_SPEED = 0.001f;
// The brake's threshold: 1 % of the top speed.
constexpr float SLOW_SHARE = 0.01f;
} // namespace

// Numbers 1 to 7 are solids and those above 8 are stripes; 0 and 8 have to be tested first because
// the final comparison would file them under the wrong type.
BallType BallController::TypeOfNumber(int number) {
    if (number == 0) return BallType::White;
    if (number == 8) return BallType::Black;
    return number < 8 ? BallType::Solid : BallType::Stripe;
}

void BallController::Awake() {
    BallIsOut = false;
    m_body = GetComponent<engine::Rigidbody>();
    Audio = GetComponent<engine::AudioSource>();
    if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
    if (!cueController) cueController = engine::Engine::Current().FindObjectOfType<CueController>();
}

// A ball with overrideBallType set keeps the type it was given, whatever its number.
void BallController::Configure(int number) {
    id = number;
    if (!overrideBallType) ballType = TypeOfNumber(number);
}

void BallController::OnStart() {
    if (m_body) {
        m_body->SetMaxDepenetrationVelocity(Consts::MAX_BALL_VELOCITY);
        m_body->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);
        m_body->SetSubstepContactListener(this);
    }
    // OnEnable looks at this flag, so the repeating overlap check cannot start before this method
    // has run.
    m_onStartCalled = true;
    if (IsMain() && MenuControllerGenerator::controller()) {
        // Cancelling first keeps a second call from leaving two repeating checks behind.
        CancelInvoke("CheckInBall");
        InvokeRepeating(
            "CheckInBall", [this] { CheckInBall(); }, 1.0f, 1.0f);
    }
    auto* controller = MenuControllerGenerator::controller();
    // Only a match with a server holder and no AI opponent draws the ball by easing; otherwise
    // Update rolls the drawn ball from the body's velocity.
    UseLerpOnBody = MatchStateHolder::serverController() && !(controller && controller->playWithAI);
}

// Spin is multiplied by the radius to give a surface speed, so both tests are in the same unit: at
// radius 0.35 a spin of 0.0002 counts as 0.00007 and passes. A ball without a body counts as
// asleep.
bool BallController::IsSleeping() const {
    if (!m_body) return true;
    const float r = cueController ? cueController->ballRadius : 0.35f;
    return VM::Magnitude(m_body->velocity()) < 1e-4f && VM::Magnitude(m_body->angularVelocity()) * r < 1e-4f;
}

// Strikes the ball with the given velocity and the spin held by the cue controller. The speed is
// capped, a kinematic body keeps its velocity, and the chalk scales the extra torque impulse.
// Without a cue controller or a body nothing happens.
void BallController::ShotBall(Vec3 velocity) {
    CueController* cue = cueController.Get();
    if (!cue || !m_body) return;
    HaveCollision = false;
    const ChalkValues chalk = StrokeEquipment::Current().EquippedChalk();
    cue->OnPlayCueSound(engine::Mathf::Clamp01(VM::Magnitude(velocity) / cue->ballMaxEasedVelocity()), "Shot");
    if (!m_body->isKinematic()) {
        velocity = VM::ClampMagnitude(velocity, Consts::MAX_BALL_VELOCITY);
        m_body->SetVelocity(velocity);
        m_body->SetAngularVelocity(cue->ballShotAngularVelocity);
    }
    // The two smoothed values jump to the new shot here; FixedUpdate would otherwise ease them up
    // from the state before the stroke.
    CheckVelocity = m_body->velocity();
    CheckAngularVelocity = cue->ballShotAngularVelocity;
    m_body->AddTorque(m_body->mass() * chalk.ballDistance * cue->ballShotAngularVelocity, engine::ForceMode::Impulse);
    FirstHitIsChecked = false;
    // Re-arms the first-contact correction, which OnSubstepContact performs at most once per shot.
    m_ballContactSinceShot = false;
    // The peer gets a starting state for every ball, not just the struck one, so its replay begins
    // from the same layout.
    if (Relaying())
        for (BallController* ball : cue->BallsInPlay)
            if (engine::IsAlive(ball)) ball->SetKeyFrameData();
    // The cue pose relayed during the aim no longer stands once the ball is struck.
    if (auto* relay = cue->gameObject().GetComponent<CueRelay>()) {
        relay->cueBallPivotLocalPosition = Vec3(0.0f);
        relay->cueRotationLocalPosition = Vec3(0.0f);
    }
    if (cue->LocalTurn()) StartRoutine(StartMove());
}

// True on the side that owns the current turn of an online match; that side sends ball states and
// sounds.
bool BallController::Relaying() const {
    const CueController* cue = cueController.Get();
    return cue && cue->Online() && cue->PlayersTurn();
}

void BallController::SetKeyFrameData() {
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (!holder || !m_body) return;
    holder->ForceSetBallMove(holder->otherNetworkPlayer, id, m_body->position(), m_body->velocity(),
                             m_body->angularVelocity());
}

// Queues a received state under its key frame number. A second state for the same number replaces
// the first, and states arriving before the balls exist are dropped. One replay routine serves the
// whole queue, so it is started only when none is running.
void BallController::ForceSetMove(const Vec3& position, const Vec3& velocity, const Vec3& angularVelocity,
                                  int keyFrame) {
    CueController* cue = cueController.Get();
    if (!cue || !cue->ballsIsCreated) return;
    keyFrameData[keyFrame] = State{position, velocity, angularVelocity};
    if (!frameDataRoutineRunning) StartRoutine(ReplayKeyFrames());
}

// Plays queued states a fixed number of key frames behind the cue controller's count, which gives
// late messages time to arrive. It ends when keyFrameDataFinsh is set or the cue controller is
// gone, and it empties the queue so that nothing from this run reaches the next one.
engine::Routine BallController::ReplayKeyFrames() {
    frameDataRoutineRunning = true;
    keyFrameDataFinsh = false;
    auto lagReached = engine::WaitUntil{[this] {
        const CueController* cue = cueController.Get();
        return keyFrameDataFinsh || !cue || cue->KeyFrameCount() >= REPLAY_KEY_FRAME_LAG;
    }};
    co_await lagReached;
    for (;;) {
        const CueController* cue = cueController.Get();
        if (keyFrameDataFinsh || !cue) {
            keyFrameData.clear();
            frameDataRoutineRunning = false;
            co_return;
        }
        // Only an exact frame number matches: at count 50 with a lag of 5, the entry for frame 45
        // is applied. When there is none, the body is left to the physics.
        const auto frame = keyFrameData.find(cue->KeyFrameCount() - REPLAY_KEY_FRAME_LAG);
        if (frame != keyFrameData.end()) {
            if (m_body) {
                m_body->SetPosition(frame->second.pos);
                m_body->SetVelocity(frame->second.vel);
                m_body->SetAngularVelocity(frame->second.angVel);
            }
            visualLerpSpeed = 21.0f;
            keyFrameData.erase(frame);
        }
        co_await engine::WaitSeconds{0.021};
    }
}

// Puts the ball at its final place and stops the replay, so that no queued state can move it
// again. Sleep is requested one fixed step later by SleepAfterStep.
void BallController::SetBallSleeping(const Vec3& position) {
    if (!m_body) return;
    m_body->SetPosition(position);
    m_body->SetVelocity(Vec3(0.0f));
    m_body->SetAngularVelocity(Vec3(0.0f));
    keyFrameDataFinsh = true;
    StartRoutine(SleepAfterStep());
}

engine::Routine BallController::SleepAfterStep() {
    co_await engine::NextFixedStep{};
    if (m_body) m_body->Sleep();
}

void BallController::SetAlpha(float alpha) {
    for (engine::Renderer* renderer : alphaAffected) {
        if (!engine::IsAlive(renderer) || !renderer->sharedMaterial) continue;
        renderer->material().color.a = alpha;
    }
}

void BallController::ClickFeedback(bool playAudio) {
    if (clickAudio && playAudio) clickAudio->Play();
    if (clickParticle) {
        // The colour is set before Play so that the burst starts in this ball's colour.
        clickParticle->startColor = BallColor;
        clickParticle->Play();
    }
}

// Holds the struck ball on its aimed line until it touches something. After each fixed step the
// current speed is kept but the direction is taken from the shot: a shot of (0, 0, 10) that has
// slowed to 9 becomes (0, 0, 9). The routine ends for good on a collision, at rest, when InMove is
// off or when the body turns kinematic.
engine::Routine BallController::StartMove() {
    for (;;) {
        co_await engine::NextFixedStep{};
        // Fetched again after every wait, since the cue controller may have gone in the meantime.
        CueController* cue = cueController.Get();
        if (!cue || !m_body || IsSleeping() || HaveCollision || !InMove || m_body->isKinematic()) co_return;
        const float shotSpeed = VM::Magnitude(cue->ballShotVelocity);
        if (shotSpeed < 1e-5f) co_return; // no line to keep to
        m_body->SetVelocity(cue->ballShotVelocity * (VM::Magnitude(m_body->velocity()) / shotSpeed));
    }
}

bool BallController::TouchCounts(const engine::Collision& collision) const {
    return TouchCounts(*collision.gameObject);
}

bool BallController::TouchCounts(const engine::GameObject& other) const {
    // Resting on the cloth is no touch; balls, cushions and obstacles are.
    const int layer = other.layer();
    const auto& layers = engine::Layers::Get();
    return layer != layers.NameToLayer("Graund") && layer != layers.NameToLayer("Hole");
}

// Frozen is sampled here, while the layout is still the one before the stroke; once balls move,
// the answer would describe something else.
void BallController::OnStrokeStarted() {
    m_touchedOtherSinceStroke = false;
    m_frozenAtStroke = Frozen();
}

// Tells whether the ball rests against another ball, a cushion or an obstacle. With radius 0.35,
// another ball counts when the centres are closer than 0.72, which is two radii plus the hair.
bool BallController::Frozen() const {
    const CueController* cue = cueController.Get();
    if (!cue || !m_body || BallIsOut) return false;
    // Within a hair: a ball laid against a cushion or racked against another rests a little apart.
    constexpr float HAIR = 0.02f;
    const float r = cue->ballRadius;
    const Vec3 self = m_body->position();
    for (const BallController* other : cue->BallsInPlay)
        if (other != this && engine::IsAlive(other) && other->m_body && !other->BallIsOut &&
            VM::Distance(self, other->m_body->position()) < 2.0f * r + HAIR)
            return true;
    // The cushions lean over the cloth: feel for them all round the ball, from a little inside it, as a ball
    // pressed against a nose already overlaps it.
    constexpr float BACK = 0.1f;
    // Eight casts, 45 degrees apart, start 0.1 behind the centre and run 0.12, so each sweep ends
    // 0.02 beyond where the ball lies.
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * engine::Mathf::PI / 4.0f;
        const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(self - dir * BACK, r, dir, hit, BACK + HAIR, cue->WallMask | cue->ObstacleMask))
            return true;
    }
    return false;
}

// The first-contact correction acts here, at the substep the contact begins, so the rest of the step already
// runs on the corrected line.
void BallController::OnSubstepContact(engine::Rigidbody&, const engine::SubstepContact& contact) {
    // Cloth and hole contacts are dropped first, so they neither use up the one correction of the
    // shot nor mark a ball as touched.
    if (!contact.other || !TouchCounts(contact.other->gameObject())) return;
    BallController* other = contact.other->gameObject().GetComponent<BallController>();
    if (!IsMain()) {
        // Being hit by the cue ball is the very contact to be corrected, so it must not count as
        // touching something else.
        if (other && other->IsMain()) return;
        m_touchedOtherSinceStroke = true;
        // Corrected in this very substep while touching something else too: it passed the energy on, so the
        // physics' result stands.
        if (m_correctedAtSubstep == contact.substep && m_body) {
            // Goes back to the velocities CheckCurrentHitBall saved before it overwrote them. This
            // covers the order in which the cue ball's contact is reported first; in the other
            // order m_touchedOtherSinceStroke is already set and no correction is made.
            m_body->SetVelocity(m_physicsVelocity);
            m_body->SetAngularVelocity(m_physicsAngularVelocity);
            m_correctedAtSubstep = 0;
        }
        return;
    }
    if (!other || m_ballContactSinceShot) return;
    // Set before the remaining checks, so a first contact that fails them still ends the chance of
    // a correction for this shot.
    m_ballContactSinceShot = true;
    CueController* cue = cueController.Get();
    if (!cue || !InMove) return;
    const Referee* referee = cue->gameManager.Get();
    if (!referee || !referee->adjustPhysics) return;
    BallController* predicted = cue->currentHitBallController.Get();
    // The correction applies only if the ball really hit is the one the guide predicted; any other
    // first contact keeps the physics' result.
    if (predicted == other && other->rigidbody() == contact.other->attachedRigidbody())
        CheckCurrentHitBall(VM::Magnitude(contact.relativeVelocity), cue->predictionShotSpeed, *predicted,
                            contact.substep);
}

// Reports the contact to the referee, plays and relays its sound, and updates the flags.
// HaveCollision goes up before any early return because StartMove relies on it to stop steering
// the ball.
void BallController::OnCollisionEnter(const engine::Collision& collision) {
    HaveCollision = true;
    CueController* cue = cueController.Get();
    if (!cue) return;
    Referee* referee = cue->gameManager.Get();
    if (referee) referee->BallCollision(*this, collision);

    // A cap on sounds already playing keeps a break from piling up clips. An impact at half of
    // ballMaxEasedVelocity gives a volume of 0.5 * 1.21 = 0.605, and full volume is reached at
    // about 83 percent.
    if (cue->ballsAudioPlayingCount <= 7) {
        const float volume =
            engine::Mathf::Clamp01(VM::Magnitude(collision.relativeVelocity) / cue->ballMaxEasedVelocity() * 1.21f);
        if (cue->LocalTurn()) OnPlayBallAudio(volume, engine::Layers::Get().LayerToName(collision.gameObject->layer()));
        if (Relaying()) {
            MatchStateHolder* holder = MatchStateHolder::serverController();
            holder->SendRPCToServer("OnPlayBallAudio", {holder->otherNetworkPlayer, id, volume});
        }
    }

    BallController* other = collision.gameObject->GetComponent<BallController>();
    if (TouchCounts(collision) && !(other && other->IsMain())) m_touchedOtherSinceStroke = true;

    // The correction itself ran at the substep of the contact.
    if (!IsMain() || !referee || !referee->adjustPhysics || !InMove) return;
    // Cushions and other hits without a ball return here, so the prediction survives until the cue
    // ball meets a ball.
    if (!collision.rigidbody || !other) return;
    FirstHitIsChecked = true;
    BallController* predicted = cue->currentHitBallController.Get();
    if (!predicted || predicted->rigidbody() != collision.rigidbody) cue->currentHitBallController.Reset();
}

// The velocities have just been changed by the contact, so the relaying side sends a fresh state
// as the ball leaves it.
void BallController::OnCollisionExit(const engine::Collision&) {
    if (Relaying()) SetKeyFrameData();
}

// Gives the predicted ball the guide's velocity, scaled by how hard it was really hit. With a
// predicted shot speed of 10, a contact speed of 8 and a hitBallVelocity of length 6, the ball
// leaves at 6 * 0.8 = 4.8. The physics' own velocities and the substep are stored first so that
// OnSubstepContact can undo this. The prediction is cleared afterwards even when no correction was
// made.
void BallController::CheckCurrentHitBall(float velocityMagnitude, float ballShotSpeed, BallController& predicted,
                                         uint64_t substep) {
    CueController* cue = cueController.Get();
    // A ball frozen to a cushion or another ball shares the hit: the guide's line would create energy.
    if (cue->LocalTurn() && ballShotSpeed > 1e-5f && !predicted.m_touchedOtherSinceStroke &&
        !predicted.m_frozenAtStroke && predicted.m_body) {
        predicted.m_physicsVelocity = predicted.m_body->velocity();
        predicted.m_physicsAngularVelocity = predicted.m_body->angularVelocity();
        predicted.m_correctedAtSubstep = substep;
        predicted.m_body->SetVelocity(cue->hitBallVelocity * (velocityMagnitude / ballShotSpeed));
        predicted.m_body->SetAngularVelocity(Vec3(0.0f));
    }
    StartRoutine(WaitAndUncheck());
}

// The prediction is kept for two more fixed steps, as OnCollisionEnter still compares against it
// after the substep callback.
engine::Routine BallController::WaitAndUncheck() {
    co_await engine::NextFixedStep{};
    co_await engine::NextFixedStep{};
    if (CueController* cue = cueController.Get()) cue->currentHitBallController.Reset();
}

// Handles one of three states each step: a ball in play, a ball sliding down the hole's spline, or
// a ball at the end of the slide. Nothing runs until the balls have been created.
void BallController::FixedUpdate() {
    CueController* cue = cueController.Get();
    if (!cue || !cue->ballsIsCreated || !m_body) return;
    const float dt = engine::Time::Get().fixedDeltaTime;
    if (!BallIsOut) {
        if (!BallIsSelected && InMove && !m_body->isKinematic()) {
            const float speed = VM::Magnitude(m_body->velocity());
            VelocityNormalized = speed / Consts::MAX_BALL_VELOCITY;
            // A ball already at rest has nothing to brake: starting the routine would only allocate it each step.
            if (speed > BREAK_REST_SPEED && BrakeApplies() && !BreakCoroutine.IsRunning())
                BreakCoroutine = StartRoutine(IBreak());
        }
        if (ballReflaction && ballRenderObjetc) {
            ballReflaction->SetPosition(ballRenderObjetc->position());
            ballReflaction->SetLocalEulerAngles(-ballRenderObjetc->localEulerAngles());
        }
    } else if (!m_body->isKinematic() && HoleSpline && Step < HoleSplineLength) {
        // The slide owns the ball: no gravity or contact may push it off the gutter.
        const float speed = engine::Mathf::Clamp(Consts::MAX_BALL_VELOCITY * 0.1f, 0.01f, GUTTER_SPEED);
        Vec3 velocity(0.0f);
        // Step carries the distance travelled from call to call, and the branch is left once it
        // reaches HoleSplineLength. The slider moves the transform, so the body is then set to the
        // same place.
        HoleSpline->AnimationSlider(transform(), speed, Step, velocity, 1.0f, false, dt);
        m_body->SetPosition(transform().position());
        m_body->SetVelocity(Vec3(0.0f));
        m_body->SetAngularVelocity(Vec3(0.0f));
    } else if (sphereCollider && sphereCollider->enabled()) {
        OnBallIsOut(HoleSplineLength);
    }
    // With a step of 0.02 the smoothed values close a fifth of the gap to the body's values each
    // time.
    CheckVelocity = VM::Lerp(CheckVelocity, m_body->velocity(), dt * 10.0f);
    CheckAngularVelocity = VM::Lerp(CheckAngularVelocity, m_body->angularVelocity(), dt * 10.0f);
}

// The brake is for a ball that is both slow and rolling without slip. At radius 0.35 a ball moving
// at (1, 0, 0) with a spin of about -2.86 around Z has a contact point standing still, so its slip
// is zero. Without the slip test, the brake would kill follow or draw on a ball that is slow only
// for a moment.
bool BallController::BrakeApplies() const {
    const Vec3 v = m_body->velocity();
    if (VM::Magnitude(v) >= SLOW_SHARE * Consts::MAX_BALL_VELOCITY) return false;
    // Where the ball meets the cloth: a follow or draw that has yet to take hold still slides there.
    const float r = cueController ? cueController->ballRadius : 0.35f;
    const Vec3 slip = v + VM::Cross(m_body->angularVelocity(), Vec3(0.0f, -r, 0.0f));
    return VM::Magnitude(Vec3(slip.x, 0.0f, slip.z)) < SLOW_SHARE * Consts::MAX_BALL_VELOCITY;
}

// Raises both drags for the last stretch and puts the ball's own values back on the way out. They
// are saved in members rather than locals because OnDisable has to restore them when the routine
// is cut off.
engine::Routine BallController::IBreak() {
    m_savedDrag = m_body->drag();
    m_savedAngularDrag = m_body->angularDrag();
    m_body->SetDrag(4.0f);
    m_body->SetAngularDrag(4.0f);
    for (;;) {
        // Judged again every step: a ball that picks up speed or spin again gets its own drags back.
        if (VM::Magnitude(m_body->velocity()) <= BREAK_REST_SPEED || BallIsOut || !BrakeApplies()) {
            m_body->SetDrag(m_savedDrag);
            m_body->SetAngularDrag(m_savedAngularDrag);
            co_return;
        }
        co_await engine::NextFixedStep{};
        // Zeroing the leftover motion makes the test at the top of the loop true, and that pass
        // restores the drags and ends the routine.
        if (VM::Magnitude(m_body->velocity()) < BREAK_REST_SPEED) {
            m_body->SetVelocity(Vec3(0.0f));
            m_body->SetAngularVelocity(Vec3(0.0f));
        }
    }
}

// Picks the hole whose spline the ball will slide along and the distance at which the slide ends.
// An unknown id changes nothing. HoleSpline points into the hole itself, so it is valid only while
// that hole lives.
void BallController::OnSetHoleSpline(float lenght, int holeId) {
    HoleController* hole = nullptr;
    CueController* cue = cueController.Get();
    if (cue && cue->gameManager) {
        hole = cue->gameManager->FindHoleById(holeId);
    } else if (cue) {
        for (HoleController* h : cue->holes)
            if (engine::IsAlive(h) && h->holeId == holeId) hole = h;
    }
    if (!hole) return;
    HoleSpline = &hole->BallSpline;
    holeController = hole;
    HoleSplineLength = lenght;
}

// Parks the ball at the given distance along the spline, out of reach of the physics. Other balls
// are also disabled, while the cue ball stays enabled because it can come back through
// ResetPosition.
void BallController::OnBallIsOut(float length) {
    if (!m_body) return;
    m_body->SetUseGravity(false);
    m_body->SetIsKinematic(true);
    if (sphereCollider) sphereCollider->SetEnabled(false);
    if (HoleSpline) m_body->SetPosition(HoleSpline->Evaluate(length));
    if (!IsMain()) SetEnabled(false);
}

// Erases the ball from BallsInPlay, so it must not be called from inside a loop over that list.
void BallController::OnCheckHolle() {
    if (ballReflaction && ballReflaction->gameObject().activeInHierarchy())
        ballReflaction->gameObject().SetActive(false);
    if (ballProjection && ballProjection->gameObject().activeInHierarchy())
        ballProjection->gameObject().SetActive(false);
    if (CueController* cue = cueController.Get()) std::erase(cue->BallsInPlay, this);
}

void BallController::ForceSetPosition(const Vec3& position) {
    if (m_body) m_body->SetPosition(position);
}

void BallController::Update() {
    if (!m_body) return;
    const float dt = engine::Time::Get().deltaTime;
    if (ballRenderObjetc && !UseLerpOnBody) {
        const Vec3 v = m_body->velocity();
        const float r = cueController ? cueController->ballRadius : 0.35f;
        const Vec3 axis = VM::Cross(VM::Normalized(v), Vec3(0.0f, -1.0f, 0.0f));
        const float degrees = dt * (VM::Magnitude(v) * r * engine::Mathf::PI * 57.29578f) * 1.01f;
        if (VM::SqrMagnitude(axis) > 0.0f && degrees != 0.0f)
            ballRenderObjetc->SetRotation(engine::Rotation::AngleAxis(degrees, axis) * ballRenderObjetc->rotation());
    } else if (ballRenderObjetc) {
        // Relayed: the drawn ball eases towards the body the peer's key frames move, so their
        // steps do not show; after a replayed frame it eases slower and speeds up again.
        const CueController* cue = cueController.Get();
        if ((cue && cue->PlayersTurn()) || BallIsOut) {
            ballRenderObjetc->SetPosition(m_body->position());
        } else {
            ballRenderObjetc->SetPosition(VM::Lerp(ballRenderObjetc->position(), LastBodyPos, dt * visualLerpSpeed));
            // Grows per drawn frame: with a fixed step of 0.02 the easing speed gains 0.28 each
            // time until it meets the cap.
            if (visualLerpSpeed < MAX_VISUAL_LERP_SPEED) visualLerpSpeed += engine::Time::Get().fixedDeltaTime * 14.0f;
            if (visualLerpSpeed > MAX_VISUAL_LERP_SPEED) visualLerpSpeed = MAX_VISUAL_LERP_SPEED;
        }
        ballRenderObjetc->SetRotation(transform().rotation());
    }
    if (m_fixedAngle) m_fixedAngle->SetEulerAngles(Vec3(0.0f));
}

// Records the target Update eases towards, only while the other side plays; taken here, it is used
// in the next frame.
void BallController::LateUpdate() {
    if (!m_body || !UseLerpOnBody || BallIsOut) return;
    const CueController* cue = cueController.Get();
    if (cue && cue->Online() && !cue->PlayersTurn()) LastBodyPos = m_body->position();
}

// Separates the cue ball from a ball it overlaps, one pair per call, and not while all balls
// sleep. At radius 0.35 it acts below a distance of 0.6965; at 0.6 the overlap is 0.1 and each
// ball moves 0.05 away from the other. The small margin leaves balls that merely touch alone.
void BallController::CheckInBall() {
    CueController* cue = cueController.Get();
    if (!m_body || !cue || cue->allIsSleeping) return;
    const float r = cue->ballRadius;
    const Vec3 self = m_body->position();
    for (BallController* other : cue->BallsInPlay) {
        if (other == this || !engine::IsAlive(other) || !other->m_body || other->BallIsOut) continue;
        const Vec3 there = other->m_body->position();
        const float d = VM::Distance(self, there);
        if (d >= 1.99f * r) continue;
        const Vec3 u = VM::Normalized(self - there);
        m_body->SetPosition(self + u * (2.0f * r - d) / 2.0f);
        other->m_body->SetPosition(there - u * (2.0f * r - d) / 2.0f);
        return;
    }
}

// Puts the ball back into play at rest. Without forceReset it first looks for a free spot near the
// given one; with it, the position is taken as it is and BallIsOut is left unchanged.
void BallController::ResetPosition(Vec3 position, bool forceResset) {
    CueController* cue = cueController.Get();
    if (!m_body || !cue) return;
    if (!forceResset) {
        BallIsOut = false;
        cue->ballIsOut = false;
        m_body->SetUseGravity(false);
        m_body->SetIsKinematic(true);
        // With its own collider off, the ball cannot be found by the casts below and mistaken for
        // an obstacle.
        if (sphereCollider) sphereCollider->SetEnabled(false);
        const float r = cue->ballRadius;
        const Vec3 start = position;
        float direction = 1.0f;
        for (int i = 0; i < 7; ++i) {
            const Vec3 from = position + Vec3(0.0f, (i == 0 ? 5.0f : 2.5f) * r, 0.0f);
            engine::RaycastHit hit;
            // Casting a slightly larger sphere downwards finds a ball lying on the spot; no hit
            // means it is free. At radius 0.35 the tries are 1.05 apart: x = 0, 1.05, 2.1, and
            // after the turn -1.05, -2.1.
            if (!engine::Physics::SphereCast(from, 1.05f * r, Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f * r, cue->BallMask))
                break;
            Vec3 next = position + Vec3(3.0f * r * direction, 0.0f, 0.0f);
            // The search stays on the bed: once +X runs out it goes the other way from the start.
            if (cue->MoveCube && !VectorOperator::sphereInCube(next, r, *cue->MoveCube) && direction > 0.0f) {
                direction = -1.0f;
                next = start + Vec3(-3.0f * r, 0.0f, 0.0f);
            }
            position = next;
        }
        if (CueFSMController* fsm = cue->fsm.Get()) fsm->setMoveInTable();
    }
    m_body->SetPosition(position);
    transform().SetPosition(position);
    // The body has to be dynamic again before its velocities are cleared, so that it starts from
    // rest.
    m_body->SetIsKinematic(false);
    if (sphereCollider) sphereCollider->SetEnabled(true);
    m_body->SetUseGravity(true);
    m_body->SetVelocity(Vec3(0.0f));
    m_body->SetAngularVelocity(Vec3(0.0f));
}

// Switching the ball off and on (a respot, a put-down) stops its routines: the braking must not
// leave its drags behind, and the cue ball's overlap check must come back.
void BallController::OnDisable() {
    if (BreakCoroutine.IsRunning() && m_body) {
        m_body->SetDrag(m_savedDrag);
        m_body->SetAngularDrag(m_savedAngularDrag);
    }
}

void BallController::OnEnable() {
    if (m_onStartCalled && IsMain() && MenuControllerGenerator::controller() && !IsInvoking("CheckInBall"))
        InvokeRepeating(
            "CheckInBall", [this] { CheckInBall(); }, 1.0f, 1.0f);
}

void BallController::OnDestroy() {
    CancelInvoke("CheckInBall");
    // The body was given a raw pointer to this object in OnStart, so it must be withdrawn here;
    // the body may already be gone, hence the check.
    if (engine::IsAlive(m_body)) m_body->SetSubstepContactListener(nullptr);
}

void BallController::SetReflectionVisible(bool visible) {
    if (!ballReflaction) return;
    if (auto* renderer = ballReflaction->gameObject().GetComponent<engine::Renderer>()) renderer->SetEnabled(visible);
}

// Looks up a clip by the name of the layer that was hit and falls back to DefaultCollisionAudio
// when that layer has none. With neither clip nor audio source it stays silent.
void BallController::OnPlayBallAudio(float audioVolume, std::string_view layer) {
    const TableSounds& sounds = TableSounds::Current();
    auto clip = sounds.GetAudioFX(layer);
    if (!clip) clip = sounds.GetAudioFX(DefaultCollisionAudio);
    if (clip && Audio) Audio->PlayOneShot(clip, audioVolume);
}
