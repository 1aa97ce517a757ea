#pragma once

namespace engine {

// A platform service that the frame loop drives: input, physics, drawing, audio.
// Hooks run in registration order within each phase.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    // The physics step itself, after every FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // Reports of the step just taken (triggers, then contacts).
    virtual void DispatchFixedStepEvents() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

} // namespace engine
