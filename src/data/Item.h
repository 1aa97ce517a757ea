#pragma once

#include "data/Costs.h"
#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Anything the player owns in countable units: prices per pack, a count in the profile's
// inventory, a lock entry beside it, and the buy and equip events.
class Item {
public:
    static constexpr const char* PREFIX = "pack";
    static constexpr const char* AMOUNT_SUFFIX = "_amount";
    static constexpr const char* GOLD_SUFFIX = "_chips";
    static constexpr const char* GEMS_SUFFIX = "_bills";
    static constexpr const char* LOCK_SUFFIX = "-lock";

    using Feedback = std::function<void()>;
    // Raised once per unit bought or attempted: the pack, whether it was paid, whether it was to be saved.
    using BuyEvent = engine::Event<const CostsInfo&, bool, bool>;
    using EquipEvent = engine::Event<Item&>;

    std::string name;
    std::string id;
    Costs cost;
    BuyEvent OnBuy;
    EquipEvent OnEquip;

    Item() = default;
    Item(std::string name, Costs cost) : name(std::move(name)), cost(std::move(cost)) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const std::string& Name() const { return name; }
    const std::string& ID() const { return id; }
    const Costs& Cost() const { return cost; }
    std::string LocalizedName() const;
    std::string Description() const;

    int32_t Quantity() const;
    void Quantity(int32_t value);
    bool Locked() const;
    void Locked(bool value);

    virtual bool Buy(const std::optional<CostsInfo>& info, const std::string& itemName, bool save,
                     const Feedback& successFeedback, const Feedback& errorFeedback);
    virtual bool Buy(std::string_view packName, const std::string& itemName, const Feedback& successFeedback,
                     const Feedback& errorFeedback);
    virtual bool Buy(std::string_view packName, const std::string& itemName);
    virtual bool Buy(int count, const std::string& itemName, ::Currency currency, std::string_view prefix);
    virtual void Equip();
    virtual void Use(bool consume);
    // Reads the numbered packs from "boosters": the Gold pass, then the Gem pass.
    virtual void Init();
    virtual void Init(std::string_view prefix, std::string_view amountSuffix, std::string_view currencySuffix,
                      ::Currency currency);
    virtual void CleanInventory();

    // The pack of that name, else "default", else none.
    std::optional<CostsInfo> GetPack(std::string_view pack) const;
    std::optional<CostsInfo> GetBundle(std::string_view bundle) const { return GetPack(bundle); }
    void EquipCallback(Item& equipped);

    // The item name analytics reports for a purchase tag ("" sends no spend event).
    static std::string AnalyticsName(std::string_view itemName);
};
