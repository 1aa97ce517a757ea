/*
 * Edits a single line of UTF-8 text at its end while the field has focus. Update feeds typed text
 * and keys into Append and Backspace, and Changed announces the result; m_text is the value, while
 * m_shown adds the text still being composed and is what the label displays. LateUpdate refreshes
 * the label before placing the caret, which is measured from the label's layout.
 * ActivateInputField and DeactivateInputField begin and end an edit and switch text input with it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"

#include <imgui.h>

#include <algorithm>

namespace engine::ui {

namespace {
bool IsContinuation(char c) {
    // UTF-8 bytes after a character's first have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

size_t CountCharacters(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

// A one-line field takes no line breaks, tabs or other control characters.
bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20u || u == 0x7Fu;
}

Input* FindInput() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindService<Input>() : nullptr;
}
} // namespace

void InputField::SetText(std::string_view value) {
    if (value == m_text) return;
    m_text.clear();
    Append(value);
    Changed();
}

// Takes whole characters until the limit: with limit 3 and "ab" present, typing "éx" adds both
// bytes of é and stops before x. Control characters are skipped without using up the limit.
bool InputField::Append(std::string_view typed) {
    const size_t before = m_text.size();
    size_t count = CountCharacters(m_text);
    const auto limit = static_cast<size_t>(std::max(characterLimit, 0));
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        while (end < typed.size() && IsContinuation(typed[end]))
            ++end;
        if (limit > 0 && count >= limit) break;
        if (!IsControl(typed[i])) {
            m_text.append(typed.substr(i, end - i));
            ++count;
        }
        i = end;
    }
    return m_text.size() != before;
}

void InputField::Backspace() {
    if (m_text.empty()) return;
    size_t i = m_text.size() - 1;
    // Steps back to the character's first byte: "aé" is 3 bytes, so i goes from 2 to 1 and "a"
    // remains.
    while (i > 0 && IsContinuation(m_text[i]))
        --i;
    m_text.erase(i);
    Changed();
}

void InputField::Changed() {
    m_blink = 0.0f; // the caret shows at once after a change
    Refresh();
    onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_blink = 0.0f;
    if (Input* in = FindInput()) in->StartTextInput();
    EnsureCaret();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before Refresh so that the label drops unfinished composition, and before the event
    // so that a listener sees the field unfocused. The check above gives one onEndEdit per edit,
    // whichever path ends it.
    m_focused = false;
    if (Input* in = FindInput()) in->StopTextInput();
    if (m_caret) m_caret->gameObject().SetActive(false);
    Refresh();
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    m_pressedHere = true;
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::Start() {
    if (Text* t = textComponent.Get()) {
        // What the player types is shown as typed, tags included, on one line.
        t->richText = false;
        t->wrap = false;
    }
    Refresh();
}

void InputField::Update() {
    Selectable::Update();
    // Consumed in each Update, focused or not, so an old press can't excuse a later click
    // elsewhere.
    const bool pressedHere = m_pressedHere;
    m_pressedHere = false;
    if (!m_focused) return;
    Input* in = FindInput();
    if (!in) return;
    if (in->GetMouseButtonDown(0) && !pressedHere) {
        DeactivateInputField();
        return;
    }
    if (!in->inputString().empty() && Append(in->inputString())) Changed();
    // While text is being composed, Backspace belongs to the composition and must leave the value
    // alone.
    if (in->GetKeyDown(KeyCode::Backspace) && in->compositionString().empty()) Backspace();
    if (in->GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() {
    // Composed text changes without going through Changed, so the label is compared afresh each
    // frame.
    Refresh();
    if (!m_focused) return;
    m_blink += Time::Get().unscaledDeltaTime;
    PlaceCaret();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Refresh() {
    const Input* in = m_focused ? FindInput() : nullptr;
    const std::string_view composing = in ? std::string_view(in->compositionString()) : std::string_view();
    const std::string_view shown(m_shown);
    if (shown.size() != m_text.size() + composing.size() || shown.substr(0, m_text.size()) != m_text ||
        shown.substr(m_text.size()) != composing) {
        m_shown.assign(m_text);
        m_shown.append(composing);
    }
    if (Text* t = textComponent.Get()) t->SetText(m_shown);
    // The placeholder hides as soon as composing starts, even while the value is still empty.
    if (Graphic* p = placeholder.Get())
        if (p->enabled() != m_shown.empty()) p->SetEnabled(m_shown.empty());
}

void InputField::EnsureCaret() {
    if (m_caret || !textComponent) return;
    GameObject* go = GameObject::Create("Caret", &textComponent->transform());
    auto& rt = RectTransform::Of(*go);
    // Anchor and pivot at the bottom-left let PlaceCaret give the caret's lower-left corner
    // measured from the label's own.
    rt.anchorMin = rt.anchorMax = Vec2(0.0f);
    rt.pivot = Vec2(0.0f);
    auto* image = go->AddComponent<Image>();
    image->raycastTarget = false;
    image->color = textComponent->color;
    go->SetActive(false);
    m_caret = image;
}

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    Image* caret = m_caret.Get();
    if (!t || !caret) return;
    // Lit in even periods: 0.6 s falls in period 1 and is dark, 1.1 s in period 2 and is lit.
    const bool lit = static_cast<int>(m_blink / CARET_BLINK_SECONDS) % 2 == 0;
    if (caret->gameObject().activeSelf() != lit) caret->gameObject().SetActive(lit);
    if (!lit) return;

    const TextLayout& l = t->layout();
    const float size = t->appliedSize();
    const Rect& r = t->rectTransform().rect();
    // The layout leaves trailing blanks out of its width; the caret goes past them.
    const size_t lastInk = m_shown.find_last_not_of(' ');
    // Text of nothing but blanks has no last ink, so all of it counts.
    const size_t blanks = lastInk == std::string::npos ? m_shown.size() : m_shown.size() - lastInk - 1;
    float blankWidth = 0.0f;
    if (blanks > 0) {
        ImFont* font = Engine::Current().Service<UiResources>().Font(t->fontStyle, size);
        if (const ImFontGlyph* space = font ? font->FindGlyph(' ') : nullptr)
            blankWidth = space->AdvanceX * (size / font->FontSize) * static_cast<float>(blanks);
    }
    // Alignments are numbered row by row in threes: 5 is column 2, row 1, the right of the middle
    // row.
    const float column = static_cast<float>(static_cast<int>(t->alignment) % 3);
    const float row = static_cast<float>(static_cast<int>(t->alignment) / 3);
    const float width = l.size().x;
    const float height = std::max(l.size().y, size);
    // Centred text 80 wide in a label of 200 starts at 60, which puts the caret at 140; text wider
    // than the label starts at 0.
    const float x = (std::max(r.width, width) - width) * 0.5f * column + width + blankWidth;
    const float top = r.height - (r.height - height) * 0.5f * row;
    auto& rt = caret->rectTransform();
    rt.anchoredPosition = Vec2(x, top - height);
    rt.sizeDelta = Vec2(CARET_WIDTH, height);
    caret->color = t->color;
}

} // namespace engine::ui
