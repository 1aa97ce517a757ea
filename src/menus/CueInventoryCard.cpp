/*
 * Joins a cue card's controls to the profile and to its click sound. Init supplies the cue, and
 * without one the slider and EquipCue change nothing in the profile. Start subscribes to the
 * slider and OnDestroy removes that handler.
 */
#include "menus/CueInventoryCard.h"

#include "data/CueData.h"
#include "data/Profile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace Korvane::UI::Inventory {

void CueInventoryCard::Start() {
    // A sound assigned beforehand wins over the object's own AudioSource.
    if (!m_sound) m_sound = GetComponent<engine::AudioSource>();
    if (m_slider) {
        m_slider->onValueChanged.Add([this](float value) { OnSliderChange(value); }, this);
        m_slider->SetEnabled(true);
    }
}

void CueInventoryCard::OnDestroy() {
    if (m_slider) m_slider->onValueChanged.RemoveOwner(this);
}

void CueInventoryCard::PlayClick() {
    if (m_sound) m_sound->Play();
}

void CueInventoryCard::OnSliderChange(float value) {
    // The switch is on at exactly 1; a value of 0.5 would record it as off.
    if (m_cueReference) Profile::instance().SetCueAutoRecharge(m_cueReference->Index, value == 1.0f);
    PlayClick();
}

void CueInventoryCard::ButtonAction() {
    PlayClick();
    if (m_buttonAction) m_buttonAction();
}

void CueInventoryCard::EquipCue() {
    if (!m_owned || !m_cueReference) return;
    // By the cue itself: the profile's index setter counts its list from 0, the cue's Index from 1.
    Profile::instance().equipedCue(*m_cueReference);
}

} // namespace Korvane::UI::Inventory
