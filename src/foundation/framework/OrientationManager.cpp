/*
 * Runs a polling routine while its object is enabled and fires onOrientationChange for the
 * orientations it watches. SetEnabled creates the singleton's object on first use and afterwards
 * only switches it on or off. OnEnable and OnDisable start and stop the routine, which compares
 * each reading with m_lastOrientation. Awake sets the portrait and landscape flags, so Setup has
 * to come after it to have a lasting effect.
 */
#include "foundation/framework/OrientationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

namespace {
const char* Name(engine::DeviceOrientation o) {
    switch (o) {
    case engine::DeviceOrientation::Portrait:
        return "Portrait";
    case engine::DeviceOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case engine::DeviceOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case engine::DeviceOrientation::LandscapeRight:
        return "LandscapeRight";
    case engine::DeviceOrientation::FaceUp:
        return "FaceUp";
    case engine::DeviceOrientation::FaceDown:
        return "FaceDown";
    default:
        return "Unknown";
    }
}
} // namespace

// Tests for an instance first, so asking never creates the manager.
bool OrientationManager::enabled() {
    if (!hasInstance()) return false;
    OrientationManager* m = instance();
    return m && m->gameObject().activeSelf();
}

void OrientationManager::SetEnabled(bool value) {
    if (value) {
        if (hasInstance()) {
            instance()->gameObject().SetActive(true);
            return;
        }
        engine::GameObject::Create("_OrientationManager")->AddComponent<OrientationManager>();
        return;
    }
    // Switching off a manager that was never created does nothing; the object is kept, so its
    // settings survive until it is switched on again.
    if (hasInstance()) instance()->gameObject().SetActive(false);
}

// The desktop window is a landscape screen that never turns.
void OrientationManager::Awake() {
    InitSinglenton(true);
    m_detectLandscape = true;
    m_detectPortrait = false;
}

void OrientationManager::Setup(bool detectPortrait, bool detectLandscape, bool detectFace) {
    m_detectPortrait = detectPortrait;
    m_detectLandscape = detectLandscape;
    m_detectFace = detectFace;
}

void OrientationManager::OnEnable() {
    m_routine = StartRoutine(CheckOrientationRoutine());
}

void OrientationManager::OnDisable() {
    // Without this, enabling again could leave two polling routines reporting side by side.
    if (m_routine.IsRunning()) StopRoutine(m_routine);
}

// Both directions of an axis share one flag; Unknown is never watched.
bool OrientationManager::Watched(engine::DeviceOrientation o) const {
    using O = engine::DeviceOrientation;
    switch (o) {
    case O::Portrait:
    case O::PortraitUpsideDown:
        return m_detectPortrait;
    case O::LandscapeLeft:
    case O::LandscapeRight:
        return m_detectLandscape;
    case O::FaceUp:
    case O::FaceDown:
        return m_detectFace;
    default:
        return false;
    }
}

engine::Routine OrientationManager::CheckOrientationRoutine() {
    // Leaves the rest of the frame for the creator to call Setup and subscribe before the first
    // report.
    co_await engine::EndOfFrame{};
    const engine::DeviceOrientation screen = engine::DeviceOrientation::LandscapeLeft;
    // Each enabling reports the starting orientation again, whatever was seen before, if landscape
    // is watched.
    if (Watched(screen)) {
        OnOrientationChange(screen);
        m_lastOrientation = screen;
    }
    for (;;) {
        // The interval is read anew each round, so a changed m_frequency applies from the next
        // wait.
        co_await engine::WaitSeconds{m_frequency};
        const engine::DeviceOrientation a = engine::Input::Get().deviceOrientation();
        // An unwatched reading does not touch m_lastOrientation: with only landscape watched,
        // LandscapeLeft, Portrait, LandscapeLeft brings no second report.
        if (a != m_lastOrientation && a != engine::DeviceOrientation::Unknown && Watched(a)) {
            m_lastOrientation = a;
            OnOrientationChange(a);
        }
    }
}

void OrientationManager::OnOrientationChange(engine::DeviceOrientation orientation) {
    // Only the log line depends on debug mode; the event fires either way.
    if (DebugU::enabled())
        engine::Log::Info("[OrientationManager] Orientation changed to " + std::string(Name(orientation)) + ";");
    onOrientationChange.Fire(orientation);
}

} // namespace Plimber
