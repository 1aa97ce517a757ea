// The static entry points of the popup view: each builds its record and shows it.
#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/CostsInfo.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupStorePack.h"
#include "ingame_ui/PopupSystem.h"

#include <cmath>

namespace Korvane::UI::Popup {

namespace {

using Currency = CurrencyCore::CurrencyUI::Currency;
using K = Core::GameData_KEYS::rewarded;

// The entry name serves only the error log. Callers must test for null: without a view an entry
// point shows nothing and runs none of its callbacks.
PopupSystem* View(const char* entry) {
    PopupSystem* view = PopupSystem::Instance();
    if (!view) engine::Log::Error(std::string("[PopupSystem] no popup view for ") + entry);
    return view;
}

engine::ui::Localization& Loc() {
    return engine::ui::Localization::Current();
}

// The first "rewarded" entry of a reward type, or "".
std::string RewardedEntry(const char* rewardType) {
    engine::DataTableStore* store = Core::GameData::Instance().Data();
    const auto* table = store ? store->Table(K::TableName) : nullptr;
    // A missing store or table leaves the pointer null, so the loop is skipped and the result is
    // empty.
    for (size_t i = 0; table && i < table->Count(); ++i) {
        const std::string& key = table->KeyAt(i);
        // A row without a reward type reads as an empty string and so cannot match the types asked
        // for here. The first match in table order wins.
        if (Core::GameData::GetData<std::string>(K::TableName, key, K::collumns::reward_type, std::string(), false) ==
            rewardType)
            return key;
    }
    return {};
}

void Swipe(PopupSystem& view) {
    for (auto& light : view.titleLightEffects)
        if (light) light->SetTrigger("Swipe");
}

} // namespace

// A null close is allowed: the popup then has no negative button, and the back key does nothing
// while it is on top.
void PopupSystem::Confirm(const std::string& title, const std::string& desc, ButtonDataPtr close, ButtonDataPtr confirm,
                          bool titleBackground, bool alternativeCloseButton, const std::string& emojiPack) {
    if (PopupSystem* view = View("Confirm"))
        view->Show(
            title, desc, std::move(close), std::move(confirm), nullptr,
            std::make_shared<PopupData::BaseOptions>(titleBackground, alternativeCloseButton, nullptr, emojiPack));
}

void PopupSystem::Notification(const std::string& title, const std::string& desc, bool backgroundInteractable,
                               bool titleBackground, bool alternativeCloseButton, const std::string& emojiPack) {
    // The close button and the background share one button record, so pressing either hides the
    // view and forgets the history. A null reaction is passed when the background should not
    // respond.
    if (PopupSystem* view = View("Notification"))
        view->Show(title, desc, s_defaultClose, nullptr, nullptr,
                   std::make_shared<PopupData::BaseOptions>(titleBackground, alternativeCloseButton,
                                                            backgroundInteractable ? s_defaultClose : nullptr,
                                                            emojiPack));
}

void PopupSystem::ReleaseGameLocks() {
    // Every ad button of the view is free again once its match is over, not just the booster's.
    for (PopupButtonAd* button : {freeBooster.Get(), doubleReward.Get(), adButton.Get()})
        if (button) button->AfterGameLock(false);
}

// The ad button gets its data before Show, since LayoutPanels only decides whether that button is
// visible. The locks left from the match are released first.
void PopupSystem::LevelComplete(const std::string& title, const std::string& desc, int level, int reward,
                                bool precision, int starCount, ButtonDataPtr confirmData, ButtonDataPtr close) {
    PopupSystem* view = View("LevelComplete");
    if (!view) return;
    view->ReleaseGameLocks();
    const std::string entry = RewardedEntry(K::rewardsTypes::reward_multiplier);
    // Without a matching reward row the multiplier is 1, so the doubled amount equals the plain
    // reward.
    const float multiplier =
        entry.empty() ? 1.0f : Core::GameData::GetData<float>(K::TableName, entry, K::collumns::amount, 1.0f, false);
    // In the default rounding mode halves go to the even number: 1.5 times 25 is 37.5 and gives
    // 38, but 1.5 times 15 is 22.5 and gives 22.
    const int doubled = static_cast<int>(std::nearbyint(static_cast<double>(multiplier) * reward));
    if (view->doubleReward) {
        // The callback is copied here because confirmData is moved into Show further down. The ad
        // button thus carries on with the same step as the confirm button.
        std::function<void()> next = confirmData ? confirmData->Callback : nullptr;
        view->doubleReward->Setup(std::make_shared<ADButtonData>(
            entry, -1.0f, "", Loc().Get("POPUP_DOUBLE_REWARD_TITLE"),
            Loc().Format("POPUP_DOUBLE_REWARD_DESC", {std::to_string(doubled)}), "", next, Currency::Bets, doubled));
    }
    view->Show(title, desc, std::move(close), std::move(confirmData), nullptr,
               std::make_shared<PopupData::StarOptions>(true, false, nullptr, "", starCount, precision, level));
    // The fade starts after Show, because laying out a star popup resets the fade and would undo
    // an earlier start.
    if (precision) view->StartFade();
    Swipe(*view);
}

// The level is passed as -1, which keeps both the rating buttons and the double reward hidden.
// Precision is false, so its mark is hidden too.
void PopupSystem::LevelFail(const std::string& title, const std::string& desc,
                            std::shared_ptr<CurrencyButtonData> confirm, ButtonDataPtr close, int starCount) {
    PopupSystem* view = View("LevelFail");
    if (!view) return;
    view->ReleaseGameLocks();
    view->Show(title, desc, std::move(close), std::move(confirm), nullptr,
               std::make_shared<PopupData::StarOptions>(true, false, nullptr, "", starCount, false, -1));
}

void PopupSystem::Cue(const std::string& title, const std::string& desc, CueData* topCue, CueData* bottomCue,
                      ButtonDataPtr close, ButtonDataPtr confirm) {
    if (PopupSystem* view = View("Cue"))
        view->Show(title, desc, std::move(close), std::move(confirm), nullptr,
                   std::make_shared<PopupData::CueOptions>(true, false, nullptr, "", topCue, bottomCue));
}

// The popup is tied to a store icon whose item name equals the booster's name. If none matches,
// pack stays null, the purchase step is skipped and the price comes from cost or the fallback.
void PopupSystem::BuyBooster(Booster& booster, std::function<void()> onConfirm, std::function<void()> onCancel,
                             int cost, int /*quantity*/) {
    PopupSystem* view = View("BuyBooster");
    if (!view) return;
    PopupStorePack* pack = nullptr;
    // The loop does not stop at a match, so the last icon with that name is used.
    for (PopupStorePack* icon : view->boostersStoreIcons)
        if (icon && icon->itemName() == booster.Name()) pack = icon;
    if (pack) {
        pack->GetPack();
        pack->Select();
    }
    // Closing returns to the popup below instead of forgetting the history. It happens before
    // onCancel, so a popup opened by that callback is not the one removed.
    auto close = std::make_shared<ButtonData>(Loc().Get("GENERIC_CLOSE"), [onCancel] {
        if (PopupSystem* v = Instance()) v->PreviousPopup();
        if (onCancel) onCancel();
    });
    int price = cost;
    // A cost of 0 or more wins, zero included. With cost -1, a pack price of 250 shows 250, while
    // a pack without a price shows 100.
    if (price < 0) price = pack && pack->PriceValue() >= 0 ? pack->PriceValue() : 100;
    // The icon is captured as a plain pointer, so it has to live as long as this button can be
    // pressed. The price given here is what the button displays; the pack charges its own.
    auto buy = std::make_shared<CurrencyButtonData>(
        "",
        [pack, onConfirm] {
            // The popup gives way to the previous one only after the pack reports a successful
            // purchase; otherwise it stays open.
            if (pack && pack->Buy())
                if (PopupSystem* v = Instance()) v->PreviousPopup();
            if (onConfirm) onConfirm();
        },
        Currency::Bets, price);
    view->Show(booster.LocalizedName(), booster.Description(), close, buy, nullptr,
               std::make_shared<PopupData::StoreOptions>(true, false, nullptr, "", pack));
}

void PopupSystem::Buy(const std::string& title, const std::string& desc, std::shared_ptr<CurrencyButtonData> buyButton,
                      ButtonDataPtr close) {
    PopupSystem* view = View("Buy");
    if (!view) return;
    // The buy button's currency decides which price widget Show uses, so the plain confirm button
    // stays without data.
    view->Show(title, desc, std::move(close), std::move(buyButton), nullptr,
               std::make_shared<PopupData::BaseOptions>(true, false, nullptr, ""));
    Swipe(*view);
}

void PopupSystem::Offer(std::shared_ptr<PopupData::OfferOptions> options) {
    PopupSystem* view = View("Offer");
    if (!view) return;
    engine::Log::Info("[PopupSystem] **** Offer");
    // Empty texts and null buttons hide the labels and the button row, leaving the offer panel as
    // the content. Having no negative button, an offer on top also ignores the back key. Null
    // options are refused by Show.
    view->Show("", "", nullptr, nullptr, nullptr, std::move(options));
}

Booster* PopupSystem::RandomBooster() {
    // The empty test must come first: the bounds below are inclusive, and size minus one would
    // wrap round for an empty list.
    if (!Consts::gameDB || Consts::gameDB->Boosters().empty()) return nullptr;
    const auto& all = Consts::gameDB->Boosters();
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    return all[pick(m_random)].get();
}

namespace {

// One unit for nothing, saved.
void GrantBooster(Booster* booster) {
    // The leading colons are needed, because plain Currency in this namespace is the alias for the
    // popup buttons' currency. A null booster grants nothing.
    if (booster) booster->Buy(CostsInfo(1, 0, ::Currency::Gold), booster->Name(), true, {}, {});
}

std::string BoosterRewardText(Booster* booster) {
    if (!booster) return {};
    // The emoji index is a number inside the text, so callers also name the "boosters" sprite set
    // to have it drawn from the right atlas.
    return Loc().Format("POPUP_BOOSTER_REWARD_DESC", {booster->LocalizedName(), std::to_string(booster->EmojiIndex())});
}

} // namespace

void PopupSystem::LevelConfirm(const std::string& title, const std::string& desc, int starCount, ButtonDataPtr close,
                               std::shared_ptr<CurrencyButtonData> confirm, bool lockUI, bool showLevelPrecision) {
    PopupSystem* view = View("LevelConfirm");
    if (!view) return;
    // The booster is drawn once and captured, so the text promises the same booster that the
    // callback grants. Without boosters the text is empty and nothing is given.
    Booster* booster = view->RandomBooster();
    const std::string entry = RewardedEntry(K::rewardsTypes::booster_random);
    if (view->freeBooster)
        view->freeBooster->Setup(std::make_shared<ADButtonData>(
            entry, -1.0f, "", Loc().Get("POPUP_BOOSTER_REWARD_TITLE"), BoosterRewardText(booster), "boosters",
            [booster] {
                GrantBooster(booster);
                if (PopupSystem* v = Instance()) v->PreviousPopup();
            },
            Currency::Bets, 0));
    // Locking passes no close button, which also leaves the back key without effect. The free
    // booster is asked for here, but LayoutPanels still hides it while any booster is locked.
    view->Show(
        title, desc, lockUI ? nullptr : std::move(close), std::move(confirm), nullptr,
        std::make_shared<PopupData::BoosterOptions>(true, false, nullptr, "", true, starCount, showLevelPrecision, -1));
    // This selects the last fade group: three groups give index 2. The size is cast before
    // subtracting, so an empty list gives -1 instead of a huge unsigned number.
    if (showLevelPrecision) view->ResetFade(static_cast<int>(view->fadeGroups.size()) - 1);
}

// Gives a booster without an ad. There is no close button, so the confirm button is the way out:
// it grants the booster named in the text, then returns to the popup below.
void PopupSystem::GiveFreeBooster() {
    Booster* booster = RandomBooster();
    Confirm(Loc().Get("POPUP_BOOSTER_REWARD_TITLE"), BoosterRewardText(booster), nullptr,
            std::make_shared<ButtonData>(Loc().Get("GENERIC_OKAY"),
                                         [booster] {
                                             GrantBooster(booster);
                                             if (PopupSystem* v = Instance()) v->PreviousPopup();
                                         }),
            false, false, "boosters");
}

} // namespace Korvane::UI::Popup
