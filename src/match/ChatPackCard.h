#pragma once

#include "data/ChatPackData.h"
#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace Korvane::Core {

// A chat pack in the shop: its phrases, and either its price or that it is owned.
class ChatPackCard : public engine::Behaviour {
public:
    std::vector<engine::ui::Text*> m_packLabels; // one per phrase, each in its own row object
    engine::GameObject* m_purchaseArea = nullptr;
    engine::GameObject* m_ownedArea = nullptr;
    // The menus' side of a purchase: whether the menu takes an action now, the new balance to
    // count up to, and the not-enough-coins tab.
    std::function<bool()> canPerformUIAction;
    std::function<void(int gold)> onBalanceChanged;
    std::function<void()> showNotEnoughCoins;

    int PackId() const { return m_packId; }
    int PackPrice() const { return m_packPrice; }

    void Init(int id, const ChatPackData& data);
    void UpdateCard();
    // True when the pack was bought now.
    bool Purchase();

private:
    int m_packId = -1;
    int m_packPrice = 0;
};

} // namespace Korvane::Core
