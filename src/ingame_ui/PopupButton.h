#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame_ui/PopupButtonData.h"

namespace engine {
class GameObject;
}

namespace Korvane::UI::Popup {

// A popup button bound to the record it was last set up with.
class PopupButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> buttonText;
    // Shown only at one tutorial step, when set.
    engine::Ref<engine::GameObject> enableByTutorialStep;
    int tutorialStepRequired = 0;

    engine::ui::Button* Button() const { return m_button.Get(); }
    const ButtonDataPtr& Data() const { return m_data; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // No record hides the button; an empty caption hides only the caption.
    virtual void Setup(ButtonDataPtr data);
    void Show(bool state);
    virtual void OnClick();

private:
    engine::Ref<engine::ui::Button> m_button;
    ButtonDataPtr m_data;
    bool m_bound = false;
};

} // namespace Korvane::UI::Popup
