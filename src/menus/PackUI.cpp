/*
 * Ties one catalogue item and one of its packs to a store icon. Awake keeps the label texts as
 * templates and looks the pack up, and RefreshUI fills them again whenever the currency changes,
 * the icon is enabled or selected, or a purchase was tried. The buttons act for this icon only
 * between Select and Deselect.
 */
#include "menus/PackUI.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "data/Item.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Korvane::UI::Inventory {

namespace {

// Replaces the first occurrence only and works on a copy, so the template keeps its key: "Own
// {COUNT}" with 3 gives "Own 3" now and can give "Own 4" later.
std::string Replace(std::string text, std::string_view key, const std::string& value) {
    if (const size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
    return text;
}

} // namespace

// The texts must be read before the first RefreshUI overwrites them, or the placeholders would be
// lost.
void PackUI::Awake() {
    if (count) m_countOriginal = count->text;
    if (packCost) m_costTextFormat = packCost->text;
    GetPack();
}

void PackUI::Start() {
    if (Profile* profile = Profile::current()) {
        profile->OnCurrencyUpdate.Add([this] { RefreshUI(); }, this);
        m_subscribed = true;
    }
}

// Looks the pack up again if Awake found none, for instance because the catalogue was not set yet.
void PackUI::OnEnable() {
    if (!m_pack) GetPack();
    RefreshUI();
}

void PackUI::OnDestroy() {
    if (m_subscribed && Profile::hasInstance())
        if (Profile* profile = Profile::current()) profile->OnCurrencyUpdate.RemoveOwner(this);
    m_subscribed = false;
}

void PackUI::GetPack() {
    m_item = Consts::gameDB ? Consts::gameDB->GetItem(m_itemName) : nullptr;
    m_pack = m_item ? m_item->GetPack(packName) : std::nullopt;
}

bool PackUI::Buy(const std::string& pack) {
    if (!m_item) return false;
    const bool bought = m_item->Buy(std::string_view(pack), m_itemName);
    RefreshUI();
    return bought;
}

void PackUI::Equip() {
    if (m_item) m_item->Equip();
}

// The bound flags keep a repeated Select from adding a second listener, which would make one click
// buy twice.
void PackUI::Select() {
    m_selected = true;
    if (buyButton && !m_buyBound) {
        buyButton->onClick.AddListener([this] { ClickBuy(); }, this);
        m_buyBound = true;
    }
    if (equipButton && !m_equipBound) {
        equipButton->onClick.AddListener([this] { Equip(); }, this);
        m_equipBound = true;
    }
    RefreshUI();
}

void PackUI::Deselect() {
    m_selected = false;
    if (buyButton) buyButton->onClick.RemoveOwner(this);
    if (equipButton) equipButton->onClick.RemoveOwner(this);
    m_buyBound = m_equipBound = false;
}

void PackUI::SetShown(bool shown) {
    gameObject().SetActive(shown);
}

// The owned count is kept current on unselected icons too; quantity, price and the equip button
// change only on the selected one.
void PackUI::RefreshUI() {
    if (!m_pack || !m_item) return;
    const int32_t owned = m_item->Quantity();
    engine::Log::Info("Quantity: " + std::to_string(owned));
    if (count) count->SetText(Replace(m_countOriginal, "{COUNT}", std::to_string(owned)));
    if (!m_selected) return;
    if (packQuantity)
        packQuantity->SetText(Replace(quantityTextFormat, "{QUANTITY}", std::to_string(m_pack->Quantity())));
    if (packCost) packCost->SetText(Replace(m_costTextFormat, "{COST}", std::to_string(m_pack->Value())));
    if (equipButton) equipButton->interactable = owned > 0;
}

} // namespace Korvane::UI::Inventory
