#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One card of the store's currency list: a pack that gives an amount, or an exchange card that
// turns its amount of the other currency into this one.
class IAPData {
public:
    // The currency a card deals in.
    enum class Type : int32_t { COIN = 2, CASH = 4 };

    explicit IAPData(std::string itemName) : m_itemName(std::move(itemName)) {}
    IAPData(std::string itemName, Type type, std::vector<int32_t> amounts, int32_t sprite, bool listedIAPCard,
            bool conversor)
        : m_itemName(std::move(itemName)), m_type(type), m_amounts(std::move(amounts)), m_sprite(sprite),
          m_listedIAPCard(listedIAPCard), m_conversor(conversor) {
        if (m_amounts.empty()) m_amounts.push_back(0);
    }

    const std::string& Name() const { return m_itemName; }
    const std::string& Key() const { return m_itemName; }
    Type type() const { return m_type; }
    int32_t Amount() const { return m_amounts.front(); }
    const std::vector<int32_t>& Amounts() const { return m_amounts; }
    int32_t Sprite() const { return m_sprite; }
    bool ListedIAPCard() const { return m_listedIAPCard; }
    bool Conversor() const { return m_conversor; }

private:
    std::string m_itemName;
    Type m_type = Type::COIN;
    std::vector<int32_t> m_amounts{0};
    int32_t m_sprite = 0;
    bool m_listedIAPCard = false;
    bool m_conversor = false;
};
