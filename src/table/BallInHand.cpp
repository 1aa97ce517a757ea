/*
 * Lets the player carry the cue ball to a new spot and put it down. Pick-up makes the body
 * kinematic and switches the collider off, so physics leaves the ball alone while Update moves it;
 * the put-down undoes both. On the player's turn the ball follows the pointer and its position
 * goes to the peer; on the watching side it glides towards ballMovePosition. m_holding gates
 * Update, while the ball's own BallIsSelected flag may be cleared from outside to force a
 * put-down.
 */
#include "table/BallInHand.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "foundation/uikit/Menu.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/MatchStateHolder.h"
#include "table/VectorOperator.h"

#include <string>

using engine::Vec3;

// An assigned camera that has since been destroyed gives way to the main one. That may be missing
// too, so OnMoveBall checks the result for null.
engine::Camera* BallInHand::Camera() const {
    return engine::IsAlive(currentCamera) ? currentCamera : engine::Camera::main();
}

void BallInHand::MoveWhiteBall(const Vec3& ballPosition) {
    CueController* c = cue.Get();
    if (!c || !c->whiteBall) return;
    BallController& ball = *c->whiteBall;
    c->OnHideLineAndSphere();
    if (auto* controller = MenuControllerGenerator::controller()) controller->SetCanControlCue(false);
    // All three start at the pick-up spot: ballSelectPosition stays there as the place a refused
    // put-down returns to, ballCurrentPosition follows the pointer, and ballMovePosition is the
    // target the watching side eases to.
    ballMovePosition = ballSelectPosition = ballCurrentPosition = ballPosition;
    ball.BallIsSelected = true;
    c->HideCue();
    // With its own collider off, the ball cannot be found by the overlap cast in OnUnselectBall,
    // so that cast has to run before the collider comes back.
    if (ball.sphereCollider) ball.sphereCollider->SetEnabled(false);
    if (engine::Rigidbody* body = ball.rigidbody()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    if (CueFSMController* fsm = c->fsm.Get()) fsm->setMoveBall();
    m_holding = true;
}

void BallInHand::Update() {
    CueController* c = cue.Get();
    if (!c || !m_holding) return;
    // The end of a shot lets go of a held cue ball by clearing its flag: put it down properly.
    if (!c->whiteBall || !c->whiteBall->BallIsSelected) {
        OnUnselectBall();
        return;
    }
    const CueFSMController* fsm = c->fsm.Get();
    if (fsm && fsm->moveBall()) MoveBall();
}

void BallInHand::MoveBall() {
    CueController* c = cue.Get();
    if (!c || !c->whiteBall) return;
    // A cue ball that was out counts as in play again once it is carried.
    // WaitAndShowLineSphereAndCue waits for the controller's flag to clear before it shows the
    // guide.
    if (c->ballIsOut) {
        c->ballIsOut = false;
        c->whiteBall->BallIsOut = false;
    }
    const Rackline::CustomMenu::Menu* m = menu.Get();
    BallController& ball = *c->whiteBall;
    if (ball.BallIsSelected) {
        if (c->PlayersTurn()) {
            if (m && m->MouseIsMove()) OnMoveBall();
        } else if (MatchStateHolder::serverController()) {
            // Closes a share of the remaining gap each frame: at a frame time of 0.02 s, t is 0.2,
            // so a gap of 1 shrinks to 0.8 and then to 0.64.
            const float t = engine::Time::Get().deltaTime * 10.0f;
            ball.transform().SetPosition(engine::VectorMath::Lerp(ball.transform().position(), ballMovePosition, t));
        }
    }
    if (!ball.BallIsSelected || !m || !m->GetButtonUp()) return;
    // The put-down comes first because it may send the ball back to its pick-up spot; the position
    // relayed below is then the one it ended at.
    OnUnselectBall();
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (!holder || !c->PlayersTurn()) return;
    const engine::Rigidbody* body = ball.rigidbody();
    holder->ForceSetPosition(holder->otherNetworkPlayer, ball.id,
                             body ? body->position() : ball.transform().position());
    holder->OnUnselectBall(holder->otherNetworkPlayer);
}

void BallInHand::OnMoveBall() {
    CueController* c = cue.Get();
    engine::Camera* camera = Camera();
    const Rackline::CustomMenu::Menu* m = menu.Get();
    if (!c || !c->whiteBall || !camera || !m) return;
    const engine::Transform* box = c->isFirstTime ? c->StartCube : c->MoveCube;
    const engine::Ray ray = camera->ScreenPointToRay(m->GetScreenPoint());
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(ray.origin, 6.0f * c->ballRadius, ray.direction, hit, 1000.0f,
                                     c->CanvasMask | c->BallMask))
        return;
    // When the cast meets a rigid body first, such as another ball, the carried ball keeps its
    // last position.
    if (hit.rigidbody) return;
    if (box) VectorOperator::MoveBallInQuad(*box, c->ballRadius, hit.point, ballCurrentPosition);
    const Vec3 held = ballCurrentPosition + Vec3(0.0f, 2.5f * c->ballRadius, 0.0f);
    c->whiteBall->transform().SetPosition(held);
    if (engine::Rigidbody* body = c->whiteBall->rigidbody()) body->SetPosition(held);
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (!holder || !c->PlayersTurn()) return;
    sendTime += engine::Time::Get().deltaTime;
    // Limits the traffic to the peer: with calls 0.03 s apart the sum passes 0.1 on the fourth, at
    // 0.12, which sends and starts again from zero.
    if (sendTime <= 0.1f) return;
    sendTime = 0.0f;
    holder->SetOnMoveBall(holder->otherNetworkPlayer, c->whiteBall->transform().position());
}

void BallInHand::OnUnselectBall() {
    CueController* c = cue.Get();
    m_holding = false;
    if (!c || !c->whiteBall) return;
    engine::Log::Info("[CueController] Unselect ball");
    if (auto* controller = MenuControllerGenerator::controller()) controller->SetCanControlCue(true);
    BallController& ball = *c->whiteBall;
    const float r = c->ballRadius;
    const Vec3 from = ball.transform().position() + Vec3(0.0f, 2.0f * r, 0.0f);
    engine::RaycastHit hit;
    // Drops a sphere slightly larger than the ball from two radii above it. The spot is accepted
    // only if the first thing met is not on a ball layer; meeting nothing at all also refuses it.
    const bool any = engine::Physics::SphereCast(from, 1.05f * r, Vec3(0.0f, -1.0f, 0.0f), hit, 1000.0f,
                                                 c->GroundMask | c->BallMask);
    hitCanvas = any && hit.collider && !(c->BallMask & (1u << hit.collider->gameObject().layer()));
    ball.BallIsSelected = false;
    if (CueFSMController* fsm = c->fsm.Get()) fsm->setMoveInTable();
    engine::Log::Info(std::string("[CueController] Hit canvas ? ") + (hitCanvas ? "True" : "False"));
    if (hitCanvas) {
        c->transform().SetPosition(ball.transform().position());
    } else {
        ball.ResetPosition(ballSelectPosition, true);
    }
    if (ball.sphereCollider) ball.sphereCollider->SetEnabled(true);
    if (engine::Rigidbody* body = ball.rigidbody()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    ball.gameObject().SetActive(false);
    ball.gameObject().SetActive(true);
    if (c->Online() && c->PlayersTurn()) StartRoutine(WaitAndSetPostition());
    // A guide routine still waiting from an earlier put-down is stopped, so two never run side by
    // side.
    if (m_showGuide.IsRunning()) StopRoutine(m_showGuide);
    m_showGuide = StartRoutine(WaitAndShowLineSphereAndCue());
}

engine::Routine BallInHand::WaitAndSetPostition() {
    co_await engine::NextFrame{};
    CueController* c = cue.Get();
    MatchStateHolder* holder = MatchStateHolder::serverController();
    if (!c || !c->whiteBall || !holder) co_return;
    const engine::Rigidbody* body = c->whiteBall->rigidbody();
    holder->ForceSetPosition(holder->otherNetworkPlayer, c->whiteBall->id,
                             body ? body->position() : c->whiteBall->transform().position());
}

engine::Routine BallInHand::WaitAndShowLineSphereAndCue() {
    co_await engine::EndOfFrame{};
    // The cue reference is read again after each wait, because the controller may be gone by the
    // next frame.
    for (CueController* c = cue.Get(); c && c->ballIsOut; c = cue.Get())
        co_await engine::NextFrame{};
    CueController* c = cue.Get();
    if (!c || !c->allIsSleeping) co_return;
    if (c->cueRotation) c->cueRotation->gameObject().SetActive(true);
    c->ShowLineAndSphere(true);
}
