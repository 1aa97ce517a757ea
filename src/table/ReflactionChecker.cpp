/*
 * Switches a ball's reflection off when its collider enters the trigger and on again when it
 * leaves.
 */
#include "table/ReflactionChecker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "table/BallsInPlaySource.h"

namespace {

// Balls that are out are filtered here, so leaving the trigger after that does not bring their
// reflection back.
BallReflection* ReflectionOf(engine::Collider& other) {
    auto* ball = other.gameObject().GetComponentInParent<BallReflection>();
    return ball && !ball->IsOut() && ball->HasReflection() ? ball : nullptr;
}

} // namespace

void ReflactionChecker::OnTriggerEnter(engine::Collider& other) {
    if (BallReflection* ball = ReflectionOf(other)) ball->SetReflectionVisible(false);
}

void ReflactionChecker::OnTriggerExit(engine::Collider& other) {
    if (BallReflection* ball = ReflectionOf(other)) ball->SetReflectionVisible(true);
}
