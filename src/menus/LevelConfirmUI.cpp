/*
 * Shows a chosen career level, starts its match when the bet button is pressed and offers the shop
 * when gold runs short. The first Setup stores the level, draws the booster and derives the texts,
 * then hands them to the second, which fills the widgets and applies the rule's objects. A press
 * goes through PlayWith to the match controller, whose answer comes back to CanPlay; a shortage
 * goes to CanPlay directly. Setup has to come before play, as PlayWith does nothing without a
 * level.
 */
#include "menus/LevelConfirmUI.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/CasinoData.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"
#include "ingame_ui/PopupButtonData.h"
#include "ingame_ui/PopupSystem.h"
#include "menus/CareerRules.h"
#include "menus/MenuMatchController.h"

#include <regex>

namespace Korvane::UI {

using Popup::ButtonData;
using Popup::PopupSystem;

namespace {

// Shows the sprite when the UI holds it; a picture the game has not drawn leaves the image as it is.
void Show(engine::ui::Image* image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    if (const auto* found = engine::Engine::Current().Service<engine::ui::UiResources>().FindSprite(sprite))
        image->sprite = found;
}

void HidePopupView() {
    if (auto* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
}

} // namespace

std::string LevelConfirmUI::Effect::LocalizedDisplayName() const {
    return engine::ui::Localization::Current().Get(displayName);
}

void LevelConfirmUI::Awake() {
    // Passing this as the listener's owner lets OnDestroy remove it, so a button that outlives the
    // screen does not call into it.
    if (betButton) betButton->onClick.AddListener([this] { PlayWithBet(); }, this);
}

void LevelConfirmUI::OnDestroy() {
    if (betButton) betButton->onClick.RemoveOwner(this);
}

std::shared_ptr<Booster> LevelConfirmUI::RandomBooster() {
    if (!Consts::gameDB || Consts::gameDB->Boosters().empty()) return nullptr;
    const auto& boosters = Consts::gameDB->Boosters();
    engine::Random& rng = random ? *random : engine::Random::Shared();
    // The upper bound has to be exclusive here: with three boosters, Range(0, 3) must give 0 to 2.
    return boosters[static_cast<size_t>(rng.Range(0, static_cast<int>(boosters.size())))];
}

int LevelConfirmUI::Stake() const {
    return Level ? Casino::CareerRules::Price(*Level, Casino.get()) : 0;
}

void LevelConfirmUI::Setup(std::shared_ptr<CasinoData> casino, std::shared_ptr<MatchCardData> card, int levelNumber) {
    Level = std::move(card);
    Casino = std::move(casino);
    LevelNumber = levelNumber;
    // The members are already replaced here, so a null card leaves the old texts on screen but
    // turns play off.
    if (!Level) {
        engine::Log::Warning("[LevelConfirmUI] no level to show");
        return;
    }
    BoosterReward = RandomBooster();
    if (BoosterReward) {
        engine::Log::Info("[LevelConfirmUI] booster reward " + BoosterReward->ID());
        // The booster goes into the level's own rewards, which PlayWith later hands to the match,
        // so the icon and the reward come from one draw. With no boosters to draw from, the
        // rewards stay as they were.
        Level->rewards().SetBoosterReward(*BoosterReward);
        Show(boosterRandomIcon.Get(), BoosterReward->Icon());
    }
    const auto found = gamemodeRename.find(Level->details().rule());
    const std::string mode = found != gamemodeRename.end() ? found->second.LocalizedDisplayName() : std::string();
    const Profile* profile = Profile::current();
    const int stake = Stake();
    // One stake fills both the bet and the ticket text. The enemy is named after the level's
    // region and pictured by its in-game icon.
    Setup(levelNumber, Casino ? Casino->Logo() : std::string(),
          Casino ? Casino->LevelConfirmBackground() : std::string(), mode, stake, stake,
          profile ? profile->name() : std::string(), {}, engine::ui::Localization::Current().Get(Level->RegionName()),
          Level->IngameIcon());
}

void LevelConfirmUI::Setup(int levelNumber, const std::string& logoSprite, const std::string& backgroundSprite,
                           const std::string& gamemodeText, int bet, int tickets, const std::string& player,
                           const std::string& playerSprite, const std::string& enemy, const std::string& enemySprite) {
    auto& texts = engine::ui::Localization::Current();
    if (level) level->text = texts.Format("MENU_LEVEL", {std::to_string(levelNumber)});
    Show(logo.Get(), logoSprite);
    Show(background.Get(), backgroundSprite);
    Show(playerIcon.Get(), playerSprite);
    Show(enemyIcon.Get(), enemySprite);
    if (gamemode) gamemode->text = gamemodeText;
    if (betCost) betCost->text = "x" + std::to_string(bet);
    if (ticketCost) ticketCost->text = "x" + std::to_string(tickets);
    if (playerName) playerName->text = player;
    if (enemyName) enemyName->text = enemy;
    if (Level) RefreshRule(Level->details().rule(), gamemodeRename);
}

void LevelConfirmUI::RefreshRule(GameRule rule, const GamemodeRename& map) {
    engine::Log::Info(std::string("Refresh rule ") + MatchDetails::RuleName(rule));
    // The other rules' targets are set first and the chosen rule's last, so an object listed under
    // both ends in the chosen state. If two rules with enable true share an object, the first pass
    // turns it off for the rule not chosen and the second turns it on again. A rule missing from
    // the map gets only the first pass.
    for (const auto& [key, effect] : map) {
        if (key == rule) continue;
        for (const auto& target : effect.targets)
            if (target) target->SetActive(!effect.enable);
    }
    if (const auto chosen = map.find(rule); chosen != map.end())
        for (const auto& target : chosen->second.targets)
            if (target) target->SetActive(chosen->second.enable);
}

void LevelConfirmUI::PlayWith(int) {
    if (!Level) return;
    // Short of the stake, the screen's own popup is the one the player sees.
    const Profile* profile = Profile::current();
    // A missing match controller or profile takes the same route as a shortage of gold.
    if (!menuMatch || !profile || !profile->HaveCurrency(::Currency::Gold, Level->details().Cost())) {
        CanPlay(false);
        return;
    }
    const engine::Ref<LevelConfirmUI> self(this);
    // The answer may come after the screen is gone, so the callback holds a Ref instead of this.
    menuMatch->StartCareerMatch(
        Level->details(), Level->rewards(), LevelNumber, Level->Title(), Level->IngameIcon(),
        [self](bool paid) {
            if (LevelConfirmUI* screen = self.Get()) screen->CanPlay(paid);
        },
        false);
}

void LevelConfirmUI::CanPlay(bool canEnter) {
    // An accepted match locks the button, so a second press cannot start another; a refusal
    // unlocks it.
    if (betButton) betButton->interactable = !canEnter;
    engine::Log::Info(std::string("Can Play ? ") + (canEnter ? "True" : "False"));
    if (canEnter) {
        if (Level) RefreshRule(Level->details().rule(), activateIfGamemodeChoose);
        return;
    }
    if (!PopupSystem::Instance()) return;
    auto& texts = engine::ui::Localization::Current();
    const engine::Ref<LevelConfirmUI> self(this);
    // Both buttons close the popup even if the screen no longer exists; only the screen's event
    // depends on it.
    auto close = std::make_shared<ButtonData>(texts.Get("GENERIC_CANCEL"), [self] {
        HidePopupView();
        if (LevelConfirmUI* screen = self.Get()) screen->popupCancel.Invoke();
    });
    auto confirm = std::make_shared<ButtonData>(texts.Get("GENERIC_YES"), [self] {
        HidePopupView();
        if (LevelConfirmUI* screen = self.Get()) screen->popupShop.Invoke();
    });
    PopupSystem::Confirm(texts.Get("MENU_INSUFICIENT_CHIPS_TITLE"), texts.Get("MENU_INSUFICIENT_CHIPS_DESC"), close,
                         confirm, true, false, {});
}

std::string LevelConfirmUI::GameModeName(const MatchCardData* card) const {
    if (!card) return {};
    const auto found = gamemodeRename.find(card->details().rule());
    if (found == gamemodeRename.end()) return {};
    const std::string name = found->second.LocalizedDisplayName();
    auto& texts = engine::ui::Localization::Current();
    // Matches a non-empty key with no braces inside it; static because building a regex is costly.
    static const std::regex KEY(R"(\{([^{}]+)\})");
    std::string out;
    auto last = name.cbegin();
    // Replaces each key in braces with its text and leaves an unknown key as written. If only MODE
    // has a text, "Ball", then "{MODE} x {NONE}" becomes "Ball x {NONE}".
    for (std::sregex_iterator it(name.begin(), name.end(), KEY), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        const std::string key = m[1].str();
        out += texts.Has(key) ? texts.Get(key) : m[0].str();
        last = m[0].second;
    }
    out.append(last, name.cend());
    return out;
}

} // namespace Korvane::UI
