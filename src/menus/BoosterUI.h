#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

class Booster;
namespace engine::ui {
class Text;
}

namespace Korvane::UI::Inventory {

// A booster's count on the inventory screen, with a buy action for its "default" pack.
class BoosterUI final : public engine::Behaviour {
public:
    static constexpr const char* COUNT_TAG = "{COUNT}";
    static constexpr const char* PACK = "default";

    engine::Ref<engine::ui::Text> count;
    std::string boosterName;

    Booster* booster() const { return m_booster; }
    void RefreshUI();
    // Buys the "default" pack that many times, each at its price.
    void Buy(int quantity);

    void Awake() override;
    void OnEnable() override { RefreshUI(); }

private:
    Booster* m_booster = nullptr;
    std::string m_template;
};

} // namespace Korvane::UI::Inventory
