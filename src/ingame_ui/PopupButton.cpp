/*
 * Ties an engine button to a replaceable record: Awake finds the button, Start subscribes to its
 * clicks, Setup swaps the record, and a click runs whatever callback the record holds at that
 * moment.
 */
#include "ingame_ui/PopupButton.h"

#include "data/Profile.h"
#include "engine/core/GameObject.h"

namespace Korvane::UI::Popup {

void PopupButton::Awake() {
    m_button = GetComponent<engine::ui::Button>();
}

void PopupButton::Start() {
    // m_bound keeps a repeated Start from adding a second listener, which would run the callback
    // twice per click.
    if (m_button && !m_bound) {
        m_button->onClick.AddListener([this] { OnClick(); }, this);
        m_bound = true;
    }
    if (enableByTutorialStep) {
        Profile* profile = Profile::current();
        enableByTutorialStep->SetActive(profile && profile->tutorialStep() == tutorialStepRequired);
    }
}

void PopupButton::OnDestroy() {
    // The listener captures this, so it has to go before the object does.
    if (m_button) m_button->onClick.RemoveOwner(this);
    m_bound = false;
}

void PopupButton::Setup(ButtonDataPtr data) {
    m_data = std::move(data);
    gameObject().SetActive(m_data != nullptr);
    if (!m_data) return;
    if (buttonText) {
        buttonText->SetText(m_data->Text);
        buttonText->gameObject().SetActive(!m_data->Text.empty());
    }
    if (m_button) m_button->interactable = m_data->Interactable;
}

void PopupButton::Show(bool state) {
    gameObject().SetActive(state);
}

void PopupButton::OnClick() {
    if (m_data && m_data->Callback) {
        // The callback may set this button up again; keep the record alive while it runs.
        const ButtonDataPtr keep = m_data;
        keep->Callback();
    }
}

} // namespace Korvane::UI::Popup
