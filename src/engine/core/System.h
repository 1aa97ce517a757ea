#pragma once

namespace engine {

// Base of anything an engine owns as a service (see Engine::Service).
class EngineService {
public:
    virtual ~EngineService() = default;
};

// A platform service that the frame loop drives: input, physics, drawing, audio.
// Hooks run in registration order within each phase.
class System : public EngineService {
public:
    // Lower runs first within a phase (input 0, physics 100, audio 200, drawing 300).
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    // The physics step itself, after every FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // Reports of the step just taken (triggers, then contacts).
    virtual void DispatchFixedStepEvents() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

} // namespace engine
