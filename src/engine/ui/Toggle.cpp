/*
 * Holds the on/off state, shows the check mark to match and keeps the group informed. Clicks and
 * code both end in SetIsOn, which updates the state, then the group, then the graphic, and raises
 * the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value, bool notify) {
    if (m_isOn == value) {
        ShowGraphic();
        return;
    }
    m_isOn = value;
    // The others' events fire before this toggle's own, and do so even with notify false.
    if (m_isOn && m_group) m_group->NotifyToggleOn(this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_group == group) return;
    if (m_group) m_group->Unregister(this);
    m_group = group;
    if (m_group) {
        m_group->Register(this);
        if (m_isOn) m_group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // In a group that must keep one on, tapping the one that is on changes nothing.
    if (m_isOn && m_group && !m_group->allowSwitchOff) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    // The group holds a plain pointer, which must be dropped before this toggle goes away.
    if (m_group) m_group->Unregister(this);
    m_group = nullptr;
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(m_isOn);
}

} // namespace engine::ui
