/*
 * Fills a store card from a pack's data and carries out the purchase behind it. Init has to run
 * first, since the price and purchase methods read the type, amount and exchange flag it stores.
 * On an exchange card the amount is the price in the other currency, and GameMath turns it into
 * what the player gets; on a pack it is the amount granted.
 */
#include "menus/IAPCard.h"

#include "data/Currency.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"
#include "menus/MainMenuGUI2.h"
#include "services/ServiceHooks.h"

namespace {

void CountUp(int currency, float duration) {
    if (MainMenuGUI2::hasInstance()) MainMenuGUI2::instance()->UpdateGoldGUI(currency, duration);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

engine::ui::Text* IAPCard::Label(size_t index) const {
    // Null for an index past the end, so a card with fewer labels just skips that text.
    return index < m_labels.size() ? m_labels[index].Get() : nullptr;
}

IAPCard* IAPCard::Init(IAPData::Type type, int amount, std::string key, int sprite, bool conversor) {
    m_type = type;
    m_amount = amount;
    m_key = std::move(key);
    m_conversor = conversor;
    const bool gold = type == IAPData::Type::COIN;
    int shown = amount;
    // An exchange card shows what the player receives, not the stored amount. Purchase converts
    // with the same calls, so the line shown and the amount granted agree.
    if (conversor) shown = gold ? GameMath::ConvertCash(amount) : GameMath::ConvertGold(amount);
    std::string line = std::to_string(shown);
    if (m_convertButton) m_convertButton->gameObject().SetActive(conversor);
    if (m_button) m_button->gameObject().SetActive(!conversor);
    if (type == IAPData::Type::COIN || type == IAPData::Type::CASH) {
        Show(m_coins, gold);
        Show(m_cash, !gold);
        // Shows the first objects of the chosen currency, as many as sprite says: with sprite 2
        // and four objects, indexes 0 and 1 show and 2 and 3 hide. The other currency's list is
        // hidden whole.
        const auto light = [sprite](const std::vector<engine::Ref<engine::GameObject>>& levels, bool on) {
            for (size_t i = 0; i < levels.size(); ++i)
                Show(levels[i], on && static_cast<int>(i) < sprite);
        };
        light(m_coinsLevel, gold);
        light(m_cashLevel, !gold);
        line += " " + engine::ui::Localization::Current().Get(gold ? "SHOP_COINS" : "SHOP_CASH");
    }
    if (engine::ui::Text* label = Label(AMOUNT_LABEL)) label->SetText(line);
    return this;
}

void IAPCard::OnEnable() {
    StartRoutine(CheckPriceNextStep());
}

engine::Routine IAPCard::CheckPriceNextStep() {
    // Init may follow the enabling of the card; the wait gives it time to store the exchange flag
    // and amount that CheckPrice reads.
    co_await engine::NextFixedStep{};
    CheckPrice();
}

void IAPCard::CheckPrice() {
    if (!m_conversor) return;
    if (engine::ui::Text* label = Label(PRICE_LABEL)) label->SetText(std::to_string(m_amount));
    if (m_conversorSprite) {
        // The price is paid in the other currency: gold on a gem card, gems on a gold card.
        const bool paysGold = m_type == IAPData::Type::CASH;
        // Without the named sprite in the atlas the card's own shape stays, in the currency's colour.
        if (const auto* sprite =
                engine::Engine::Current().Service<engine::ui::UiResources>().FindSprite(paysGold ? "coin" : "cash"))
            m_conversorSprite->sprite = sprite;
        m_conversorSprite->color = paysGold ? coinTint : cashTint;
        m_conversorSprite->gameObject().SetActive(true);
    }
}

void IAPCard::Purchase() {
    Profile* profile = Profile::current();
    if (!profile) return;
    const bool gold = m_type == IAPData::Type::COIN;
    if (!m_conversor) {
        // No payment provider on this build: taking a pack grants it.
        profile->AddCurrency(gold ? Currency::Gold : Currency::Gem, m_amount, true, false, "", true);
        CountUp(gold ? 0 : 1, 0.42f);
        return;
    }
    const Currency paid = gold ? Currency::Gem : Currency::Gold;
    // Checked first: a refused charge would also raise the profile's fail event, and the menu's
    // insufficient-chips popup over this card's own message.
    if (profile->HaveCurrency(paid, m_amount) && profile->ChargeCurrency(paid, m_amount, false, "")) {
        if (gold)
            profile->AddCurrency(Currency::Gold, GameMath::ConvertCash(m_amount), true, false, "", true);
        else
            profile->AddCurrency(Currency::Gem, GameMath::ConvertGold(m_amount), true, false, "", true);
        // An exchange changes both balances, so both displays count up: 0 is gold and 1 is gems.
        CountUp(0, 0.84f);
        CountUp(1, 0.84f);
        return;
    }
    auto& texts = engine::ui::Localization::Current();
    // Names the currency the player is short of, which is the one paid and not the card's own.
    // With no message hook set, a refused exchange shows nothing.
    if (const auto& show = ServiceHooks::Get().showMessage)
        show(texts.Get("POP_NOTENOUGH_TITLE"),
             texts.Format("POP_NOTENOUGH", {texts.Get(gold ? "SHOP_CASH" : "SHOP_COINS")}), texts.Get("GENERIC_OKAY"));
}
