/*
 * Runs the store: an overview, and tab areas that fade in and out over it. ChangeType is the
 * centre; it swaps areas, sets the header and decides what the back button does next by replacing
 * m_back. m_lastType holds the open tab, with None for the overview, and a change is refused while
 * a fade runs. OpenCurrencyTab first brings the store on screen in both the older menu and the
 * panel menu, then changes the tab. OnDisable puts everything back to the overview, so the next
 * visit starts afresh.
 */
#include "menus/ShopController.h"

#include "boot/Consts.h"
#include "data/Currency.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/TweenAlpha.h"
#include "foundation/framework/TweenScaleU.h"
#include "menus/CoinsShopController.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuGUI2.h"

namespace {

using Tab = ShopController::ShopTabTypes;

// Read by the index of m_optionsLabels in Awake, so the order must match the labels and there must
// be a key for each of them.
constexpr const char* OPTION_KEYS[] = {"GENERIC_CUES", "SHOP_CHATPACK", "SHOP_COINS", "SHOP_CASH"};

// Null when the older menu is absent; callers check for it and carry on without it.
MainMenuGUI2* Older() {
    return MainMenuGUI2::hasInstance() ? MainMenuGUI2::instance() : nullptr;
}

} // namespace

const char* ShopController::HeaderKey(ShopTabTypes type) {
    switch (type) {
    case Tab::Cue:
        return "GENERIC_CUES";
    case Tab::Chat:
        return "SHOP_CHATPACK";
    case Tab::Coins:
        return "SHOP_COINS";
    case Tab::Cash:
        return "SHOP_CASH";
    case Tab::NotEnoughCoins:
        return "SHOP_NOTENOUGHCOINS";
    case Tab::NotEnoughCash:
        return "SHOP_NOTENOUGHCASH";
    case Tab::None:
        break;
    }
    return "MENU_SHOP";
}

// Null for a type outside the container range as well as for a container that is not set, so
// callers need one check.
engine::GameObject* ShopController::Area(ShopTabTypes type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(TABS) ? m_shopContainers[static_cast<size_t>(i)].Get() : nullptr;
}

Plimber::TweenAlpha* ShopController::Tween(ShopTabTypes type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(TABS) ? m_shopTweens[static_cast<size_t>(i)].Get() : nullptr;
}

void ShopController::Awake() {
    InitSinglenton(false);
    if (!Consts::useMP)
        for (auto& object : m_notInMP)
            if (object) object->SetActive(false);
    // Fades last as long as the older menu's own, or 0.21 when that menu is absent.
    const float duration = Older() ? Older()->tweenDuration() : 0.21f;
    for (size_t i = 0; i < TABS; ++i) {
        engine::GameObject* area = m_shopContainers[i].Get();
        if (!area) continue;
        if (!area->GetComponent<engine::ui::CanvasGroup>()) area->AddComponent<engine::ui::CanvasGroup>();
        auto* tween = area->GetComponent<Plimber::TweenAlpha>();
        if (!tween) tween = area->AddComponent<Plimber::TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = duration;
        tween->method = Plimber::AbsTweener::Method::EaseInOut;
        // Stays off until ChangeType plays it; an enabled tween would make inTween refuse the
        // first change.
        tween->SetEnabled(false);
        m_shopTweens[i] = tween;
    }
    auto& texts = engine::ui::Localization::Current();
    for (size_t i = 0; i < m_optionsLabels.size(); ++i)
        if (m_optionsLabels[i]) m_optionsLabels[i]->SetText(texts.Get(OPTION_KEYS[i]));
    m_back = [this] { LeaveStore(); };
    m_lastType = Tab::None;
}

void ShopController::OnEnable() {
    if (m_headerLabel) m_headerLabel->SetText(engine::ui::Localization::Current().Get(HeaderKey(m_lastType)));
}

void ShopController::OnDisable() {
    // Left by the menu (a panel change or the back key): the store opens again on its overview.
    for (size_t i = 0; i < TABS; ++i) {
        // A fade cut short must not run its finish callback later, as that would hide an area or
        // replace m_back after this reset.
        if (auto* tween = m_shopTweens[i].Get()) {
            tween->SetOnFinished([] {});
            tween->SetEnabled(false);
        }
        if (m_shopContainers[i]) m_shopContainers[i]->SetActive(false);
    }
    if (m_headerTween) {
        m_headerTween->ResetToBeginning();
        m_headerTween->SetEnabled(false);
    }
    if (m_overview) m_overview->SetActive(true);
    m_lastType = Tab::None;
    m_back = [this] { LeaveStore(); };
    // The wait runs on the older menu, because this store is just being disabled.
    if (MainMenuGUI2* older = Older(); older && older->state() == MenuStates::Shop)
        older->StartRoutine(ReturnOlderMenu(older, engine::Ref<ShopController>(this)));
}

// Waits frame by frame until the older menu accepts a change. The store is held by a Ref because
// it may be destroyed meanwhile.
engine::Routine ShopController::ReturnOlderMenu(MainMenuGUI2* older, engine::Ref<ShopController> self) {
    // The older menu refuses a change while it fades or counts: its main page follows once it can.
    while (!older->canPerformUIAction())
        co_await engine::NextFrame{};
    const ShopController* store = self.Get();
    // The player came back to the store during the wait, so the older menu stays where it is.
    if (store && store->gameObject().activeInHierarchy()) co_return;
    // Checked again after the wait, since the menu may have moved on by itself.
    if (older->state() == MenuStates::Shop) older->ShowMainMenu();
}

bool ShopController::inTween() const {
    for (const auto& tween : m_shopTweens)
        if (tween && tween->isActiveAndEnabled()) return true;
    return false;
}

// Opens a tab, or the overview for None; overrideBack replaces the usual back step of a tab. From
// the overview, Coins fades its area in and back leads to None. From Coins, None fades the area
// out, and at the end of that fade the overview appears and back leaves the store. A call during a
// fade, or for the tab already open, is dropped and not queued.
void ShopController::ChangeType(ShopTabTypes type, Action overrideBack) {
    if (inTween() || type == m_lastType) return;
    m_back = std::move(overrideBack);
    if (m_headerTween) {
        m_headerTween->ResetToBeginning();
        m_headerTween->SetEnabled(false);
    }
    const bool currency =
        type == Tab::Coins || type == Tab::NotEnoughCoins || type == Tab::Cash || type == Tab::NotEnoughCash;
    // The coins and cash types share one currency shop; true selects cash. It is set up before its
    // area is shown.
    if (currency && m_currencyShop) m_currencyShop->Setup(type == Tab::Cash || type == Tab::NotEnoughCash);
    if ((type == Tab::NotEnoughCoins || type == Tab::NotEnoughCash) && m_headerTween) m_headerTween->PlayForward();

    if (type == Tab::None) {
        // Back does nothing until the closing fade ends and its callback sets the next step.
        m_back = nullptr;
    } else {
        // An area already active is not faded in again, which matters when two types share one
        // container.
        if (engine::GameObject* area = Area(type); area && !area->activeSelf()) {
            area->SetActive(true);
            if (auto* tween = Tween(type)) {
                tween->SetOnFinished([] {});
                tween->PlayForward();
            }
        }
        if (!m_back) m_back = [this] { ChangeType(Tab::None); };
        if (m_overview) m_overview->SetActive(false);
    }

    if (m_lastType != Tab::None) {
        engine::GameObject* old = Area(m_lastType);
        // Both types use the same container, so fading out the old one would hide the new tab.
        // Just the type and the header change.
        if (type != Tab::None && old == Area(type)) {
            m_lastType = type;
            if (m_headerLabel) m_headerLabel->SetText(engine::ui::Localization::Current().Get(HeaderKey(type)));
            return;
        }
        if (auto* tween = Tween(m_lastType)) {
            // The callback runs after m_lastType has changed, so it keeps its own hold on the old
            // area and whether the overview was asked for.
            const engine::Ref<engine::GameObject> area(old);
            const bool toOverview = type == Tab::None;
            tween->SetOnFinished([this, area, toOverview] {
                if (area) area->SetActive(false);
                if (!toOverview) return;
                if (m_overview) m_overview->SetActive(true);
                Action before = std::move(m_back);
                m_back = [this, before] {
                    if (before) before();
                    LeaveStore();
                };
            });
            tween->PlayReverse();
        } else if (old) {
            old->SetActive(false);
            if (type == Tab::None && m_overview) m_overview->SetActive(true);
            if (type == Tab::None) m_back = [this] { LeaveStore(); };
        }
    }
    m_lastType = type;
    if (m_headerLabel) m_headerLabel->SetText(engine::ui::Localization::Current().Get(HeaderKey(type)));
}

// Refused while the older menu is in PreMatch. The store is opened before ChangeType, so the tab
// is changed on a store that is already on show.
void ShopController::OpenCurrencyTab(ShopTabTypes type) {
    MainMenuGUI2* older = Older();
    if (older && older->state() == MenuStates::PreMatch) return;
    if (older && older->state() != MenuStates::Shop) older->ShowShop();
    // The panel menu does the visible navigating: the store is its Shop panel.
    if (!gameObject().activeInHierarchy())
        if (auto* menu = engine::Engine::Current().FindObjectOfType<Korvane::UI::MainMenu>()) menu->OpenStore();
    ChangeType(type);
}

void ShopController::ShowCoinsShop() {
    OpenCurrencyTab(Tab::Coins);
}

void ShopController::ShowCashShop() {
    OpenCurrencyTab(Tab::Cash);
}

void ShopController::BackButton() {
    // Empty while a tab fades out to the overview; the press is then ignored.
    if (m_back) m_back();
}

void ShopController::LeaveStore() {
    // A leaveStore callback, when set, takes the place of the panel menu's Back.
    if (leaveStore) {
        leaveStore();
        return;
    }
    if (auto* menu = engine::Engine::Current().FindObjectOfType<Korvane::UI::MainMenu>()) menu->Back();
}

void ShopController::CountBoth() {
    if (MainMenuGUI2* older = Older()) {
        older->UpdateGoldGUI(0, 0.84f);
        older->UpdateGoldGUI(1, 0.84f);
    }
}

// The debug methods do nothing unless DebugU is enabled. This one and DebugMoney1 set fixed
// balances, while DebugMoney2 and DebugAddTicket add 50 to what is there; each then has the older
// menu refresh its counters.
void ShopController::DebugMoney() {
    if (!Plimber::DebugU::enabled()) return;
    if (Profile* profile = Profile::current()) {
        profile->SetCurrency(Currency::Gold, 10000000);
        profile->SetCurrency(Currency::Gem, 10000);
    }
    CountBoth();
}

void ShopController::DebugMoney1() {
    if (!Plimber::DebugU::enabled()) return;
    if (Profile* profile = Profile::current()) {
        profile->SetCurrency(Currency::Gold, 0);
        profile->SetCurrency(Currency::Gem, 0);
    }
    CountBoth();
}

void ShopController::DebugMoney2() {
    if (!Plimber::DebugU::enabled()) return;
    if (Profile* profile = Profile::current()) profile->AddCurrency(Currency::Gold, 50, true, false, "", true);
    CountBoth();
}

void ShopController::DebugAddTicket() {
    if (!Plimber::DebugU::enabled()) return;
    if (Profile* profile = Profile::current()) profile->AddCurrency(Currency::Gem, 50, true, false, "", true);
    CountBoth();
}
