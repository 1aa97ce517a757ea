/*
 * Hides its own renderer, then from Start to OnDestroy runs a repeating check that moves balls
 * still in play and inside the box out along its forward axis, changing their positions and
 * leaving their velocities alone.
 */
#include "table/BallCheckers.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "table/VectorOperator.h"

void BallCheckers::Awake() {
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
}

void BallCheckers::Start() {
    InvokeRepeating(
        "CheckBalls", [this] { CheckBalls(); }, 0.0f, CHECK_INTERVAL);
}

void BallCheckers::OnDestroy() {
    CancelInvoke("CheckBalls");
}

void BallCheckers::CheckBalls() {
    if (!cueController) return;
    const float r = cueController->ballRadius();
    const engine::Transform& box = transform();
    const float depth = box.lossyScale().z;
    const int count = cueController->ballsInPlayCount();
    for (int i = 0; i < count; ++i) {
        engine::Rigidbody* body = cueController->BallInPlayBody(i);
        if (!body || cueController->BallInPlayIsOut(i)) continue;
        const engine::Vec3 centre = body->position();
        if (!VectorOperator::sphereInCube(centre, -r, box)) continue;
        const float z = VectorOperator::getLocalPosition(box, centre).z;
        // With radius 0.35, depth 1 and z 0.1 the push is (0.35 - 0.1 + 0.5) * 1.01 = 0.7575.
        body->SetPosition(centre + box.forward() * ((r - z + depth / 2.0f) * PUSH_MARGIN));
    }
}
