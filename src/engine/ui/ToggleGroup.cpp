/*
 * Keeps a list of plain toggle pointers, filled by Toggle::SetGroup, and turns the others off when
 * one reports itself on. The calls run both ways: NotifyToggleOn uses SetIsOn, which calls back
 * only when turning on, so the exchange ends there.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase(m_toggles, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Goes by index because SetIsOn runs listeners, and iterators would break if one of them
    // changed the list.
    for (size_t i = 0; i < m_toggles.size(); ++i)
        if (m_toggles[i] != toggle && m_toggles[i]->isOn()) m_toggles[i]->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    for (Toggle* t : m_toggles)
        if (t->isOn()) out.push_back(t);
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : m_toggles)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (size_t i = 0; i < m_toggles.size(); ++i)
        m_toggles[i]->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
    // SetGroup calls back into Unregister, which removes the entry, so the list shrinks until it
    // is empty.
    while (!m_toggles.empty())
        m_toggles.back()->SetGroup(nullptr);
}

} // namespace engine::ui
