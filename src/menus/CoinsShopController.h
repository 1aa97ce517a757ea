#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class IAPCard;
namespace engine::ui {
class LayoutGroup;
class ScrollRect;
} // namespace engine::ui

// The store's currency list: one card per listed record of the catalogue, made once, showing the
// gold cards or the gem cards.
class CoinsShopController final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::LayoutGroup> m_grid;
    engine::Ref<engine::ui::ScrollRect> m_scroll;
    // The template name of a card.
    std::string m_iapCardPrefab;
    std::vector<engine::Ref<IAPCard>> m_cards;

    bool initialized() const { return m_initialized; }
    void Setup(bool hardCash);
    void Reposition();

private:
    engine::Routine RepositionNextStep();

    bool m_initialized = false;
};
