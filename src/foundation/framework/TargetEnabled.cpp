#include "foundation/framework/TargetEnabled.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "foundation/framework/DebugU.h"

void TargetEnabled::Act() {
    if (m_handle == TargetEnabledHandle::Destroy)
        engine::Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}

// The desktop program is a standalone player; the editor runs no platform action.
void TargetEnabled::Awake() {
    const bool editor = engine::ApplicationInfo::Get().isEditor;
    if (!editor && !m_Standalone) {
        Act();
        return;
    }
    if (m_Debug && !Plimber::DebugU::enabled()) Act();
}
