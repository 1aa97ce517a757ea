/*
 * Polls the toggle group once per frame and turns differences from the remembered state into
 * events, so a steady group stays silent.
 */
#include "foundation/uikit/ToggleGroupEvents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void ToggleGroupEvents::Awake() {
    m_group = GetComponent<engine::ui::ToggleGroup>();
}

void ToggleGroupEvents::AnyOn() {
    m_anyLock = true;
    isAnyOn.Invoke(true);
}

void ToggleGroupEvents::AllOff() {
    m_anyLock = false;
    isAnyOn.Invoke(false);
}

void ToggleGroupEvents::ToggleChanged(engine::ui::Toggle* toggle) {
    if (toggle == m_last) return;
    m_last = toggle;
    onToggleChange.Invoke(toggle);
}

void ToggleGroupEvents::LateUpdate() {
    if (!m_group || !m_group->IsAlive()) return;
    engine::ui::Toggle* first = m_group->FirstActiveToggle();
    // m_anyLock is the last reported answer. When the last toggle goes off, false is sent first,
    // then a change to null.
    if (first && !m_anyLock)
        AnyOn();
    else if (!first && m_anyLock)
        AllOff();
    ToggleChanged(first);
}
