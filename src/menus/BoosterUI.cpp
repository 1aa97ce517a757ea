/*
 * Shows how many units of one named booster are owned by filling a text template, and refreshes it
 * after buying.
 */
#include "menus/BoosterUI.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/GameDataBase.h"
#include "engine/ui/Text.h"

namespace Korvane::UI::Inventory {

void BoosterUI::Awake() {
    // Kept because RefreshUI overwrites the text, placeholder included.
    m_template = count ? count->text : std::string(COUNT_TAG);
    if (!Consts::gameDB) return;
    for (const auto& b : Consts::gameDB->Boosters())
        if (b && b->Name() == boosterName) m_booster = b.get();
}

void BoosterUI::RefreshUI() {
    if (!count || !m_booster) return;
    std::string text = m_template;
    const std::string value = std::to_string(m_booster->Quantity());
    // The search resumes behind the inserted number, so every placeholder is replaced once.
    for (size_t at = text.find(COUNT_TAG); at != std::string::npos; at = text.find(COUNT_TAG, at + value.size()))
        text.replace(at, std::char_traits<char>::length(COUNT_TAG), value);
    count->text = text;
}

void BoosterUI::Buy(int quantity) {
    if (!m_booster) return;
    // A zero or negative quantity buys nothing.
    for (int i = 0; i < quantity; ++i)
        m_booster->Buy(PACK, std::string());
    RefreshUI();
}

} // namespace Korvane::UI::Inventory
