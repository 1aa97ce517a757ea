#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace Korvane::UI::Inventory {

// Replaces every localisation key written in braces in its label ("Press {OK}") by the key's text
// in the current language; unknown keys keep their braces.
class QuickLocalize final : public engine::Behaviour {
public:
    engine::ui::Text* skrivoVesk = nullptr;

    const std::string& OriginalString() const { return m_original; }
    void SetOriginalString(std::string s) { m_original = std::move(s); }
    void Apply();

    void Awake() override;
    void OnEnable() override { Apply(); }
    void Start() override;

private:
    std::string m_original;
};

} // namespace Korvane::UI::Inventory
