#pragma once

#include <string>

namespace Korvane::UI::Popup {

// What the booster shop popup needs of a store pack icon; the store's pack widget implements it.
class PopupStorePack {
public:
    virtual ~PopupStorePack() = default;
    virtual const std::string& itemName() const = 0;
    virtual void GetPack() = 0;
    virtual void Select() = 0;
    // The pack's price, or a negative value when it has none.
    virtual int PriceValue() const = 0;
    // Charges the pack's own price and grants it; false when it could not.
    virtual bool Buy() = 0;
    // The icon's object, shown only for the pack a popup speaks of.
    virtual void SetShown(bool shown) = 0;
};

} // namespace Korvane::UI::Popup
