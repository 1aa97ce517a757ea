/*
 * Builds the currency cards once and then switches which of them are shown. The first Setup
 * instantiates a card for each listed IAPData record, under the grid or, without one, under its
 * own transform. That call and later ones activate the CASH or COIN cards and hide the rest, and a
 * routine returns the scroll to the top one fixed step later.
 */
#include "menus/CoinsShopController.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/DebugU.h"
#include "menus/IAPCard.h"

void CoinsShopController::Setup(bool hardCash) {
    if (!m_initialized) {
        auto& templates = engine::Templates::Get();
        engine::Transform* parent = m_grid ? &m_grid->transform() : &transform();
        if (Consts::gameDB && templates.Has(m_iapCardPrefab))
            for (const IAPData& data : Consts::gameDB->IAPDatas()) {
                if (!data.ListedIAPCard()) continue;
                engine::GameObject* made = templates.Instantiate(m_iapCardPrefab, parent);
                IAPCard* card = made ? made->GetComponent<IAPCard>() : nullptr;
                // The cards share one template, so the next record would fail the same way: the
                // loop ends here, after destroying the object that has no card.
                if (!card) {
                    engine::Log::Error("[CoinsShopController] the card template " + m_iapCardPrefab +
                                       " has no IAPCard");
                    if (made) engine::Destroy(made);
                    break;
                }
                card->Init(data.type(), data.Amount(), data.Name(), data.Sprite(), data.Conversor());
                if (Plimber::DebugU::enabled()) made->SetName(data.Name());
                // Clears any offset or scale the new card has under its parent.
                made->transform().SetLocalPosition(engine::Vec3(0.0f));
                made->transform().SetLocalScale(engine::Vec3(1.0f));
                m_cards.emplace_back(card);
            }
        m_initialized = true;
    }
    const IAPData::Type shown = hardCash ? IAPData::Type::CASH : IAPData::Type::COIN;
    for (auto& card : m_cards) {
        if (!card) continue;
        const bool on = card->type() == shown;
        if (card->gameObject().activeSelf() != on) card->gameObject().SetActive(on);
    }
    StartRoutine(RepositionNextStep());
}

engine::Routine CoinsShopController::RepositionNextStep() {
    // Waits a step so the layout can take in the cards just switched on or off before the scroll
    // position is set.
    co_await engine::NextFixedStep{};
    Reposition();
}

void CoinsShopController::Reposition() {
    // The grid lays its children out on its own; the list starts again from its top.
    if (m_scroll) m_scroll->SetNormalizedPosition(engine::Vec2(0.0f, 1.0f));
}
