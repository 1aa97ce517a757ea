#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

#include <functional>

namespace testsupport {

// Boots the engine headless on a manual clock with a temporary data folder and its own
// preference store. Frames advance only when the test says so.
class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    Harness();
    ~Harness();

    engine::Engine& engine() { return m_engine; }
    engine::ManualClock& clock() { return m_clock; }
    engine::PreferenceStore& prefs() { return m_prefs; }
    const std::string& dataDir() const { return m_dir.path(); }

    void StepFrames(int frames, double frameSeconds = kFrame);
    // Frames of exactly one physics step each (at time scale 1).
    void StepFixedSteps(int steps);
    // Steps frames until `done` holds; fails the test (and returns false) once `maxSimSeconds`
    // of simulated time have passed instead of hanging.
    bool RunUntil(const std::function<bool()>& done, double maxSimSeconds, double frameSeconds = kFrame);
    // Short frames in step with real time while `busy` holds (a request on a worker or a socket),
    // for at most `maxRealSeconds`, then two more.
    void StepInRealTimeWhile(const std::function<bool()>& busy, double maxRealSeconds = 10.0);

private:
    std::string m_previousDataPath;
    bool m_previousHeadless = false;
    TempDir m_dir;
    engine::ManualClock m_clock;
    engine::Engine m_engine;
    engine::PreferenceStore m_prefs;
};

} // namespace testsupport
