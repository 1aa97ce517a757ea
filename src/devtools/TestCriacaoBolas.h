#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

class BallController;

// A developer rack: lays `ballsCount` kinematic balls of one template out in rows, ball 0 apart as
// the cue ball. Built on its first frame.
class TestCriacaoBolas : public engine::Behaviour {
public:
    std::string ballControllerPrefab = "Ball (1)";
    float ballsDistance = 0.0f;
    int ballsCount = 0;
    std::vector<engine::Vec2> deltaPositions; // per ball: row, then place across the row
    engine::Transform* ballsParent = nullptr;
    engine::Vec3 mainBallPoint{0.0f};
    engine::Vec3 firstBallPoint{0.0f};

    std::vector<engine::GameObject*> startBalls;
    // Of the balls above, those whose template carries a ball controller.
    std::vector<BallController*> startBallControllers;
    BallController* ballController = nullptr;

    // Where each ball stands, for a template of world scale `scaleX`.
    static std::vector<engine::Vec3> Positions(int count, float distance, float scaleX,
                                               const std::vector<engine::Vec2>& deltas, const engine::Vec3& main,
                                               const engine::Vec3& first);

    void Start() override { Build(); }
    void Build();
};
