#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/BackManager.h"
#include "foundation/uikit/UI3DMesh.h"
#include "ingame_ui/PopupBase.h"
#include "ingame_ui/PopupData.h"

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

class Booster;

namespace Korvane::UI::Popup {

class PopupButtonAd;
class PopupButtonCurrency;
class PopupStorePack;

// The one modal popup of the game, for the menus and the match alike. Kept across scene loads.
//
// Open a popup kind through a static entry point: Confirm (two buttons), Notification (close
// only), Buy (a price), LevelComplete / LevelFail / LevelConfirm (stars, ads), Cue, BuyBooster,
// Offer. For anything else build a PopupData and call Instance()->Show(data).
// Every show is queued on the history: a popup opened over another covers it, and
// PreviousPopup() (or the back key, which runs the top popup's negative button) returns to the
// one below. Close with DefaultClose / HideButton(...) (hide and forget the history) or
// ChangeScreen(false, cleanHistory, animated). Texts are shown as given: localise them first.
// The widgets are made by PopupSystem::Create with the one popup frame (PopupFrame).
class PopupSystem final : public PopupBase {
public:
    static constexpr int LIKE_VALUE = 1;
    static constexpr int DISLIKE_VALUE = -1;
    static constexpr size_t HISTORY_LIMIT = 10;
    static constexpr int BACK_ORDER = 80;

    // sprite-set name -> atlas of its inline sprites
    using PackRelation = std::map<std::string, std::string>;

    // The widgets; any may be missing but levelFeedback (and the store icons for BuyBooster).
    engine::Ref<engine::GameObject> popupWarper;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::GameObject> cueWarper;
    engine::Ref<engine::ui::Text> cueEquipped, cueReward;
    // The two cues of a cue popup in 3D, each under its name; missing ones leave the names alone.
    engine::Ref<UI3DMesh> cueEquippedModel, cueRewardModel;
    engine::Ref<engine::GameObject> boostersShop;
    engine::Ref<PopupButtonAd> freeBooster;
    std::vector<PopupStorePack*> boostersStoreIcons;
    engine::Ref<PopupButtonCurrency> betButton, billButton;
    engine::Ref<PopupButtonAd> adButton;
    engine::Ref<engine::GameObject> titleBackground;
    std::vector<engine::Ref<engine::ui::Animator>> titleLightEffects;
    engine::Ref<engine::GameObject> levelPrecision;
    engine::Ref<engine::GameObject> starsHolder;
    std::vector<engine::Ref<engine::ui::Toggle>> stars;
    engine::Ref<engine::GameObject> boosterHolder;
    engine::Ref<engine::GameObject> levelFeedback;
    engine::Ref<engine::ui::Button> levelFeedbackLike, levelFeedbackDislike;
    engine::Ref<PopupButtonAd> doubleReward;
    // The bundle offer panel; the offer widget fills it through populateOffer.
    engine::Ref<engine::GameObject> offer;
    std::function<void(const PopupData::OfferOptions&)> populateOffer;
    // The cue cards fill themselves through this when set; else the cue's name is shown.
    std::function<void(engine::ui::Text& card, CueData* cue)> showCue;
    std::string defaultPack;
    PackRelation emojiPacks;

    // Builds the view with its widgets and animator on a new object; the first view that starts
    // becomes Instance.
    static PopupSystem* Create();

    static PopupSystem* Instance() { return s_instance.Get(); }
    static bool IsVisible();
    static const ButtonDataPtr& DefaultClose() { return s_defaultClose; }
    // A button that hides the view, animated, and forgets the history.
    static ButtonDataPtr HideButton(std::string text);

    static void Confirm(const std::string& title, const std::string& description, ButtonDataPtr close,
                        ButtonDataPtr confirm, bool titleBackground = true, bool alternativeCloseButton = false,
                        const std::string& emojiPack = {});
    static void Notification(const std::string& title, const std::string& description, bool backgroundInteractable,
                             bool titleBackground = false, bool alternativeCloseButton = false,
                             const std::string& emojiPack = {});
    static void LevelComplete(const std::string& title, const std::string& description, int level, int reward,
                              bool precision, int stars, ButtonDataPtr confirmData, ButtonDataPtr close);
    static void LevelFail(const std::string& title, const std::string& description,
                          std::shared_ptr<CurrencyButtonData> confirm, ButtonDataPtr close, int stars);
    static void Cue(const std::string& title, const std::string& description, CueData* topCue, CueData* bottomCue,
                    ButtonDataPtr close, ButtonDataPtr confirm);
    static void BuyBooster(Booster& booster, std::function<void()> onConfirm, std::function<void()> onCancel,
                           int cost = -1, int quantity = -1);
    static void Buy(const std::string& title, const std::string& description,
                    std::shared_ptr<CurrencyButtonData> buyButton, ButtonDataPtr close);
    static void Offer(std::shared_ptr<PopupData::OfferOptions> options);
    static void LevelConfirm(const std::string& title, const std::string& description, int starCount,
                             ButtonDataPtr close, std::shared_ptr<CurrencyButtonData> confirm, bool lockUI = false,
                             bool showLevelPrecision = false);

    void Show(const std::string& title, const std::string& description, ButtonDataPtr close, ButtonDataPtr confirm,
              ButtonDataPtr ad, std::shared_ptr<PopupData::BaseOptions> options);
    void Show(PopupDataPtr data, bool saveOnHistory = true);
    void ChangeScreen(bool state, bool cleanHistory = true, bool doAnimation = true);
    void PreviousPopup();
    void ShowLevelFeedback(int level);
    static void SetText(engine::ui::Text* label, const std::string& text);
    void GiveFreeBooster();
    void CleanFX();
    static void SetLayer(engine::GameObject& object, int layer, bool includeChildren = false);

    std::vector<PopupDataPtr>& HistoryData() { return m_history; }
    const Core::BackManager::Config& BackConfig() const { return m_backConfig; }
    engine::Ref<engine::GameObject>& CueFX() { return m_cueFX; }
    engine::GameObject* PopupOffer() const { return offer.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Back in focus: the notifications the player has seen meanwhile go.
    void OnApplicationPause(bool paused) override;

private:
    void Back();
    void LayoutPanels(const PopupData::BaseOptions& options);
    void BindFeedback(engine::ui::Button* button, int level, int value);
    Booster* RandomBooster();
    void ReleaseGameLocks();

    inline static engine::Ref<PopupSystem> s_instance;
    inline static ButtonDataPtr s_defaultClose;

    std::vector<PopupDataPtr> m_history;
    Core::BackManager::Config m_backConfig;
    engine::Ref<engine::GameObject> m_cueFX;
    std::mt19937 m_random{20261227u};
};

} // namespace Korvane::UI::Popup
