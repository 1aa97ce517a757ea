#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

class BallController;
namespace engine {
class GameObject;
}

namespace Korvane::Rackline {

// The root of a ball formation: its balls, where each stood at the start, and the level's hints.
class BallManager : public engine::Behaviour {
public:
    bool goToNextLevel = true;
    BallController* firstToFocus = nullptr;
    bool autoAimOnFirst = false;
    float autoAimOnPrecision = 0.0f;
    int setTutorialStepIfGretter = -1;
    std::vector<BallController*> balls;
    std::vector<engine::Vec3> OriginalPositions;

    void Start() override;
    // Replaces every child by the objects of a formation string.
    void InsertBallsStr(std::string_view formation);
    // The start position of a ball of this formation; its present position for any other ball.
    engine::Vec3 GetOriginalPosition(const BallController& ball) const;
    engine::GameObject* AddBall(std::string_view ballTemplate, const engine::Vec3& worldPosition);
    void UpdateBalls();
    BallController* FirstOrRandomToFocus() const;
    BallController* RandomBall() const;
};

} // namespace Korvane::Rackline
