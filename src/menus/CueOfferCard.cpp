/*
 * Hides a sliding offer when the menu changes to a state other than Career, Classic or
 * Multiplayer. The listener lives from OnEnable to OnDisable, and hiding plays the tween
 * backwards.
 */
#include "menus/CueOfferCard.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/TweenPositionU.h"
#include "menus/MainMenuGUI2.h"

namespace Korvane::UI::Inventory {

void CueOfferCard::Awake() {
    // References already set are kept; the object's own components fill the gaps.
    if (!m_sound) m_sound = GetComponent<engine::AudioSource>();
    if (!m_tween) m_tween = GetComponent<Plimber::TweenPositionU>();
    if (m_tween) m_tween->duration = TWEEN_SECONDS;
}

void CueOfferCard::OnEnable() {
    if (MainMenuGUI2::hasInstance())
        MainMenuGUI2::instance()->onChangeStateCall.Add(
            [this](MenuStates state) {
                if (state != MenuStates::Career && state != MenuStates::Classic && state != MenuStates::Multiplayer)
                    HideOffer();
            },
            this);
    // The label at index 3 exists only in a list of four or more, so a shorter one is left without
    // this text.
    if (m_labels.size() > WATCH_LABEL && m_labels[WATCH_LABEL])
        m_labels[WATCH_LABEL]->text = engine::ui::Localization::Current().Get("GENERIC_WATCHVIDEO");
}

void CueOfferCard::OnDisable() {
    if (MainMenuGUI2::hasInstance()) MainMenuGUI2::instance()->onChangeStateCall.RemoveOwner(this);
}

void CueOfferCard::HideOffer() {
    if (m_tween) m_tween->PlayReverse();
}

void CueOfferCard::ButtonAction() {
    if (m_sound) m_sound->Play();
}

} // namespace Korvane::UI::Inventory
