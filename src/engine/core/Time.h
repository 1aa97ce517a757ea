#pragma once

namespace engine {

// Frame and physics timing of the running engine. Inside a physics step deltaTime reads the step.
struct Time {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // Physics steps run per frame at most; the backlog beyond is dropped, so a slow device
    // slows the game instead of spiralling.
    int maximumFixedStepsPerFrame = 5;
    // A frame longer than this (a stall, a debugger) counts as this long.
    float maximumDeltaTime = 0.25f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    long frameCount = 0;
    long fixedStepCount = 0;
    bool inFixedTimeStep = false;

    // The running engine's time.
    static Time& Get();
};

} // namespace engine
