/*
 * Writes text to a label while keeping its first text as a reusable format. Both ApplyText
 * overloads call TakeFormat before they write, so the placeholders survive in m_format after the
 * label has been overwritten.
 */
#include "foundation/uikit/UIText.h"

#include "engine/core/GameObject.h"

namespace Korvane::UI {

namespace {
void ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
    // An empty pattern matches at any position, so the loop would not end.
    if (what.empty()) return;
    // The search resumes after the inserted text, so replacing "a" with "aa" ends too.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}
} // namespace

void UIText::TakeFormat(engine::ui::Text& label) {
    // An empty label leaves the format empty, and the next write tries again with whatever the
    // label shows by then.
    if (m_format.empty()) m_format = label.text;
}

void UIText::ApplyText(std::string_view text, std::string_view replace) {
    engine::ui::Text* label = skrivoVesk.Get();
    if (!label) return;
    TakeFormat(*label);
    if (replace.empty()) {
        label->SetText(text);
        return;
    }
    std::string out = m_format;
    ReplaceAll(out, replace, text);
    label->SetText(out);
}

void UIText::ApplyText(const std::vector<std::pair<std::string, std::string>>& values) {
    engine::ui::Text* label = skrivoVesk.Get();
    if (!label) return;
    TakeFormat(*label);
    if (values.empty()) return;
    std::string out = m_format;
    // Later keys also match text put in by earlier values: "{0} {1}" with {0} to "{1}" and then
    // {1} to "x" gives "x x".
    for (const auto& [key, value] : values) {
        if (key.empty())
            out = value;
        else
            ReplaceAll(out, key, value);
    }
    label->SetText(out);
}

engine::GameObject* UIText::Dovra() const {
    engine::ui::Text* label = skrivoVesk.Get();
    return label ? &label->gameObject() : nullptr;
}

std::string UIText::ToString() const {
    engine::ui::Text* label = skrivoVesk.Get();
    return label ? label->text : std::string();
}

} // namespace Korvane::UI
