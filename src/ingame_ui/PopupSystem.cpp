/*
 * Draws one popup record at a time on a shared set of widgets and keeps the records in a history,
 * so that a covered popup can come back. Show stores the record, fills the texts and buttons, lets
 * LayoutPanels switch on the panel for the record's option type, then asks for the screen to open.
 * An animated ChangeScreen only drives the animator; the root's active state, the back-key
 * registration and the history clearing belong to its non-animated branch. PreviousPopup and Back
 * both act on the newest history entry. The static helpers find no view until Start has claimed
 * the instance.
 */
#include "ingame_ui/PopupSystem.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/CueModelView.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupStorePack.h"
#include "services/EventTracking.h"
#include "services/MobileNotification.h"

namespace Korvane::UI::Popup {

namespace {

void Log(const std::string& line) {
    engine::Log::Info("[PopupSystem] " + line);
}

template <class T> void SetActive(const engine::Ref<T>& widget, bool value) {
    if (widget) widget->gameObject().SetActive(value);
}

// A non-template overload wins over the template for a game object reference, which has no
// gameObject() to go through.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

} // namespace

bool PopupSystem::IsVisible() {
    PopupSystem* view = Instance();
    return view && view->Root().activeInHierarchy();
}

// The view is looked up when the button is pressed instead of being captured, so the button data
// may outlive the view it was made under.
ButtonDataPtr PopupSystem::HideButton(std::string text) {
    return std::make_shared<ButtonData>(std::move(text), [] {
        if (PopupSystem* view = Instance()) view->ChangeScreen(false, true, true);
    });
}

void PopupSystem::Awake() {
    PopupBase::Awake();
    fadeLoop = true;
    unscaleTime = true;
    // The config is made once and kept, because registering and unregistering must both name the
    // same one. It is not registered here, only when the screen turns active.
    m_backConfig = std::make_shared<Core::BackManager::BackConfig>(
        BACK_ORDER, [this] { Back(); }, true);
}

// Only the first view to start claims the instance and survives scene loads; a later one leaves it
// alone. The default close button is null until this has run.
void PopupSystem::Start() {
    if (!s_instance) {
        s_instance = this;
        engine::DontDestroyOnLoad(popupInstanceRoot ? popupInstanceRoot.Get() : &gameObject());
    }
    s_defaultClose = HideButton(engine::ui::Localization::Current().Get("GENERIC_CLOSE"));
}

void PopupSystem::OnDestroy() {
    // A second view being destroyed must not clear the instance held by the first.
    if (s_instance.Get() == this || !s_instance) s_instance.Reset();
    Core::BackManager::UnregisterBack(m_backConfig);
}

void PopupSystem::OnApplicationPause(bool paused) {
    if (!paused) Korvane::Mobile::Notification::MobileNotification::DeleteNotifications();
}

void PopupSystem::Show(const std::string& title, const std::string& desc, ButtonDataPtr close, ButtonDataPtr confirm,
                       ButtonDataPtr ad, std::shared_ptr<PopupData::BaseOptions> options) {
    Show(std::make_shared<PopupData>(title, desc, std::move(close), std::move(confirm), std::move(ad),
                                     std::move(options)));
}

// An empty text hides its label, and a later non-empty one shows it again. Offer relies on this by
// passing two empty strings.
void PopupSystem::SetText(engine::ui::Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->gameObject().SetActive(!text.empty());
}

// Null data or options are refused before the history is touched, so every record stored here has
// options to dereference. PreviousPopup passes false for saveOnHistory because its record is
// already on top.
void PopupSystem::Show(PopupDataPtr data, bool saveOnHistory) {
    if (!data || !data->Options) {
        engine::Log::Error("[PopupSystem] a popup needs its options; not shown");
        return;
    }
    if (saveOnHistory) {
        // At the limit only the newest record is kept, as the one to go back to. With ten stored,
        // the next show leaves two: the former top and the new record.
        if (m_history.size() >= HISTORY_LIMIT) {
            PopupDataPtr top = m_history.back();
            m_history.clear();
            m_history.push_back(std::move(top));
            Log("Clear history");
        }
        Log("Add: " + data->Title);
        m_history.push_back(data);
    }
    const PopupData::BaseOptions& options = *data->Options;
    SetText(title.Get(), data->Title);
    SetText(description.Get(), data->Description);
    if (description) {
        // An empty or unknown set name falls back to the default atlas, so a set chosen by the
        // previous popup does not stay on the label.
        const auto pack = options.EmojiPack.empty() ? emojiPacks.end() : emojiPacks.find(options.EmojiPack);
        description->spriteAtlas = pack != emojiPacks.end() ? pack->second : defaultPack;
    }
    if (background) background->Setup(options.BackgroundReaction);
    SetActive(buttonsRoot, data->PositiveButton || data->NegativeButton);

    // The cast gives null for a plain or absent button. A price in Bills therefore goes to
    // billButton alone, while betButton and confirmButton are handed null.
    auto price = std::dynamic_pointer_cast<CurrencyButtonData>(data->PositiveButton);
    using C = CurrencyCore::CurrencyUI::Currency;
    if (billButton) billButton->Setup(price && price->Currency == C::Bills ? price : nullptr);
    if (betButton) betButton->Setup(price && price->Currency == C::Bets ? price : nullptr);
    if (confirmButton) confirmButton->Setup(price ? nullptr : data->PositiveButton);
    if (closeButton) closeButton->Setup(options.AlternativeCloseButton ? nullptr : data->NegativeButton);
    if (redCloseButton) redCloseButton->Setup(options.AlternativeCloseButton ? data->NegativeButton : nullptr);
    if (adButton) adButton->Setup(data->ADButton);
    SetActive(titleBackground, options.TitleWithBackground);

    LayoutPanels(options);
    const auto* starOptions = dynamic_cast<const PopupData::StarOptions*>(&options);
    ShowLevelFeedback(starOptions ? starOptions->Level : -1);
    // The history must not be cleaned on opening, or the record just added would be lost.
    ChangeScreen(true, false, true);
}

void PopupSystem::LayoutPanels(const PopupData::BaseOptions& options) {
    const auto* star = dynamic_cast<const PopupData::StarOptions*>(&options);
    const auto* booster = dynamic_cast<const PopupData::BoosterOptions*>(&options);
    const auto* store = dynamic_cast<const PopupData::StoreOptions*>(&options);
    const auto* cue = dynamic_cast<const PopupData::CueOptions*>(&options);
    const auto* bundle = dynamic_cast<const PopupData::OfferOptions*>(&options);
    // Only a level's popup shows the precision mark; it never lingers into the next popup.
    SetActive(levelPrecision, star && star->LevelPrecision);
    if (star) {
        ResetFade(-1);
        // Toggles below the star count are lit: with Stars at 2, indexes 0 and 1 are on and index
        // 2 is off.
        for (size_t i = 0; i < stars.size(); ++i)
            if (stars[i]) stars[i]->SetIsOn(static_cast<int>(i) < star->Stars, false);
    } else if (store) {
        // Icons are matched by pointer, so options without a pack hide every icon.
        for (PopupStorePack* pack : boostersStoreIcons)
            if (pack) pack->SetShown(pack == store->Pack);
    } else if (cue) {
        const auto showCard = [this](engine::ui::Text* card, CueData* data) {
            if (!card) return;
            if (showCue)
                showCue(*card, data);
            else
                card->SetText(data ? data->LocalizedName() : std::string());
        };
        showCard(cueEquipped.Get(), cue->FirstCue);
        showCard(cueReward.Get(), cue->SecondCue);
        if (cueEquippedModel) CueModelView::Show(*cueEquippedModel, cue->FirstCue);
        if (cueRewardModel) CueModelView::Show(*cueRewardModel, cue->SecondCue);
    } else if (bundle && populateOffer) {
        // The offer panel is filled before it is switched on below.
        populateOffer(*bundle);
    }
    SetActive(offer, bundle != nullptr);
    SetActive(popupWarper, bundle == nullptr);
    SetActive(starsHolder, star != nullptr);
    SetActive(boosterHolder, booster != nullptr);
    SetActive(boostersShop, store != nullptr);
    SetActive(cueWarper, cue != nullptr);

    // One locked booster is enough to hide the free booster button; without a database none counts
    // as locked.
    bool anyLocked = false;
    if (Consts::gameDB)
        for (const auto& b : Consts::gameDB->Boosters())
            anyLocked = anyLocked || (b && b->Locked());
    SetActive(freeBooster, booster && booster->ShowFreeBooster && !anyLocked);
    // A negative level, as LevelFail passes, hides the double reward.
    SetActive(doubleReward, star && star->Level >= 0);
}

void PopupSystem::ChangeScreen(bool state, bool cleanHistory, bool doAnimation) {
    if (doAnimation) {
        if (engine::ui::Animator* anim = animator.Get()) {
            // The flag is set before the trigger so that it is already in place when the
            // transition starts.
            anim->SetBool("Clean History", cleanHistory);
            anim->SetTrigger(state ? "Show" : "Hide");
        }
        return;
    }
    engine::GameObject& root = Root();
    // Back is registered or unregistered only on a real change. Showing a second popup over an
    // open one has was and state both true, so the config is not registered twice.
    const bool was = root.activeSelf();
    if (was != state) {
        if (state)
            Core::BackManager::RegisterBack(m_backConfig);
        else
            Core::BackManager::UnregisterBack(m_backConfig);
    }
    root.SetActive(state);
    RefreshUI(was != state);
    if (cleanHistory) m_history.clear();
}

// With A and B stored, B is dropped and A is shown again without being stored twice. When the last
// one goes, the view hides instead.
void PopupSystem::PreviousPopup() {
    if (m_history.empty()) return;
    Log("Was: " + m_history.back()->Title);
    m_history.pop_back();
    if (m_history.empty()) {
        ChangeScreen(false, false, true);
        return;
    }
    Log("Now: " + m_history.back()->Title);
    Show(m_history.back(), false);
}

void PopupSystem::Back() {
    if (!IsVisible() || m_history.empty()) return;
    // The pointer is copied because the callback may pop or clear the history, which could
    // otherwise destroy the button while its callback runs.
    const ButtonDataPtr negative = m_history.back()->NegativeButton;
    if (negative && negative->Callback) negative->Callback();
}

void PopupSystem::BindFeedback(engine::ui::Button* button, int level, int value) {
    if (!button) return;
    // Only the current show's level: handlers of an earlier show go with this rebinding.
    button->onClick.RemoveOwner(this);
    button->onClick.AddListener(
        [this, level, value] {
            if (Profile* profile = Profile::current()) profile->SetLevelFeedback(level, value);
            SetActive(levelFeedback, false);
            if (levelFeedbackLike) levelFeedbackLike->onClick.RemoveOwner(this);
            if (levelFeedbackDislike) levelFeedbackDislike->onClick.RemoveOwner(this);
            EventTracking::LevelRating(std::to_string(level), value == LIKE_VALUE);
        },
        this);
}

void PopupSystem::ShowLevelFeedback(int level) {
    Profile* profile = Profile::current();
    // Stored ratings are 1 or -1, so 0 means not rated yet. A negative level stops the test before
    // the profile is asked.
    const bool show = level >= 0 && profile && profile->GetLevelFeedback(level) == 0;
    SetActive(levelFeedback, show);
    if (!show) return;
    BindFeedback(levelFeedbackLike.Get(), level, LIKE_VALUE);
    BindFeedback(levelFeedbackDislike.Get(), level, DISLIKE_VALUE);
}

void PopupSystem::CleanFX() {
    if (m_cueFX) engine::Destroy(m_cueFX.Get());
    // The reference is reset so that a second call has nothing left to destroy.
    m_cueFX.Reset();
}

void PopupSystem::SetLayer(engine::GameObject& object, int layer, bool includeChildren) {
    if (includeChildren)
        object.SetLayerRecursively(layer);
    else
        object.SetLayer(layer);
}

} // namespace Korvane::UI::Popup
