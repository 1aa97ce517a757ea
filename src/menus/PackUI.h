#pragma once

#include "data/CostsInfo.h"
#include "data/Currency.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ingame_ui/PopupStorePack.h"

#include <optional>
#include <string>

class Item;
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace Korvane::UI::Inventory {

// The store icon of one item pack: how many the player owns and, while selected, the pack's
// quantity and price, with its buy and equip buttons.
class PackUI final : public engine::Behaviour, public Korvane::UI::Popup::PopupStorePack {
public:
    engine::Ref<engine::ui::Button> buyButton, equipButton;
    // The item's name in the catalogue.
    std::string m_itemName;
    engine::Ref<engine::ui::Text> count;
    // The pack's key among the item's prices.
    std::string packName = "default";
    engine::Ref<engine::ui::Text> packQuantity;
    std::string quantityTextFormat = "{QUANTITY}";
    engine::Ref<engine::ui::Text> packCost;
    ::Currency chargeCurrency = ::Currency::Gold;

    const std::string& ItemName() const { return m_itemName; }
    Item* GetItem() const { return m_item; }
    const std::optional<CostsInfo>& Pack() const { return m_pack; }
    bool Selected() const { return m_selected; }

    bool Buy(const std::string& pack);
    void ClickBuy() { Buy(); }
    void Equip();
    void Deselect();
    void SelectPack(bool selected) { selected ? Select() : Deselect(); }
    void RefreshUI();

    // The booster popup's view of the icon.
    const std::string& itemName() const override { return m_itemName; }
    void GetPack() override;
    void Select() override;
    int PriceValue() const override { return m_pack ? m_pack->Value() : -1; }
    bool Buy() override { return Buy(packName); }
    void SetShown(bool shown) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::string m_countOriginal, m_costTextFormat;
    Item* m_item = nullptr;
    std::optional<CostsInfo> m_pack;
    bool m_selected = false;
    bool m_buyBound = false, m_equipBound = false;
    bool m_subscribed = false;
};

} // namespace Korvane::UI::Inventory
