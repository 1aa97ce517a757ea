/*
 * Gives each test its own engine, data folder and preferences, and moves simulated time by hand.
 * The constructor saves the global application info and the destructor restores it, so harnesses
 * leave no trace for later tests. The other stepping methods all go through StepFrames.
 */
#include "support/Harness.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace testsupport {

Harness::Harness()
    : m_previousDataPath(engine::ApplicationInfo::Get().dataPath),
      m_previousHeadless(engine::ApplicationInfo::Get().headless), m_engine(m_clock) {
    // Settings and saves follow the data folder, so each harness starts from empty ones.
    engine::ApplicationInfo::Get().dataPath = m_dir.path();
    engine::ApplicationInfo::Get().headless = true;
    m_prefs.Open(m_dir.File("prefs.db"));
    engine::PreferenceStore::Bind(&m_prefs);
}

Harness::~Harness() {
    // Services go first, while the preferences are still bound and the data path still points to
    // this harness's folder.
    m_engine.DestroyAll();
    engine::PreferenceStore::Bind(nullptr);
    engine::ApplicationInfo::Get().dataPath = m_previousDataPath;
    engine::ApplicationInfo::Get().headless = m_previousHeadless;
}

void Harness::StepFixedSteps(int steps) {
    StepFrames(steps, m_engine.time().fixedDeltaTime);
}

void Harness::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the tick, so the tick sees the new time.
        m_clock.Advance(frameSeconds);
        m_engine.Tick();
    }
}

bool Harness::RunUntil(const std::function<bool()>& done, double maxSimSeconds, double frameSeconds) {
    double elapsed = 0.0;
    // The condition is tested before any frame runs, so one that already holds costs no time.
    while (!done()) {
        if (elapsed >= maxSimSeconds) {
            ADD_FAILURE() << "condition not reached within " << maxSimSeconds << " s of simulated time";
            return false;
        }
        StepFrames(1, frameSeconds);
        elapsed += frameSeconds;
    }
    return true;
}

void Harness::StepInRealTimeWhile(const std::function<bool()>& busy, double maxRealSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    StepFrames(1, 0.005);
    while (busy() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        StepFrames(1, 0.005);
    }
    // Two more frames let work that finished last be picked up by the engine.
    StepFrames(2, 0.005);
}

} // namespace testsupport
