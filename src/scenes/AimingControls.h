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
    // `camera` is the perspective view the pad turns; `topCamera`, when given, the flat view
    // from above. The stored "Current Camera" choice picks between them.
    static void Build(CueController& cue, engine::Camera& camera, engine::Camera* topCamera = nullptr);
};

} // namespace scenes
