#pragma once

#include "data/Currency.h"

#include <cstdint>

// One price of one pack: how many units it gives and what it costs.
class CostsInfo {
public:
    int32_t quantity = 1;
    int32_t value = 100;
    ::Currency currency = ::Currency::Gold;

    CostsInfo() = default;
    CostsInfo(int32_t quantity, int32_t value, ::Currency currency)
        : quantity(quantity), value(value), currency(currency) {}

    int32_t Quantity() const { return quantity; }
    int32_t Value() const { return value; }
    void Value(int32_t v) { value = v; }
    ::Currency Currency() const { return currency; }

    bool operator==(const CostsInfo&) const = default;
};
