/*
 * Fills a shop card with a pack's phrases and sells the pack for gold. Init must run first, since
 * it sets the id and price that UpdateCard and Purchase work with. Purchase charges before it
 * grants, then refreshes the card.
 */
#include "match/ChatPackCard.h"

#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

namespace Korvane::Core {

void ChatPackCard::Init(int id, const ChatPackData& data) {
    auto& texts = engine::ui::Localization::Current();
    // Stops at the shorter list: extra phrases are not shown and spare labels keep their state.
    for (size_t i = 0; i < data.chats.size() && i < m_packLabels.size(); ++i) {
        if (!m_packLabels[i]) continue;
        m_packLabels[i]->text = texts.Get(data.chats[i]);
        if (engine::Transform* row = m_packLabels[i]->transform().parent()) row->gameObject().SetActive(true);
    }
    m_packId = id;
    m_packPrice = data.price;
    UpdateCard();
}

void ChatPackCard::UpdateCard() {
    const Profile* profile = Profile::current();
    const bool owned = profile && profile->HasChatPack(m_packId);
    if (m_ownedArea && m_ownedArea->activeSelf() != owned) m_ownedArea->SetActive(owned);
    // The purchase area must be the opposite of owned, so equal values mean it has to be switched.
    if (m_purchaseArea && m_purchaseArea->activeSelf() == owned) m_purchaseArea->SetActive(!owned);
}

bool ChatPackCard::Purchase() {
    if (canPerformUIAction && !canPerformUIAction()) return false;
    Profile* profile = Profile::current();
    // The id is -1 until Init, so an unfilled card can't be bought.
    if (!profile || m_packId < 0) return false;
    // An owned pack is never charged again.
    if (profile->HasChatPack(m_packId)) {
        engine::Log::Warning("[ChatPackCard] Pack " + std::to_string(m_packId) + " is already owned");
        UpdateCard();
        return false;
    }
    // A failed charge ends here, before the pack is added.
    if (!profile->ChargeCurrency(::Currency::Gold, m_packPrice, false, "")) {
        if (showNotEnoughCoins) showNotEnoughCoins();
        return false;
    }
    profile->AddChatPack(true, {m_packId});
    if (onBalanceChanged) onBalanceChanged(profile->GetCurrency(::Currency::Gold));
    UpdateCard();
    return true;
}

} // namespace Korvane::Core
