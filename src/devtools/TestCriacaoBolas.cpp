/*
 * Builds a rack of still balls from one template. Build creates the balls in order and asks
 * Positions once for all their places, using the first ball's world scale. Ball 0 takes the main
 * point and its own layer; the others are offset from the first point by their deltas.
 */
#include "devtools/TestCriacaoBolas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"

#include <cmath>

std::vector<engine::Vec3> TestCriacaoBolas::Positions(int count, float distance, float scaleX,
                                                      const std::vector<engine::Vec2>& deltas, const engine::Vec3& main,
                                                      const engine::Vec3& first) {
    std::vector<engine::Vec3> out;
    const float d = distance + 0.5f * scaleX;
    // Row spacing is the height of a right triangle with hypotenuse 2d + 0.1 and short side d +
    // 0.1. For d = 0.5 that is sqrt(1.21 - 0.36), about 0.92, so delta (1, 1) lands 0.92 along x
    // and 0.6 along z, 1.1 from the first point.
    const float row = std::sqrt((2 * d + 0.1f) * (2 * d + 0.1f) - (d + 0.1f) * (d + 0.1f));
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            out.push_back(main);
            continue;
        }
        // A ball without its offset stands at the first point.
        const engine::Vec2 delta = static_cast<size_t>(i) < deltas.size() ? deltas[i] : engine::Vec2(0.0f);
        out.push_back(first + engine::Vec3(delta.x * row, 0.0f, d * delta.y + 0.1f));
    }
    return out;
}

void TestCriacaoBolas::Build() {
    startBalls.clear();
    startBallControllers.clear();
    ballController = nullptr;
    if (ballsCount <= 0) return;
    auto& templates = engine::Templates::Get();
    const int mainLayer = engine::Layers::Get().NameToLayer("MainBall");
    const int ballLayer = engine::Layers::Get().NameToLayer("Ball");
    std::vector<engine::Vec3> at;
    for (int i = 0; i < ballsCount; ++i) {
        engine::GameObject* ball = templates.Instantiate(ballControllerPrefab, ballsParent);
        if (!ball) {
            engine::Log::Error("[TestCriacaoBolas] no template '" + ballControllerPrefab + "'; no rack");
            return;
        }
        auto* controller = ball->GetComponent<BallController>();
        // The world scale includes the parent's, so it can be read only once a ball has been
        // created under ballsParent.
        if (at.empty())
            at = Positions(ballsCount, ballsDistance, ball->transform().lossyScale().x, deltaPositions, mainBallPoint,
                           firstBallPoint);
        ball->transform().SetPositionAndRotation(at[static_cast<size_t>(i)],
                                                 engine::Rotation::Euler(90.0f, 0.0f, 0.0f));
        const int layer = i == 0 ? mainLayer : ballLayer;
        // A negative layer number is not applied, and the ball keeps the layer it was created
        // with.
        if (layer >= 0) ball->SetLayer(layer);
        if (controller && controller->ballProjection)
            controller->ballProjection->SetLocalScale(2.1f * ball->transform().localScale());
        // Kinematic bodies ignore forces and collisions, so the rack stays where it was laid.
        if (auto* body = ball->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        if (i == 0) ballController = controller;
        startBalls.push_back(ball);
        // Balls without a controller are left out, so an index here need not match the same index
        // in startBalls.
        if (controller) startBallControllers.push_back(controller);
    }
}
