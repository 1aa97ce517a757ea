/*
 * Plays the opponent's stroke, and separately finds an aim point for a given ball. ShotCue starts
 * WaitAndShotCue, which waits for the balls to rest, lets SearchShot choose, turns the cue, places
 * a cue ball in hand, pulls back and releases. SearchShot leaves its choice in members such as
 * targetPoint, cueBallStartPosition, allDistance and realHitAngle, which the later steps read, so
 * it has to run before them. Update stops the routine once the turn is no longer the opponent's.
 * FindShotPoint uses none of that state.
 */
#include "table/LogicAI.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/MathU.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/InMatchInterface.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"
#include "table/TargetsAI.h"
#include "table/VectorOperator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using engine::Physics;
using engine::RaycastHit;
using engine::Vec2;
using engine::Vec3;
namespace VM = engine::VectorMath;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace {

constexpr float CONTACT_OFFSET = Physics::DEFAULT_CONTACT_OFFSET;
// Widths of the path swept from object ball to pocket, as shares of the ball's radius. The same
// number weighs the score, so a roomy path beats a tight one at an equal angle. SearchShot stops
// at the first usable width and relies on the falling order.
constexpr float CORRIDOR_WEIGHTS[] = {1.05f, 0.84f, 0.315f};
const Vec3 UP(0.0f, 1.0f, 0.0f);

engine::Ref<LogicAI> s_logicAI;

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

bool OnLayers(const RaycastHit& hit, uint32_t mask) {
    return hit.collider && (engine::Layers::MaskOf(hit.collider->layer()) & mask) != 0;
}

bool Blocked(const Vec3& origin, float radius, const Vec3& direction, float distance, uint32_t mask) {
    RaycastHit hit;
    return Physics::SphereCast(origin, radius, direction, hit, distance, mask);
}

// The first thing a long cast meets. Most casts meet it well short of their full reach, and a
// shorter sweep tests far fewer colliders; only when nothing is that near does the full one run.
bool FirstHit(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float expected, uint32_t mask,
              float reach = 1000.0f) {
    // Both sweeps start at the same point, so a hit in the short one is also the first hit of the
    // long one and the answer is the same.
    if (expected < reach && Physics::SphereCast(origin, radius, direction, hit, expected, mask)) return true;
    return Physics::SphereCast(origin, radius, direction, hit, reach, mask);
}

std::string Describe(const Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

} // namespace

// ---- SphereRadius ---------------------------------------------------------------------------------

float LogicAI::SphereRadius::skinLessRadius() const {
    return m_radius - CONTACT_OFFSET;
}
float LogicAI::SphereRadius::skinLessDiameter() const {
    return 2.0f * m_radius - CONTACT_OFFSET;
}
float LogicAI::SphereRadius::GetMultipliedSkinlessRadius(float multiplier) const {
    return m_radius * multiplier - CONTACT_OFFSET;
}
float LogicAI::SphereRadius::GetMultipliedSkinlessDiameter(float multiplier) const {
    return 2.0f * m_radius * multiplier - CONTACT_OFFSET;
}

// ---- Turn -----------------------------------------------------------------------------------------

LogicAI* LogicAI::logicAI() {
    return s_logicAI.Get();
}
void LogicAI::SetLogicAI(LogicAI* ai) {
    s_logicAI = ai;
}

float LogicAI::MissFactor(int skill) {
    // Skill 1 gives 0.28, skill 2 gives 0.14 and skill 3 gives 0, so the top skill has neither aim
    // error nor power spread.
    return std::fabs((static_cast<float>(std::clamp(skill, 1, 3)) / 3.0f - 1.0f) * 0.42f);
}

int LogicAI::Skill() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu ? std::clamp(menu->AISkill, 1, 3) : 1;
}

engine::Random& LogicAI::Rng() const {
    return random ? *random : engine::Random::Shared();
}

LogicAI::Masks LogicAI::MasksOf(const CueController& cue) {
    return Masks{cue.WallMask, cue.BallMask, cue.ObstacleMask, cue.MainBallMask, cue.HoleMask};
}

bool LogicAI::CueBallInHand(const CueController& cue) const {
    const CueFSMController* fsm = cue.fsm.Get();
    return fsm && fsm->moveInTable();
}

void LogicAI::ShotCue(CueController* cueController) {
    // A routine still running is stopped first, so two strokes can't drive the cue at once.
    if (CalculatingShotCoroutine.IsRunning()) {
        StopRoutine(CalculatingShotCoroutine);
        shotIsStarted = false;
    }
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    if (!cueController || !holder || holder->IsMyQueue) return;
    CalculatingShotCoroutine = StartRoutine(WaitAndShotCue(cueController));
}

void LogicAI::Update() {
    if (!CalculatingShotCoroutine.IsRunning()) return;
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    // The routine goes on only while a match state exists and it isn't the local player's turn;
    // losing the match state stops it too.
    if (holder && !holder->IsMyQueue) return;
    shotIsStarted = false;
    StopRoutine(CalculatingShotCoroutine);
}

engine::Routine LogicAI::WaitAndShotCue(CueController* cueController) {
    shotIsStarted = true;
    m_cue = cueController;
    while (!m_cue || !m_cue->allIsSleeping)
        co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.5};

    const bool bot = aiBot;
    if (bot) {
        if (Plimber::DebugU::enabled()) engine::Log::Info("=== AI === wait ai");
        co_await engine::WaitSeconds{Rng().Range(0.5f, 1.5f)};
    }
    if (!m_cue) {
        shotIsStarted = false;
        co_return;
    }

    SearchShot(*m_cue);
    const float r = sphereCastRadius.radius();
    // The error lies on a sphere and is then flattened, so its sideways size varies from 0 to the
    // full length. With a radius of 0.35 and skill 1 that is at most 0.35 * 1.5 * 0.28, about
    // 0.15.
    m_aimError = Rng().OnUnitSphere() * (r * 1.5f * MissFactor(Skill()));
    m_aimError.y = 0.0f;
    const Vec3 from = m_cue->cuePivot ? m_cue->cuePivot->position()
                                      : (m_cue->whiteBall ? m_cue->whiteBall->transform().position() : Vec3(0.0f));
    // Level, as the player's own aim keeps it.
    const Vec3 look = VM::Normalized(Flat(targetPoint + m_aimError - from));
    // A target straight above or below the pivot leaves no level direction, so the pivot keeps its
    // present rotation.
    cueRotation = look == Vec3(0.0f) ? (m_cue->cuePivot ? m_cue->cuePivot->rotation() : cueRotation)
                                     : engine::Rotation::LookRotation(look);
    const Referee* referee = m_cue->gameManager.Get();
    engine::Log::Info("[LogicAI]  Everything ready, checking for pause");
    engine::Log::Info(std::string("[LogicAI] ") + (!referee || referee->CalculateShotTime ? "True" : "False"));

    // The referee and the interface are fetched again at each test, since either can change during
    // the wait. A missing one counts as not paused.
    engine::WaitUntil unpaused{[this] {
        const Referee* ref = m_cue ? m_cue->gameManager.Get() : nullptr;
        const InMatchInterface* ui = InMatchInterface::Instance();
        return (!ref || (!ref->GamePaused && ref->CalculateShotTime)) && !(ui && ui->NeedToPause());
    }};
    co_await unpaused;
    engine::Log::Info("[LogicAI] No pause, go on");
    if (!m_cue) {
        shotIsStarted = false;
        co_return;
    }

    referee = m_cue->gameManager.Get();
    const bool isBreak = referee && referee->isFirstShot;
    if (m_cue->cuePivot) {
        // The break takes its own fixed line and ignores cueRotation. Otherwise a bot turns the
        // cue gradually and any other opponent snaps it round.
        if (isBreak) {
            PointAtBreak(*m_cue);
        } else if (bot) {
            engine::Routine turn = RotateCue(m_cue.Get());
            co_await turn;
        } else {
            m_cue->cuePivot->SetRotation(cueRotation);
        }
    }

    // Without a chosen ball there is no worked-out spot, so a cue ball in hand stays where it is.
    if (m_cue && CueBallInHand(*m_cue) && targetBallController) {
        engine::Routine place = PlaceCueBall(m_cue.Get(), isBreak);
        co_await place;
    }
    if (!m_cue) {
        shotIsStarted = false;
        co_return;
    }

    engine::Routine stretch = StretchCue(m_cue.Get());
    co_await stretch;
    if (m_cue) {
        CueController& cue = *m_cue;
        const float f = ShotPower(cue);
        // StretchCue holds cueForceValue at 1 during the pull-back, so the chosen power has to
        // replace it before the shot is calculated.
        cue.cueForceValue = f;
        cue.CalculateShot(true);
        // The chosen power is the stroke's: the release reads the pull-back, not the force value.
        cue.ReleaseStroke(f);
    }
    shotIsStarted = false;
    m_aimError = Vec3(0.0f);
}

// The break always goes off the same line, a little off the straight line from the head to the rack.
void LogicAI::PointAtBreak(CueController& cue) {
    engine::Transform& pivot = *cue.cuePivot;
    float yaw = 0.0f;
    if (cue.mainBallPoint && cue.firstBallPoint) {
        Vec3 along = Flat(cue.firstBallPoint->position() - cue.mainBallPoint->position());
        // The yaw is set as a local angle, so the line is first brought into the parent's frame. A
        // local line of (1, 0, 1) gives 45 degrees and a final yaw of 45.675; missing or
        // coinciding points leave 0.675.
        if (const engine::Transform* parent = pivot.parent()) along = glm::inverse(parent->rotation()) * along;
        if (VM::Magnitude(along) > 1e-5f) yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
    }
    pivot.SetLocalEulerAngles(Vec3(0.093f, yaw + 0.675f, 0.0f));
}

engine::Routine LogicAI::RotateCue(CueController* cueController) {
    engine::Ref<CueController> cue(cueController);
    // Lasts between 0.675 and 1.65 seconds.
    const float duration = Rng().Range(0.75f, 1.5f) * Rng().Range(0.9f, 1.1f);
    const engine::Quat start = cue->cuePivot->rotation();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        if (!cue || !cue->cuePivot) co_return;
        elapsed += engine::Time::Get().deltaTime;
        const float p = std::min(elapsed / duration, 1.0f);
        cue->cuePivot->SetRotation(engine::Rotation::Slerp(start, cueRotation, Plimber::MathU::EasyInOutFactor(p)));
    }
    // Sets the exact end rotation, whatever value the easing reached on the last frame.
    cue->cuePivot->SetRotation(cueRotation);
}

engine::Routine LogicAI::PlaceCueBall(CueController* cueController, bool isBreak) {
    engine::Ref<CueController> cue(cueController);
    engine::Ref<BallController> white(cueController->whiteBall);
    if (!white || !white->rigidbody()) co_return;
    const float r = sphereCastRadius.radius();
    engine::Rigidbody* body = white->rigidbody();
    // The ball is kinematic while it is carried, so gravity and contacts don't move it. It goes up
    // three radii, across at that height and then down, one fixed step apart, which takes it over
    // the other balls instead of through them.
    body->SetIsKinematic(true);
    body->SetPosition(body->position() + UP * (3.0f * r));
    co_await engine::NextFixedStep{};
    if (!white) co_return;
    white->rigidbody()->SetPosition(cueBallStartPosition + UP * (3.0f * r));
    co_await engine::NextFixedStep{};
    if (!white) co_return;
    // The transform and the body are set together so that both hold the new spot before physics
    // takes the ball back.
    white->transform().SetPosition(cueBallStartPosition);
    white->rigidbody()->SetPosition(cueBallStartPosition);
    white->rigidbody()->SetIsKinematic(false);
    co_await engine::WaitSeconds{0.5};
    if (!white || !cue) co_return;
    white->gameObject().SetActive(false);
    white->gameObject().SetActive(true);
    // Aimed again because the cue was turned before the ball moved. A break keeps the line from
    // PointAtBreak.
    if (!isBreak) cue->LookAt(targetPoint + m_aimError);
    co_await engine::NextFixedStep{};
}

engine::Routine LogicAI::StretchCue(CueController* cueController) {
    engine::Ref<CueController> cue(cueController);
    const float t0 = aiBot ? Rng().Range(0.1f, 1.5f) * Rng().Range(0.9f, 1.1f) : 1.3f;
    cue->cueDisplacement = 0.0f;
    // Follow or draw, whichever keeps the cue ball out of a pocket behind the object ball.
    const Vec2 spin = Rng().Value() < 0.5f ? Vec2(0.0f, 0.5f) : Vec2(0.0f, -0.5f);
    // realHitAngle is a cosine, 1 for a straight shot, so thin cuts pull back further. Half a
    // table's distance at 0.5 gives a full pull-back, while a quarter at 1 gives 0.25.
    const float reach = Clamp01(allDistance / TABLE_DISTANCE * (1.0f / Clamp(realHitAngle, 0.3f, 1.0f)));
    float countdown = t0;
    // The countdown loses t0 per second of steps, so the pull-back always takes one second.
    while (countdown > t0 * 1e-4f) {
        co_await engine::NextFixedStep{};
        if (!cue) co_return;
        if (targetBallController) CheckCueBallHit(*cue, spin);
        countdown -= t0 * engine::Time::Get().fixedDeltaTime;
        cue->cueDisplacement = Clamp01((t0 - countdown) / t0) * cue->cueMaxDisplacement * reach;
        cue->OnControlCue();
        cue->cueForceValue = 1.0f;
    }
}

float LogicAI::ShotPower(const CueController& cue) {
    const float k = haveWallTarget ? 2.0f : 1.0f;
    // Half a table's distance straight on gives 0.5 * 1.25 = 0.625. A kick off a cushion counts
    // double and would reach the cap of 1.
    float f = Clamp01(allDistance * k / TABLE_DISTANCE * (1.0f / Clamp(realHitAngle, 0.3f, 1.0f)) * 1.25f);
    if (!std::isfinite(f)) f = 1.0f;
    const float power = cue.CuePower > 0.0f && std::isfinite(cue.CuePower) ? cue.CuePower : 0.21f;
    // A stronger cue needs less force for the same shot: a CuePower of 0.42 halves it. An unusable
    // power falls back to 0.21, which changes nothing.
    f = f / (power / 0.21f);
    const float m = MissFactor(Skill());
    // Errors lean towards too soft. At skill 1 a force of 0.625 ends between 0.38 and about 0.64;
    // the floor of 0.1 keeps the stroke from dying.
    f = Clamp(f + Rng().Range(-1.4f * f * m, 0.1f * f * m), 0.1f, 1.0f);
    return std::isfinite(f) ? f : 1.0f;
}

// ---- The shot search ------------------------------------------------------------------------------

bool LogicAI::IsCandidate(const CueController& cue, const BallController& ball) const {
    if (ball.IsMain() || ball.BallIsOut) return false;
    if (std::find(cue.PottedBalls.begin(), cue.PottedBalls.end(), &ball) != cue.PottedBalls.end()) return false;
    const Referee* referee = cue.gameManager.Get();
    bool onlyBlackLeft;
    if (referee) {
        onlyBlackLeft = referee->OtherRemainedBlackBall;
    } else {
        // A table without rules: the black comes last.
        onlyBlackLeft = std::none_of(cue.BallsInPlay.begin(), cue.BallsInPlay.end(), [&](const BallController* b) {
            return engine::IsAlive(b) && !b->IsMain() && !b->IsBlack() && !b->BallIsOut &&
                   std::find(cue.PottedBalls.begin(), cue.PottedBalls.end(), b) == cue.PottedBalls.end();
        });
    }
    if (ball.IsBlack() && !onlyBlackLeft) return false;
    // Once the table is no longer open, balls of the referee's ballType are not the opponent's to
    // play.
    if (referee && !referee->TableIsOpened && ball.ballType == referee->ballType) return false;
    return true;
}

// Goes through every pocket target and candidate ball, works out where the cue ball must be at
// contact, and scores the shot as corridor width times the cosine of the cut. Direct shots compete
// through best; kicks compete among themselves through bestKick and are tried only at skill 3
// while no direct shot is known.
void LogicAI::SearchShot(CueController& cue) {
    targetPoint = Vec3(0.0f);
    targetBallController.Reset();
    haveBallTarget = haveWallTarget = false;
    float best = 0.0f;
    float bestKick = 0.0f;
    holleDistance = 0.0f;
    ballDistance = 0.0f;
    // If no shot turns up, this distance and the small cosine below still give ShotPower its full
    // force, before the cue's power and the miss are applied.
    allDistance = TABLE_DISTANCE;
    realHitAngle = 0.1f;
    sphereCastRadius = SphereRadius(cue.ballRadius);
    m_axisChecked = 0;
    if (!targetsAI || targetsAI->targets().empty() || !cue.whiteBall) return;

    const float r = sphereCastRadius.radius();
    const float c = CONTACT_OFFSET;
    const Masks mask = MasksOf(cue);
    const uint32_t solids = mask.walls | mask.balls | mask.obstacles;
    const bool kicks = Skill() >= 3;
    const bool inHand = CueBallInHand(cue);
    const engine::Transform* box = cue.isFirstTime ? cue.StartCube : cue.MoveCube;
    const Vec3 C = cue.whiteBall->transform().position();
    const size_t count = cue.BallsInPlay.size();

    for (const engine::Transform* aim : targetsAI->targets()) {
        if (!aim) continue;
        const Vec3 T = aim->position();
        bool placed = false;
        // The list's size is tested again on each pass, so a list that shrinks during the search
        // is not read past its end.
        for (size_t i = 0; i < count && i < cue.BallsInPlay.size(); ++i) {
            BallController* ball = cue.BallsInPlay[i];
            if (!engine::IsAlive(ball) || !IsCandidate(cue, *ball)) continue;
            const Vec3 B = ball->transform().position();
            const Vec3 d = VM::Normalized(Flat(T - B));
            // The cue ball's centre at contact, on the side away from the pocket. It lies slightly
            // nearer than two radii: with a radius of 0.35, 0.6825 less the contact offset instead
            // of 0.7.
            const Vec3 G = B - d * (1.95f * r - c);
            const Vec3 v = VM::Normalized(Flat(G - C));
            const float L = VM::Distance(C, G);
            // Cosine of the cut: 1 is straight, 0 a right angle. A cut of 0.9 through the 0.84
            // corridor scores 0.756 and loses to 0.8 through the 1.05 one, which scores 0.84.
            const float a = VM::Dot(v, d);
            // The line from the cue ball is the same for every corridor width: cast it once, when needed.
            int straight = -1;
            const auto straightIsClear = [&] {
                // The sweep ends about a ball's width short of the contact point, so the object
                // ball isn't taken for an obstacle.
                if (straight < 0) straight = Blocked(C, r, v, L - (2.0f * r - c), solids) ? 0 : 1;
                return straight == 1;
            };
            for (const float w : CORRIDOR_WEIGHTS) {
                // Until a shot is found this follows the latest candidate, so the cue still has a
                // ball to aim at.
                if (!haveBallTarget && !haveWallTarget) targetPoint = G;
                // Nothing this corridor could open would change the choice, nor a narrower one.
                const bool kickable = kicks && !haveBallTarget;
                if (!inHand && !kickable && (!(w * a > best) || !straightIsClear())) break;
                RaycastHit hit;
                // The cast starts a diameter ahead of the object ball's centre so as not to meet
                // that ball. Anything met before a pocket, the cue ball included, rejects this
                // width and the next narrower one is tried.
                if (!FirstHit(B + d * (2.0f * r), w * (r - c), d, hit, VM::Distance(Flat(T), Flat(B)) + r,
                              solids | mask.cueBall | mask.holes) ||
                    !OnLayers(hit, mask.holes))
                    continue;
                if (inHand && box) {
                    const Vec3 u = VM::Normalized(G - B);
                    // One radius further back on the line through pocket and ball, which makes the
                    // shot straight and its cosine 1.
                    const Vec3 P = G + u * r;
                    // The drop test looks at the spot the cue ball goes to: from the ghost point it
                    // would always find the object ball itself.
                    if (VectorOperator::sphereInCube(P, r, *box) &&
                        !Blocked(G + u * (0.04f * r), r, u, 2.0f * r, solids) &&
                        !Blocked(P + UP * (2.0f * r), 1.1f * r, -UP, 4.0f * r, mask.balls)) {
                        if (Plimber::DebugU::enabled())
                            engine::Log::Info("=== AI Can move white ball === " + Describe(cueBallStartPosition));
                        // Has to be set before SetShot, whose spin test casts from this point.
                        cueBallStartPosition = P;
                        const float angle = VM::Dot(VM::Normalized(G - P), d);
                        SetShot(cue, *ball, T, G, VM::Distance(P, G), angle);
                        best = w * angle;
                        haveBallTarget = true;
                        // The first spot that works ends the whole search, without comparing the
                        // remaining balls and pockets.
                        placed = true;
                        break;
                    }
                }
                if (straightIsClear()) {
                    if (w * a > best) {
                        cueBallStartPosition = C;
                        SetShot(cue, *ball, T, G, L, a);
                        haveBallTarget = true;
                        best = w * a;
                    }
                } else if (kicks && !haveBallTarget) {
                    // Kicks leave best alone, so a direct shot found later for another ball or
                    // pocket can still replace them.
                    CheckAllWalls(cue, C, G, *ball, T, bestKick);
                }
                // A narrower corridor scores less for the same line and finds the same kicks.
                break;
            }
        }
        if (placed) break;
    }
}

void LogicAI::SetShot(CueController& cue, BallController& ball, const Vec3& holeTarget, const Vec3& shotTargetPoint,
                      float distance, float angle) {
    // Set first, because the spin test reads the target ball from this member.
    targetBallController = &ball;
    // The offset grows with the straightness of the shot: a cosine of 1 gives -0.5 and 0.4 gives
    // -0.2.
    CheckSetCueBallPivot(cue, Vec2(0.0f, -angle / 2.0f));
    holleDistance = VM::Distance(ball.transform().position(), holeTarget);
    ballDistance = distance;
    targetPoint = shotTargetPoint;
    allDistance = holleDistance + distance;
    realHitAngle = angle;
}

void LogicAI::CheckSetCueBallPivot(CueController& cue, const Vec2& localPosition) {
    BallController* target = targetBallController.Get();
    if (Skill() < 2 || !target) return;
    const Masks mask = MasksOf(cue);
    const Vec3 back = VM::Normalized(cueBallStartPosition - target->transform().position());
    RaycastHit hit;
    // Looks from the cue ball away from the object ball. Spin is applied only when something other
    // than a pocket is met there first; meeting nothing leaves the spin as it was. Skill 1 doesn't
    // get this far.
    if (Physics::SphereCast(cueBallStartPosition, 0.1f * sphereCastRadius.radius(), back, hit, 1000.0f,
                            mask.walls | mask.balls | mask.obstacles | mask.holes) &&
        !OnLayers(hit, mask.holes))
        cue.SetSpinPoint(localPosition);
}

void LogicAI::CheckCueBallHit(CueController& cue, const Vec2& localPosition) {
    const Masks mask = MasksOf(cue);
    RaycastHit hit;
    // Follows secondVelocity from ghostPosition and changes the spin only if a pocket is the first
    // thing met.
    if (Physics::SphereCast(cue.ghostPosition, 0.1f * sphereCastRadius.radius(), VM::Normalized(cue.secondVelocity),
                            hit, 1000.0f, mask.walls | mask.balls | mask.obstacles | mask.holes) &&
        OnLayers(hit, mask.holes))
        CheckSetCueBallPivot(cue, localPosition);
}

bool LogicAI::CheckAllWalls(CueController& cue, const Vec3& c, const Vec3& g, BallController& ball, const Vec3& t,
                            float& hitAngle) {
    bool any = false;
    for (int axis = 0; axis < 4; ++axis)
        any |= CheckWall(axis, cue, c, g, ball, t, hitAngle);
    return any;
}

bool LogicAI::CheckWall(int axis, CueController& cue, const Vec3& c, const Vec3& g, BallController& ball, const Vec3& t,
                        float& hitAngle) {
    static const Vec3 AXES[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    const Vec3& direction = AXES[axis];
    const Masks mask = MasksOf(cue);
    const float r = sphereCastRadius.radius();
    // The cushion straight along an axis is the same for every ball of one search.
    const uint32_t bit = 1u << axis;
    // SearchShot clears these bits, because a cushion found for one cue ball position is wrong for
    // another.
    if (!(m_axisChecked & bit)) {
        m_axisChecked |= bit;
        m_axisHasCushion[axis] =
            Physics::Raycast(c, direction, m_axisCushion[axis], 1000.0f, mask.walls | mask.obstacles);
    }
    if (!m_axisHasCushion[axis]) return false;
    // How far the cue ball's centre can travel before its surface meets the cushion.
    const float D = VM::Distance(m_axisCushion[axis].point, c) - 0.99f * r;
    const Vec3 toGhost = g - c;
    const float a = VM::Dot(toGhost, direction);
    // The mirror construction needs the cue ball short of the cushion and the ghost ball on its side.
    if (!(D > 0.0f) || !(2.0f * D - a > 1e-4f)) return false;
    const Vec3 l = VM::Normalized(toGhost - direction * a);
    const float p = std::fabs(VM::Dot(toGhost, l));
    // Puts the bounce where the angles in and out are equal. With D = 2 and the ghost point 1
    // towards the cushion and 3 along it, the bounce is 2 * 3 / (4 - 1) = 2 along, so both legs
    // run at 45 degrees.
    const Vec3 K = c + direction * D + l * (D * p / (2.0f * D - a));
    const Vec3 in = VM::Normalized(K - c);
    const Vec3 out = VM::Normalized(g - K);
    // No better than the kick already in hand: nothing to cast for.
    const float q = VM::Dot(out, VM::Normalized(ball.transform().position() - g));
    if (q <= hitAngle) return false;

    const uint32_t solids = mask.walls | mask.balls | mask.obstacles;
    RaycastHit hit;
    if (!FirstHit(c, r, in, hit, VM::Distance(c, K) + r, solids) || !hit.collider) return false;
    const uint32_t layer = engine::Layers::MaskOf(hit.collider->layer());
    // The first leg must end on a cushion or obstacle whose face is turned to the cue ball within
    // about 26 degrees; a more slanted surface would send the ball elsewhere than the mirror
    // construction says.
    if ((layer != mask.walls && layer != mask.obstacles) || VM::Dot(hit.normal, -direction) <= 0.9f) return false;
    // Starts slightly off the bounce point so the cast doesn't begin against the cushion, and must
    // meet the intended ball before anything else.
    if (!FirstHit(K + out * (0.02f * r), r, out, hit, VM::Distance(K, g) + 2.0f * r, solids) ||
        cue.FindBall(hit.collider) != &ball)
        return false;

    cueBallStartPosition = c;
    // The cue aims at the bounce point, not at the ghost point, and the distance covers both legs
    // so the power suits the longer way.
    SetShot(cue, ball, t, K, VM::Distance(c, K) + VM::Distance(K, g), q);
    hitAngle = q;
    haveWallTarget = true;
    return true;
}

// ---- Automatic aim --------------------------------------------------------------------------------

Vec3 LogicAI::FindShotPoint(CueController& cueController, BallController* ballController,
                            const std::vector<HoleController*>& holes, float missPercentage) {
    if (!engine::IsAlive(ballController)) return Vec3(NEG_INF);
    const float r = cueController.ballRadius;
    const float c = CONTACT_OFFSET;
    const Masks mask = MasksOf(cueController);
    const uint32_t solids = mask.walls | mask.balls | mask.obstacles;
    const Vec3 ball = ballController->transform().position();
    // Stays POS_INF when no pocket is open to the ball, and a ball that is gone returns NEG_INF
    // above, so callers have to tell both from a real point.
    Vec3 result(POS_INF);
    if (BallController* white = cueController.whiteBall) {
        const Vec3 from = white->transform().position();
        for (HoleController* hole : holes) {
            if (!engine::IsAlive(hole)) continue;
            const Vec3 d = VM::Normalized(hole->transform().position() - ball);
            const Vec3 ghost = ball - d * (1.95f * r - c);
            // The capsule is about half a ball wide, thin enough to miss the object ball beside
            // the ghost point. Pockets are tried in list order and the first clear one wins,
            // whatever its angle.
            if (Physics::CheckCapsule(from, ghost, (r - c) / 2.0f, solids)) continue;
            RaycastHit hit;
            // The ball's path must end at this very pocket; reaching a different one doesn't
            // count.
            if (!Physics::SphereCast(ball, r - c, d, hit, Physics::INFINITE_DISTANCE, solids | mask.holes) ||
                !hit.collider || hit.collider->gameObject().GetComponentInParent<HoleController>() != hole)
                continue;
            result = ghost;
            break;
        }
    }
    // A missPercentage of 1 with a radius of 0.35 shifts the point by up to 0.525; zero or a
    // negative value gives no shift. Only the level part is used, so the height stays.
    const Vec3 e = engine::Random::Shared().OnUnitSphere() *
                   (r * 1.5f * engine::Random::Shared().Range(0.0f, std::max(0.0f, missPercentage)));
    return result + Vec3(e.x, 0.0f, e.z);
}
