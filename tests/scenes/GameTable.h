#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <algorithm>
#include <vector>

namespace gametest {

using engine::Vec3;

// The practice table of the "Game" scene, driven through the cue's own operations.
class GameTable {
public:
    GameTable() {
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3, 0.02);
        cue = h.engine().FindObjectOfType<CueController>();
        if (cue) cue->OnEndShot.Add([this](const CueController::HitBallEvent&) { ++endShots; });
    }
    BallController& ball(int id) { return *cue->startBallControllers.at(static_cast<size_t>(id)); }
    void KeepOnly(int keep) { KeepOnly(std::vector<int>{keep}); }
    // Only the cue ball and the listed balls stay on the table.
    void KeepOnly(const std::vector<int>& keep) {
        for (int n = 1; n < 16; ++n) {
            if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
            ball(n).gameObject().SetActive(false);
            std::erase(cue->BallsInPlay, &ball(n));
        }
    }
    // The real cue operations: turn, spin, pull back, release.
    void Shoot(const Vec3& aim, float power, engine::Vec2 spin = engine::Vec2(0.0f)) {
        h.StepFrames(2, 0.02);
        cue->LookAt(aim);
        cue->SetSpinPoint(spin);
        h.StepFrames(2, 0.02);
        cue->ReleaseStroke(power);
    }
    bool RunToEndOfShot(double seconds) {
        const int before = endShots;
        return h.RunUntil([&] { return endShots > before && !cue->EndOfShotRunning(); }, seconds, 0.02);
    }

    testsupport::Harness h;
    CueController* cue = nullptr;
    int endShots = 0;
};

} // namespace gametest
