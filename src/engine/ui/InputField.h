#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Image;
class Text;

// A one-line text field: a tap focuses it, typed text arrives through the engine's input,
// Backspace removes one character, Enter or a tap elsewhere ends the edit. `textComponent` shows
// the value (the field owns its text), `placeholder` shows while the value is empty, and a
// blinking caret stands after the last character while editing.
class InputField : public Selectable {
public:
    static constexpr float CARET_BLINK_SECONDS = 0.53f;
    static constexpr float CARET_WIDTH = 2.0f;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Characters (not bytes) the value may hold; 0 for no limit.
    int characterLimit = 0;
    PersistentEvent<const std::string&> onValueChanged;
    PersistentEvent<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Sets the value (cut to the limit) without ending an edit; onValueChanged only when it changed.
    void SetText(std::string_view value);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();
    const Image* caret() const { return m_caret.Get(); }

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | POINTER_CLICK; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData&) override;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Append(std::string_view typed);
    void Backspace();
    void Changed();
    void Refresh();
    void PlaceCaret();
    void EnsureCaret();

    std::string m_text;
    std::string m_shown; // the value plus any text still being composed
    Ref<Image> m_caret;
    bool m_focused = false;
    bool m_pressedHere = false;
    float m_blink = 0.0f;
};

} // namespace engine::ui
