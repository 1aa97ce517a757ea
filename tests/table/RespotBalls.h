#pragma once

#include "engine/math/Vector.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/HoleController.h"

#include <vector>

namespace tabletest {

// Brings balls 0..spots.size()-1 back onto the table at the given spots, with every gutter
// emptied, so one table serves many racks.
inline void RespotBalls(CueController& cue, const std::vector<engine::Vec3>& spots) {
    for (size_t id = 0; id < spots.size(); ++id) {
        BallController& b = *cue.startBallControllers[id];
        b.BallIsOut = false;
        b.Step = 0.0f;
        b.HoleSpline = nullptr;
        b.holeController.Reset();
        b.SetEnabled(true);
        b.ResetPosition(spots[id], true);
    }
    cue.ballIsOut = false;
    for (HoleController* h : cue.holes)
        h->SplineLength = h->BaseSplineLength;
}

} // namespace tabletest
