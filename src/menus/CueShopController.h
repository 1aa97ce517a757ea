#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class PlaySounds;
namespace engine::ui {
class Button;
class LayoutGroup;
class ScrollRect;
} // namespace engine::ui

namespace Korvane::UI::Inventory {

class CueInventoryCard;

// The older cue shop: four tabs (standard, premium, country, owned) over one scrolling table of
// the cards placed in the scene; a tab can scroll the table to a card.
class CueShopController final : public engine::Behaviour {
public:
    static constexpr float CARD_PITCH = 284.2f;
    static constexpr float MATCH_BASE_Y = -1793.0f;
    static constexpr float MENU_BASE_Y = 337.0f;
    static constexpr float SPRING_STRENGTH = 8.0f;
    enum Tab { Standard = 0, Premium = 1, Country = 2, Owned = 3 };

    engine::Ref<engine::ui::LayoutGroup> m_table;
    engine::Ref<engine::ui::ScrollRect> m_scrollView;
    std::vector<engine::Ref<engine::ui::Button>> m_tabButtons;
    std::vector<engine::Ref<CueInventoryCard>> m_cards;
    std::string m_cueCardPrefab;
    int32_t m_cueIndexToShow = 0;
    engine::Ref<PlaySounds> m_sounds;

    engine::ui::ScrollRect* scrollView() const { return m_scrollView.Get(); }

    void ShowStandardTab(int onCueIndex) { ShowTab(Standard, onCueIndex); }
    void ShowPremiumTab(int onCueIndex) { ShowTab(Premium, onCueIndex); }
    void ShowCountryTab(int onCueIndex) { ShowTab(Country, onCueIndex); }
    void ShowOwnedTab(int onCueIndex);
    void SetActiveOwned();
    void SetActiveAll();
    void EnableButtons(int butIndex);
    // Lays the table out now; its re-layout handler runs once.
    void Reposition();
    void SetupShop() {}

    // Where the table springs for a card position; the match's layout sits elsewhere than the menu's.
    static float SpringY(int cueIndex, bool inMatch);
    // An in-match GUI is up.
    static bool InMatch();

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTab(int tab, int onCueIndex);
    void OnReposition();

    bool m_repositioned = false;
};

} // namespace Korvane::UI::Inventory
