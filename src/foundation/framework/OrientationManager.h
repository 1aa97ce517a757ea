#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/input/Touch.h"
#include "foundation/framework/Singleton.h"

namespace Plimber {

// Polls the device orientation and reports each change of a class it watches (portrait,
// landscape, face up or down). Lives across scene loads.
class OrientationManager : public Singleton<OrientationManager> {
public:
    float m_frequency = 0.42f;
    bool m_detectPortrait = false;
    bool m_detectLandscape = true;
    bool m_detectFace = false;
    engine::DeviceOrientation m_lastOrientation = engine::DeviceOrientation::Unknown;
    engine::Event<engine::DeviceOrientation> onOrientationChange;

    static bool enabled();
    static void SetEnabled(bool value);
    void Setup(bool detectPortrait, bool detectLandscape, bool detectFace);
    void OnOrientationChange(engine::DeviceOrientation orientation);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckOrientationRoutine();
    bool Watched(engine::DeviceOrientation o) const;
    engine::RoutineHandle m_routine;
};

} // namespace Plimber
