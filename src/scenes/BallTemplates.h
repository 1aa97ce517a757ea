#pragma once

#include "scenes/TableConfig.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace scenes {

// The physical balls "Ball (0)" (the cue ball, on "MainBall") to "Ball (15)" (on "Ball"): a unit
// sphere collider under a uniform scale of one diameter, so the world radius is the ball radius.
class BallTemplates {
public:
    static constexpr int COUNT = 16;

    // One ball, as its template makes it; controllers are added by whoever wraps this.
    static engine::GameObject* Build(int id, engine::Transform* parent, const TableConfig& config);
    // Registers the sixteen templates with the running engine (a later registration replaces them).
    static void Register(const TableConfig& config);
    static void Register() { Register(TableConfig::Shipped()); }
    // The cue ball on its spot and a closed triangle of fifteen behind the foot spot, from the templates.
    static void Rack(const engine::Transform& firstBallPoint, const engine::Transform& mainBallPoint,
                     engine::Transform* parent, float ballRadius);
};

} // namespace scenes
