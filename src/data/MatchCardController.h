#pragma once

#include "data/MatchType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class MatchCardData;
namespace engine {
class GameObject;
namespace ui {
class Button;
class LayoutGroup;
class ScrollRect;
} // namespace ui
} // namespace engine

// The older menu's card carousel: one horizontal list of club cards per match type, previous and
// next buttons, snapping after a drag, and a first card picked from the player's progress and gold.
class MatchCardController final : public engine::Behaviour {
public:
    using MatchType = Korvane::Core::Data::MatchType;
    static constexpr float SPRING_STRENGTH = 21.0f;
    static constexpr size_t TYPES = 3; // Career, Classic, Multiplayer

    // Sets up one club card made from the template: the card, its level number (-1 off the career).
    using CardSetup = std::function<void(engine::GameObject& card, const MatchCardData& data, int levelNumber)>;

    engine::Ref<engine::ui::ScrollRect> m_scrollView;
    std::array<engine::Ref<engine::ui::LayoutGroup>, TYPES> m_grid;
    int m_cardWidth = 0;
    engine::Ref<engine::ui::Button> m_prevButton;
    engine::Ref<engine::ui::Button> m_nextButton;
    std::string m_cardPrefab;
    CardSetup cardSetup;

    MatchType activeTypeIndex() const { return m_active; }
    int index(MatchType type) const { return m_index[Slot(type)]; }
    int elementsCount(MatchType type) const { return m_elementsCount[Slot(type)]; }
    const std::vector<int>& bets(MatchType type) const { return m_bets[Slot(type)]; }
    bool initialized() const { return m_initialized; }

    // The first call builds the lists; later ones only change the type shown.
    void Setup(MatchType type);
    void UpdatePosition();
    void NextCard();
    void PreviousCard();
    // After a drag: the card nearest the lists' position.
    void OnRelease();
    void CheckBestRoom();

    void OnEnable() override;
    void OnDisable() override;

private:
    static size_t Slot(MatchType type);
    void ShowActiveGrid();
    void ListenForRelease();
    int& ActiveIndex() { return m_index[Slot(m_active)]; }

    MatchType m_active = MatchType::Career;
    std::array<int, TYPES> m_index{-1, -1, -1};
    std::array<int, TYPES> m_elementsCount{0, 0, 0};
    std::array<std::vector<int>, TYPES> m_bets;
    bool m_initialized = false;
};
