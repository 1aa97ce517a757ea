#pragma once

#include "data/IAPData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

// One card of the store's currency list: a pack that adds its amount, or an exchange card that
// charges its amount of the other currency for the exchange's worth of this one.
class IAPCard final : public engine::Behaviour {
public:
    static constexpr size_t AMOUNT_LABEL = 0;
    static constexpr size_t PRICE_LABEL = 2;

    // [0] the amount line, [2] the exchange price; the others keep their own text.
    std::vector<engine::Ref<engine::ui::Text>> m_labels;
    engine::Ref<engine::GameObject> m_coins, m_cash;
    std::vector<engine::Ref<engine::GameObject>> m_coinsLevel, m_cashLevel;
    engine::Ref<engine::ui::Button> m_button, m_convertButton;
    engine::Ref<engine::ui::Image> m_conversorSprite;
    // The price image's tint for a price in gold ("coin") and in gems ("cash").
    engine::Color coinTint = engine::Color::White(), cashTint = engine::Color::White();

    IAPCard* Init(IAPData::Type type, int amount, std::string key, int sprite, bool conversor);
    void Purchase();
    void CheckPrice();

    IAPData::Type type() const { return m_type; }
    const std::string& key() const { return m_key; }
    int amount() const { return m_amount; }
    bool conversor() const { return m_conversor; }

    void OnEnable() override;

private:
    engine::Routine CheckPriceNextStep();
    engine::ui::Text* Label(size_t index) const;

    IAPData::Type m_type = IAPData::Type::COIN;
    int m_amount = 0;
    std::string m_key;
    bool m_conversor = false;
};
