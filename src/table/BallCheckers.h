#pragma once

#include "engine/core/Behaviour.h"
#include "table/BallsInPlaySource.h"

// A box volume that pushes touching balls out through its forward face. Its size is its world scale.
class BallCheckers : public engine::Behaviour {
public:
    static constexpr float CHECK_INTERVAL = 0.315f;
    static constexpr float PUSH_MARGIN = 1.01f;

    // The scene's cue controller; nothing is checked without one.
    BallsInPlaySource* cueController = nullptr;

    void CheckBalls();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
