#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class LineRenderer;
class Renderer;
} // namespace engine

class BallController;
class CueController;

// Draws the cue controller's prediction: the ghost ball where the cue ball first touches, the line
// to it, the cue ball's path after the contact and the struck ball's path (with a base line under
// it). Lines and ghost turn red when the target is not a legal first ball.
class AimGuide : public engine::Behaviour {
public:
    engine::Ref<CueController> cue;
    engine::LineRenderer* firstCollisionLine = nullptr;
    engine::LineRenderer* secondCollisionLine = nullptr;
    engine::LineRenderer* ballCollisionLine = nullptr;
    engine::LineRenderer* ballCollisionLineBase = nullptr;
    engine::Renderer* ghostRenderer = nullptr;
    engine::Renderer* ballCollisionImage = nullptr;
    engine::Vec3 lineOffset{0.0f};
    float ballCollisionLineBaseDistance = -0.1f;
    engine::Color invalidBallColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color BaseLineColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ghostColor{1.0f, 1.0f, 1.0f, 0.45f};

    // Whether the struck ball is a legal first ball for the side on turn.
    static bool IsValidTarget(const CueController& cue, const BallController* struck);
    // Where the ghost is drawn: where the ball enters a pocket's jaw when the aim runs into one.
    static engine::Vec3 GhostInPocket(const CueController& cue, const engine::Vec3& ghost);
    // Colours a line; an end colour of (0, 0, 0, 0) stands for the start colour.
    static void ApplyLineColor(engine::LineRenderer& line, const engine::Color& color, const engine::Color& endColor,
                               bool keepAlpha);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Draw(bool drawGuideLine, bool hit);
    void ApplyColors(const BallController* struck, bool valid);
    bool m_subscribed = false;
};
