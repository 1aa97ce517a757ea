/*
 * Fills one cue card from catalogue data and the player's state, and turns its buttons into
 * equips, comparisons and purchases. Setup binds a cue and a controller to the card and ends in
 * RefreshUI, which redraws the stats, the level, the lock and the stars from the stored cue.
 * RefreshUI finishes with OnCueChange, the part that depends on which cue is equipped;
 * PlayerData's event also runs that part alone. Awake has to read the price labels before the
 * first refresh writes over them, because their built text is the template. The buying methods
 * hand the charge to PlayerData and then update the card from the resulting state.
 */
#include "menus/CueUI.h"

#include "boot/Consts.h"
#include "data/CueData.h"
#include "data/Currency.h"
#include "data/DataEnvironment.h"
#include "data/EconomyHooks.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ingame_ui/PopupSystem.h"
#include "menus/CueUIController.h"

#include <cctype>
#include <cmath>

namespace Korvane::UI::Inventory {

using Korvane::Core::PlayerData;
namespace ui = engine::ui;

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// Builds the localization key by appending the rarity and upper-casing the whole, so "rare" looks
// up "CUE_RARITY_RARE". The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string RarityText(const std::string& rarity) {
    std::string key = "CUE_RARITY_" + rarity;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ui::Localization::Current().Get(key);
}

// A missing or empty label falls back to "{0}", so filling the template then gives the bare price.
std::string TemplateOf(ui::Text* label) {
    return label && !label->text.empty() ? label->text : std::string("{0}");
}

} // namespace

// The templates are kept apart from the labels because RefreshUI replaces the label text with a
// filled-in price. Read after that, the text would no longer hold the placeholder, and later
// prices could not be put in.
void CueUI::Awake() {
    m_billsTemplate = TemplateOf(billsLockText.Get());
    m_betTemplate = TemplateOf(betLockText.Get());
}

void CueUI::Start() {
    // The event carries only an ID. An ID the database does not know, or a missing database,
    // becomes null, which OnCueChange takes as "some other cue is equipped". Passing this as the
    // owner is what lets OnDestroy take the handler off again.
    PlayerData::OnCueChange.Add(
        [this](const std::string& id) {
            const GameDataBase* db = Consts::gameDB;
            OnCueChange(db ? db->FindCue(id) : nullptr);
        },
        this);
    if (equip) equip->onClick.AddListener([this] { Equip(); });
    if (compare) compare->onClick.AddListener([this] { Compare(); });
    if (levelLockButton) levelLockButton->onClick.AddListener([this] { GoToUnlockLevel(); });
    if (betLockButton) betLockButton->onClick.AddListener([this] { BuyBets(); });
    if (billsLockButton) billsLockButton->onClick.AddListener([this] { BuyBills(); });
    if (upgrade) upgrade->onClick.AddListener([this] { UpgradeOrBuy(); });
}

void CueUI::OnEnable() {
    RefreshUI();
}

// The event belongs to PlayerData and its handler captures this card's raw pointer, so the handler
// must go before the card does. The effect is an object of its own and is destroyed here too.
void CueUI::OnDestroy() {
    PlayerData::OnCueChange.RemoveOwner(this);
    if (equip) equip->onClick.RemoveAllListeners();
    if (compare) compare->onClick.RemoveAllListeners();
    if (levelLockButton) levelLockButton->onClick.RemoveAllListeners();
    if (betLockButton) betLockButton->onClick.RemoveAllListeners();
    if (billsLockButton) billsLockButton->onClick.RemoveAllListeners();
    if (upgrade) upgrade->onClick.RemoveAllListeners();
    CleanFX();
}

// Null data marks an unused slot: the card hides itself, and the null m_data makes the refresh and
// purchase methods return early. A null cueModel is accepted as well and leaves the picture's
// colours as they were.
void CueUI::Setup(CueUIController* controller, CueData* data, const CueModel* cueModel, bool showFX) {
    m_data = data;
    m_controller = controller;
    // The card is switched on before the RefreshUI at the end, which does nothing for an object
    // that is inactive in the hierarchy.
    gameObject().SetActive(data != nullptr);
    if (!data) return;
    SetText(cueName.Get(), data->LocalizedName());
    if (rarity) {
        const auto sprite = rarityRelation.find(data->Rarity);
        if (sprite != rarityRelation.end()) rarity->SetSprite(sprite->second);
    }
    SetText(rarityName.Get(), RarityText(data->Rarity));
    if (cueModel) {
        if (cueShaft) cueShaft->color = cueModel->shaftColor;
        if (cueButt) cueButt->color = cueModel->buttColor;
        if (showFX && !cueModel->cueFx.empty() && cueRenderer) {
            // The old effect is removed before the new one is made, so a card holds one at a time.
            // It goes even if no template is registered under the new name.
            CleanFX();
            auto& templates = engine::Templates::Get();
            if (templates.Has(cueModel->cueFx)) {
                m_cueFX = templates.Instantiate(cueModel->cueFx, &cueRenderer->transform());
                if (m_cueFX) SetLayer(*m_cueFX, cueRenderer->layer(), true);
            }
        }
    }
    RefreshUI();
}

void CueUI::RefreshUI() {
    // A card under an inactive parent skips the work here; OnEnable calls this method again once
    // the card becomes active.
    if (!m_data || !gameObject().activeInHierarchy()) return;
    const CueData& cue = *m_data;
    const bool unlocked = cue.IsUnlocked();
    // A locked cue is previewed at the level it would start with.
    const int level = unlocked ? cue.Level() : cue.DefaultLevel;
    const int cards = cue.Cards();
    // Level 0 reads the stats of level 1, while the level label and the card cost below still use
    // 0.
    const CueStats::Stats stats = cue.Stats.StatOnLevel(level == 0 ? 1 : level);

    const auto& env = Korvane::Core::DataEnvironment::Get();
    // The flag decides where each bar starts. With a lowest stat of 2, a highest of 10 and a value
    // of 4, the bar is 25% full when it starts at 2 and 40% full when it starts at 0.
    const auto bar = [&](ui::Slider* slider, float min, float max, float value) {
        SetupBar(slider, useMinStatsHasMinSlider ? min : 0.0f, max, value);
    };
    bar(forceBar.Get(), env.MinStats.power, env.MaxStats.power, stats.power);
    bar(aimBar.Get(), env.MinStats.aim, env.MaxStats.aim, stats.aim);
    bar(timeBar.Get(), env.MinStats.time, env.MaxStats.time, stats.time);
    bar(movesBar.Get(), env.MinStats.moves, env.MaxStats.moves, stats.moves);

    auto& texts = ui::Localization::Current();
    const int required = cue.CardCostPerLevel(level);
    SetText(cueLevel.Get(), std::to_string(level));
    if (cueCount) {
        cueCount->text =
            ui::Localization::FillPlaceholders("{0}/{1}", {std::to_string(cards), std::to_string(required)});
        cueCount->gameObject().SetActive(level < cue.MaxLevel);
    }
    if (cueLevelBar) {
        // A level without a card price counts as full.
        cueLevelBar->maxValue = 1.0f;
        // The casts keep the fraction: 5 cards of 20 give 0.25, where integer division would give
        // 0.
        cueLevelBar->SetValue(required > 0 ? static_cast<float>(cards) / static_cast<float>(required) : 1.0f, false);
    }
    if (upgrade) upgrade->interactable = level < cue.MaxLevel;

    // Levels count from 1 here, so 0 or an empty casino ID means that no career level unlocks the
    // cue. ReasonOf applies the same test.
    const bool hasUnlockLevel = !cue.LevelToUnlockCasino.empty() && cue.LevelToUnlock >= 1;
    SetText(levelLockText.Get(), unlocked || !hasUnlockLevel
                                     ? std::string()
                                     : texts.Format("CUE_UNLOCK_AT", {std::to_string(cue.LevelToUnlock)}));
    SetText(betLockText.Get(), ui::Localization::FillPlaceholders(m_betTemplate, {std::to_string(cue.CostBets)}));
    SetText(billsLockText.Get(), ui::Localization::FillPlaceholders(m_billsTemplate, {std::to_string(cue.CostBills)}));

    if (rarity) rarity->gameObject().SetActive(unlocked);
    SetActive(lockedRoot.Get(), !unlocked);
    SetActive(unlockedRoot.Get(), unlocked);

    // ReasonOf names a button only if the card has it, so one of the three buttons is shown or,
    // when no reason applies, the fallback. The result does not depend on whether the cue is
    // unlocked; lockedRoot and unlockedRoot carry that.
    const LockReason reason = ReasonOf(cue, levelLockButton.Get() != nullptr, billsLockButton.Get() != nullptr,
                                       betLockButton.Get() != nullptr);
    if (levelLockButton) levelLockButton->gameObject().SetActive(reason == LockReason::Level);
    if (billsLockButton) billsLockButton->gameObject().SetActive(reason == LockReason::Bills);
    if (betLockButton) betLockButton->gameObject().SetActive(reason == LockReason::Bets);
    SetActive(lockedFallback.Get(), reason == LockReason::None);

    for (size_t k = 0; k < stars.size(); ++k)
        if (stars[k]) stars[k]->SetIsOn(StarOn(cue.Rarity, stats.power, static_cast<int>(k)), false);

    if (unlocked)
        ifUnlocked.Fire();
    else
        ifLocked.Fire();
    OnCueChange(EquippedCue());
}

// Cues are matched by ID, not by pointer. The card of the equipped cue gets the halo and loses its
// equip and compare buttons; null counts as no match.
void CueUI::OnCueChange(const CueData* cue) {
    if (!gameObject().activeInHierarchy()) return;
    const bool same = cue && m_data && cue->ID == m_data->ID;
    if (equip) equip->interactable = !same;
    if (compare) compare->interactable = !same;
    if (same && m_controller) {
        // The equipped cue always leads a comparison.
        m_controller->CompareSelected.clear();
        // With the list just cleared, this press adds the card as the only entry. That is fewer
        // than two, so the controller also shows again the slots that a finished comparison had
        // hidden.
        m_controller->OnComparePressed(this);
    }
    SetActive(cueHalo.Get(), same);
    if (greyOutLockedCues && m_data) {
        const bool grey = !m_data->IsUnlocked();
        if (cueShaft) cueShaft->greyscale = grey;
        if (cueButt) cueButt->greyscale = grey;
    }
}

// The order of the tests is the priority: career level, then bills, then bets. A cue costing 5
// bills and 200 bets, with no career level, gives Bills if the card has that button and Bets if it
// has only the bet button.
CueUI::LockReason CueUI::ReasonOf(const CueData& cue, bool levelButton, bool billsButton, bool betButton) {
    if (levelButton && !cue.LevelToUnlockCasino.empty() && cue.LevelToUnlock >= 1) return LockReason::Level;
    if (billsButton && cue.CostBills >= 1) return LockReason::Bills;
    if (betButton && cue.CostBets >= 1) return LockReason::Bets;
    return LockReason::None;
}

// The default rarity lights one star per two points of power, rounded down; other rarities round
// to nearest and light one more, because the comparison includes k itself. Power 6 lights stars 0
// to 2 for the default rarity and 0 to 3 for the others.
bool CueUI::StarOn(const std::string& rarityName, float power, int k) {
    if (rarityName == Korvane::Core::GameData_KEYS::cue_stats::entries::default_)
        return k < engine::Mathf::FloorToInt(power * 0.5f);
    return k <= engine::Mathf::RoundToInt(power * 0.5f);
}

void CueUI::SetupBar(ui::Slider* slider, float min, float max, float value) {
    if (!slider) return;
    if (min == max) {
        // Nothing to compare against: a full bar (a lower end above the top would invert it).
        slider->minValue = 0.0f;
        slider->maxValue = 1.0f;
        slider->SetValue(1.0f, false);
        return;
    }
    slider->minValue = min;
    slider->maxValue = max;
    slider->SetValue(value, false);
}

// Resetting the reference makes a second call do nothing, so Setup and OnDestroy can both call
// this without checking.
void CueUI::CleanFX() {
    if (m_cueFX) engine::Destroy(m_cueFX.Get());
    m_cueFX.Reset();
}

void CueUI::SetLayer(engine::GameObject& object, int layer, bool includeChildren) {
    Popup::PopupSystem::SetLayer(object, layer, includeChildren);
}

// Null when there is no player, no database or no match.
const CueData* CueUI::EquippedCue() const {
    const PlayerData* player = PlayerData::instance();
    if (!player || !Consts::gameDB) return nullptr;
    return Consts::gameDB->FindCue(player->EquippedCue);
}

// Ignores a locked cue and redraws nothing itself; the halo and buttons change when OnCueChange
// next runs.
void CueUI::Equip() {
    if (m_data && m_data->IsUnlocked()) m_data->Equip();
}

void CueUI::Compare() {
    if (m_controller) m_controller->OnComparePressed(this);
}

// The card counts levels from 1 and casinoUI from 0, so a cue unlocked at level 3 opens index 2.
// Without a bound casinoUI the button does nothing.
void CueUI::GoToUnlockLevel() {
    if (casinoUI && m_data && !m_data->LevelToUnlockCasino.empty())
        casinoUI(m_data->LevelToUnlockCasino, m_data->LevelToUnlock - 1);
}

// The currency travels as an int and is cast back here, so callers must pass a value of Currency.
// The card is redrawn from the player's state afterwards, whatever the purchase did.
void CueUI::Buy(int cost, int currency) {
    if (!m_data) return;
    // The charge, the cue and the equip are saved as one.
    PlayerData::Instance().PurchaseCue(m_data->ID, cost, static_cast<::Currency>(currency), m_data->DefaultLevel,
                                       equipAfterBuy);
    OnCueChange(EquippedCue());
    RefreshUI();
}

void CueUI::BuyBets() {
    if (!m_data) return;
    // The hook is optional and is called before the charge. Its second argument differs from the
    // one PurchasedViaOfferPopup sends.
    if (auto& hook = EconomyHooks::Get().unlockCue) hook(m_data->ID, "1");
    Buy(m_data->CostBets, static_cast<int>(::Currency::Gold));
}

void CueUI::BuyBills() {
    if (!m_data) return;
    Buy(m_data->CostBills, static_cast<int>(::Currency::Gem));
}

// Grants the cue at a cost of 0, with the same starting level and equip choice as Buy.
void CueUI::PurchasedViaOfferPopup() {
    if (!m_data) return;
    if (auto& hook = EconomyHooks::Get().unlockCue) hook(m_data->ID, "2");
    PlayerData::Instance().PurchaseCue(m_data->ID, 0, ::Currency::Gold, m_data->DefaultLevel, equipAfterBuy);
    OnCueChange(EquippedCue());
}

// Pays with cards, not gold or gems: an unlocked cue goes up a level, a locked one is bought. The
// level test matches the one that makes the button interactable in RefreshUI, so a cue at its top
// level spends nothing.
void CueUI::UpgradeOrBuy() {
    if (!m_data) return;
    const CueData& cue = *m_data;
    const bool unlocked = cue.IsUnlocked();
    const int level = unlocked ? cue.Level() : cue.DefaultLevel;
    if (level >= cue.MaxLevel) return;
    if (unlocked)
        cue.Upgrade(cue.CurrentCardCost());
    else
        PlayerData::Instance().PurchaseCue(cue.ID, cue.CurrentCardCost());
    RefreshUI();
}

} // namespace Korvane::UI::Inventory
