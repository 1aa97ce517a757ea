#pragma once

#include "engine/math/Vector.h"
#include "match/BoosterController.h"

#include <functional>
#include <map>

namespace engine {
class Random;
class Transform;
} // namespace engine

namespace Korvane::Core {

// The magic glove: flies out, takes one of the player's balls off the table, drops it into the row
// of potted balls as the player's pot and flies back; the player keeps the turn.
class MagicGloveControler : public BoosterController {
public:
    enum class Step { OnRest = 0, OnWaiting = 1, BallGrabbed = 2, BallDropped = 4 };
    // Timing of the leg that ends in a step.
    struct TimedEvent {
        float startDelay = 0.0f;
        float speed = 1.0f;
        float endDelay = 0.0f;
    };

    engine::Transform* gloveRoot = nullptr;
    engine::Transform* restPos = nullptr;
    engine::Transform* dropPos = nullptr;
    engine::Transform* waitingPos = nullptr;
    float minDistanceOfTarget = 0.1f;
    // The head of the row of potted balls.
    engine::Transform* dropRowHead = nullptr;
    std::map<Step, TimedEvent> events;
    bool autoGrab = true;
    engine::Random* random = nullptr;

    Step CurrentStep() const { return m_step; }

    void Start() override;
    void OnShot() override;
    void OnTurnChanged(bool myTurn) override;
    void OnTurnContinue(bool myTurn) override;
    void OnShotEnd(const CueController::HitBallEvent&) override {}
    void OnBallSelected(BallController* ball) override;
    void Use() override;
    void End() override;
    bool CanUse() const override;
    void OnShopBundle(const BundleShopData& data) override;
    UseState IsAvaliable() const override;

    void GoToWaiting();
    void GoToBall(BallController* ball);
    void GoToDrop(BallController* ball);
    void GoToRest(bool instant);

private:
    void Move(const engine::Vec3& to, Step step, std::function<void()> arrived, BallController* carried);
    engine::Routine IMoveBySpeed(engine::Vec3 from, engine::Vec3 to, TimedEvent timing, std::function<void()> arrived,
                                 engine::Ref<BallController> carried);
    engine::Routine IDropSlide(engine::Ref<BallController> ball, engine::Vec3 from, engine::Vec3 to);
    engine::Vec3 GlovePosition() const;
    BallController* PickTarget();

    Step m_step = Step::OnRest;
    engine::RoutineHandle m_leg;
};

} // namespace Korvane::Core
