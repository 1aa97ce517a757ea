#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/framework/Singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CoinsShopController;
class MainMenuGUI2;
namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine
namespace Plimber {
class TweenAlpha;
class TweenScaleU;
} // namespace Plimber

// The store: a header, a row of tabs over their content areas faded in and out, and the action
// its back button runs (a tab goes back to the overview, the overview back to the menu).
class ShopController final : public Plimber::Singleton<ShopController> {
public:
    enum class ShopTabTypes : int32_t {
        None = -1,
        Cue = 0,
        Chat = 1,
        Coins = 2,
        Cash = 3,
        NotEnoughCoins = 4,
        NotEnoughCash = 5,
    };
    static constexpr size_t TABS = 6;
    using Action = std::function<void()>;

    static const char* HeaderKey(ShopTabTypes type);

    engine::Ref<engine::ui::Text> m_headerLabel;
    std::array<engine::Ref<engine::ui::Text>, 4> m_optionsLabels;
    // By tab value; two tabs may share one area.
    std::array<engine::Ref<engine::GameObject>, TABS> m_shopContainers;
    // What the overview shows besides the tab row (the bundles), hidden while a tab is up.
    engine::Ref<engine::GameObject> m_overview;
    engine::Ref<CoinsShopController> m_currencyShop;
    engine::Ref<Plimber::TweenScaleU> m_headerTween;
    std::vector<engine::Ref<engine::GameObject>> m_notInMP;
    // Leaving the store from its overview; the menu's own way back when unset.
    Action leaveStore;

    void ChangeType(ShopTabTypes type, Action overrideBack = {});
    void ShowCueShop() { ChangeType(ShopTabTypes::Cue); }
    void ShowChatShop() { ChangeType(ShopTabTypes::Chat); }
    void ShowCoinsShop();
    void ShowCashShop();
    void BackButton();
    bool inTween() const;

    ShopTabTypes lastType() const { return m_lastType; }
    bool hasBack() const { return static_cast<bool>(m_back); }

    // Developer buttons: act only while the debug switch is on.
    void DebugMoney();
    void DebugMoney1();
    void DebugMoney2();
    void DebugAddTicket();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* Area(ShopTabTypes type) const;
    Plimber::TweenAlpha* Tween(ShopTabTypes type) const;
    void OpenCurrencyTab(ShopTabTypes type);
    void LeaveStore();
    void CountBoth();
    static engine::Routine ReturnOlderMenu(MainMenuGUI2* older, engine::Ref<ShopController> self);

    std::array<engine::Ref<Plimber::TweenAlpha>, TABS> m_shopTweens;
    ShopTabTypes m_lastType = ShopTabTypes::None;
    Action m_back;
};
