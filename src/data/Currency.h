#pragma once

#include <string_view>

// The two balances of the wallet.
enum class Currency : int { Gold = 0, Gem = 1 };

inline std::string_view CurrencyName(Currency currency) {
    return currency == Currency::Gem ? "Gem" : "Gold";
}
