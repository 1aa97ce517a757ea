#pragma once

#include "engine/core/Behaviour.h"

enum class TargetEnabledHandle { Disable = 0, Destroy = 1 };

// Removes its object on the platforms whose flag is not set (and from release builds when
// `m_Debug` is set while the debug log is off).
class TargetEnabled : public engine::Behaviour {
public:
    TargetEnabledHandle m_handle = TargetEnabledHandle::Disable;
    bool m_iOS = false;
    bool m_Android = false;
    bool m_Standalone = false;
    bool m_Web = false;
    bool m_Debug = false;

    void Awake() override;

private:
    void Act();
};
