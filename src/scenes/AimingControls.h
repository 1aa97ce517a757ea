#pragma once

class CueController;

namespace engine {
class Camera;
}

namespace scenes {

// What a player plays the practice table with: the cue model and the drawn guide, the touch
// input on the table, the camera rig, and the screen controls of a landscape phone (the power
// slider on the right, the spin selector above it, the camera pad at the bottom left).
class AimingControls {
public:
    static void Build(CueController& cue, engine::Camera& camera);
};

} // namespace scenes
