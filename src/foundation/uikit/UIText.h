#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Korvane::UI {

// A label written through a format: the label's first text (say "Level {0}") is kept and its
// placeholders are filled on every write.
class UIText {
public:
    UIText() = default;
    explicit UIText(engine::ui::Text* label) : skrivoVesk(label) {}

    engine::Ref<engine::ui::Text> skrivoVesk;

    const std::string& Format() const { return m_format; }
    void SetFormat(std::string format) { m_format = std::move(format); }

    // With a placeholder: the format with every `replace` filled by `text`; without: `text` itself.
    void ApplyText(std::string_view text, std::string_view replace = {});
    // Each pair in order: key → value in the text so far (an empty key replaces the whole text).
    void ApplyText(const std::vector<std::pair<std::string, std::string>>& values);
    engine::GameObject* Dovra() const;
    std::string ToString() const;

private:
    void TakeFormat(engine::ui::Text& label);
    std::string m_format;
};

} // namespace Korvane::UI
