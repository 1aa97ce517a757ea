#pragma once

#include "data/Booster.h"

#include <string>

// A booster that changes the shot: the stroke's impulse, the spin given to the cue ball, and the
// lengths of the aim guide's lines after contact. One is equipped at a time.
class Chalk : public Booster {
public:
    float previewWhiteBallDistance = 1.0f;
    float previewOtherBallDistance = 1.0f;
    float impulse = 1.0f;
    float ballDistance = 1.0f;
    std::string previewImage;

    // The neutral chalk: every multiplier 1 (the stroke uses it when none is equipped).
    Chalk() : Booster("Default", Costs(), -1, {}, {}) {}
    Chalk(std::string name, Costs cost, int32_t maxLimit, std::string icon, std::string iconWithBackground,
          float previewWhiteBallDistance, float previewOtherBallDistance, float impulse, float ballDistance)
        : Booster(std::move(name), std::move(cost), maxLimit, std::move(icon), std::move(iconWithBackground)),
          previewWhiteBallDistance(previewWhiteBallDistance), previewOtherBallDistance(previewOtherBallDistance),
          impulse(impulse), ballDistance(ballDistance) {}

    float PreviewWhiteBallDistance() const { return previewWhiteBallDistance; }
    float PreviewOtherBallDistance() const { return previewOtherBallDistance; }
    float Impulse() const { return impulse; }
    float BallDistance() const { return ballDistance; }
    const std::string& PreviewImage() const { return previewImage; }

    // Equips this chalk when owned, else the catalogue's first (default) chalk; saves the profile.
    void Equip() override;
};
