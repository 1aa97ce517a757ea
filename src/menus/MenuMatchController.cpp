/*
 * Starts matches against the computer and the paid practice table. A match start checks that the
 * menu is free, charges the stake, fills the match state holder and the controller, saves the
 * profile, and then goes to the versus screen or straight to the match scene. Practice runs
 * through a confirmation popup, a charge and a gold count-down, and clears the server controller
 * before loading the same scene. When the practice charge fails, a second popup offers the shop.
 */
#include "menus/MenuMatchController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/Currency.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/GameValues.h"
#include "ingame_ui/CurrencyUI.h"
#include "ingame_ui/PopupButtonData.h"
#include "ingame_ui/PopupSystem.h"
#include "match/ServerController.h"
#include "menus/MainMenuGUI2.h"
#include "menus/MenuPreMatchGUI.h"
#include "menus/ShopController.h"

#include <algorithm>

using Korvane::UI::Popup::ButtonData;
using Korvane::UI::Popup::PopupSystem;

namespace {

void HidePopupView() {
    if (auto* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
}

void LoadMatchScene() {
    if (auto* controller = MenuControllerGenerator::controller()) controller->LoadLevel(Consts::inGameSceneName);
}

} // namespace

void MenuMatchController::Awake() {
    InitSinglenton(false);
    m_menuRef = gameObject().GetComponent<MainMenuGUI2>();
}

// A missing menu counts as free, so matches can also start where no state menu sits on this
// object.
bool MenuMatchController::Busy() const {
    return m_menuRef && !m_menuRef->canPerformUIAction();
}

// The integer division drops the tenths towards zero. With skill 2 and level 10 the draw runs from
// -60 to 39, the offset from -6 to 3, and the result from 4 to 13 before the ceiling applies. The
// inner max keeps the upper bound at 1 or more, since std::clamp needs ordered bounds.
int MenuMatchController::DrawOpponentLevel(engine::Random& rng, int previousSkill, int myLevel, int aiMaxLevel) {
    const int r = rng.Range(-30 * previousSkill, 20 * previousSkill);
    return std::clamp(myLevel + r / 10, 1, std::max(1, aiMaxLevel));
}

void MenuMatchController::StartAIMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                                       const std::string& coloredTitle, const std::string& ingameIcon,
                                       const Callback& callback, bool instant) {
    // This has to come before the charge: the versus screen ignores Show while the menu is busy,
    // so the stake would be paid and the scene never loaded. A start refused here does not run the
    // callback; the later exits do.
    if (!instant && Busy()) return;
    Profile* profile = Profile::current();
    auto* controller = MenuControllerGenerator::controller();
    ServerController* holder = ServerController::instance();
    // Nothing is charged for a match that could not be held.
    if (!profile || !controller || !holder) {
        engine::Log::Error("[MenuMatchController] no profile, controller or match holder; no match started");
        if (callback) callback(false);
        return;
    }
    const bool paid = profile->ChargeCurrency(::Currency::Gold, details.Cost(), false, {});
    if (paid) {
        using Plimber::Game::GameValues;
        if (GameValues::ContainsCounter(PrefKeys::c_matchesPlayed))
            GameValues::AddValue(1, {PrefKeys::c_matchesPlayed});
        holder->IsMyQueue = true;
        holder->myName = profile->name();
        holder->myLevel = profile->level();
        holder->otherName = details.opponentName(careerLevel);
        // The draw reads AISkill while it still holds the previous match's value, so it must stay
        // above the assignment of the new skill below. It also needs myLevel, set just before.
        holder->otherLevel = DrawOpponentLevel(random ? *random : engine::Random::Shared(), controller->AISkill,
                                               holder->myLevel, details.aiMaxLevel());
        holder->careerLevel = careerLevel;
        holder->prize = reward.GoldReward();
        controller->playWithAI = true;
        controller->AISkill = std::clamp(details.aiLevel(), 1, 3);
        controller->aiAvatar = ingameIcon;
        holder->SetMatch(details, reward);
        // Saved before either branch below can leave the menu scene.
        profile->SaveData();
        // The versus screen gets the scene load as its finish callback, so the load waits for the
        // count-ups there. An instant start, or a menu without that screen, loads at once.
        if (instant || !m_preMatchRef) {
            LoadMatchScene();
        } else {
            const std::string opponent = details.opponentName(careerLevel >= 0 ? careerLevel + 1 : -1);
            m_preMatchRef->Show(opponent, ingameIcon, coloredTitle, reward.GoldReward(), LoadMatchScene);
        }
    }
    // Runs on a refused charge too, with false, and on a paid start after the versus screen or the
    // load has been requested.
    if (callback) callback(paid);
}

// Without a popup system there is nothing to confirm with, so the table opens directly;
// OpenPractice still charges for it.
void MenuMatchController::StartPractice() {
    if (!PopupSystem::Instance()) {
        OpenPractice();
        return;
    }
    auto& texts = engine::ui::Localization::Current();
    auto close = std::make_shared<ButtonData>(texts.Get("GENERIC_CANCEL"), HidePopupView);
    auto confirm = std::make_shared<Korvane::UI::Popup::CurrencyButtonData>(
        texts.Get("GENERIC_PLAY"), [this] { OpenPractice(); }, Korvane::UI::CurrencyCore::CurrencyUI::Currency::Bets,
        Consts::PRACTICE_COST);
    PopupSystem::Confirm(texts.Get("MENU_PRACTICE_TITLE"), texts.Get("MENU_PRACTICE_DESC"), close, confirm, true);
}

// The busy test precedes the charge, so a press during a fade costs nothing.
void MenuMatchController::OpenPractice() {
    if (Busy()) return;
    Profile* profile = Profile::current();
    if (!profile) return;
    if (!profile->ChargeCurrency(::Currency::Gold, Consts::PRACTICE_COST, true, {})) {
        ShowPracticeShort();
        return;
    }
    // Captures nothing, so it can be stored by the currency bar and run after this method has
    // returned. The server controller is cleared first, so the match scene does not start with the
    // one from an earlier match.
    const auto open = [] {
        MatchStateHolder::SetServerController(nullptr);
        auto* controller = MenuControllerGenerator::controller();
        if (!controller) return;
        if (controller->masterServerGUI) controller->masterServerGUI->SetActive(false);
        controller->LoadLevel(Consts::inGameSceneName);
    };
    // With a currency bar the scene load is handed over as the finish callback of the gold update;
    // without one it runs immediately.
    if (m_menuRef && m_menuRef->currencyGUI())
        m_menuRef->UpdateGoldGUI(0, 0.7056f, 0.21f, open);
    else
        open();
}

void MenuMatchController::ShowPracticeShort() {
    auto& texts = engine::ui::Localization::Current();
    auto close = std::make_shared<ButtonData>(texts.Get("GENERIC_CANCEL"), HidePopupView);
    auto confirm = std::make_shared<ButtonData>(texts.Get("GENERIC_YES"), [this] {
        HidePopupView();
        // The store may not have been opened yet: look among the inactive panels too.
        if (auto* store = engine::Engine::Current().FindObjectOfType<ShopController>(true))
            store->ShowCoinsShop();
        else if (m_menuRef)
            m_menuRef->ChangeState(MenuStates::Shop);
    });
    PopupSystem::Confirm(texts.Get("MENU_INSUFICIENT_BET_TITLE"), texts.Get("MENU_INSUFICIENT_BET_DESC"), close,
                         confirm, true);
}

// Opens the named scene as practice with no charge, popup or busy test; those belong to the paid
// route through OpenPractice.
void MenuMatchController::StartSceneAsPractice(const std::string& sceneName) {
    MatchStateHolder::SetServerController(nullptr);
    auto* controller = MenuControllerGenerator::controller();
    if (!controller) return;
    if (controller->masterServerGUI) controller->masterServerGUI->SetActive(false);
    controller->LoadLevel(sceneName);
}
