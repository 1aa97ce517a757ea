#include "menus/MainMenu.h"

#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/uikit/InternetChecker.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/PostMatchFlow.h"
#include "ingame_ui/TimedButton.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "menus/MainMenuGUI2.h"

namespace Korvane::UI {

using Korvane::Core::BackManager;

MainMenu::MainMenu() : BackConfig(std::make_shared<BackManager::BackConfig>(1, nullptr, false)) {
    BackConfig->Callback = [this] { OnBackKey(); };
    // The match's post-match flow can't see the menus; it hands over through these.
    PostMatchFlow::Menu.autoOpenPopup = [](bool open, float delay) {
        AutoOpenPopup = open;
        AutoOpenPopupDelay = delay;
    };
    PostMatchFlow::Menu.startOnCareer = [] { MainMenuGUI2::SetStartOnState(MenuStates::Career); };
    // Every way out of a finished match against the computer (the popups, giving an undo up)
    // comes back through the referee's exit.
    GameManager::MenuReopen = [](int careerLevel) {
        if (careerLevel >= 0)
            ReopenCareerCasino();
        else
            OpenOnEnable = Panel::Classic;
    };
}

void MainMenu::ShowPanel(Panel panel) {
    if (CurrentScreen) ScreenHistory.push_back(CurrentScreen);
    for (auto& [key, object] : panelRelation) {
        if (!object) continue;
        object->SetActive(key == panel);
        if (key == panel) {
            CurrentScreen = object;
            engine::Log::Info("ShowPanel: " + object->name());
        }
    }
}

void MainMenu::ShowPanel(engine::GameObject* target) {
    if (!target || CurrentScreen.Get() == target) return;
    if (CurrentScreen) ScreenHistory.push_back(CurrentScreen);
    if (GetPanel(target) == Panel::Unknow) {
        target->SetActive(true);
        return;
    }
    for (auto& [key, object] : panelRelation) {
        if (!object) continue;
        object->SetActive(object.Get() == target);
        if (object.Get() == target) {
            CurrentScreen = object;
            engine::Log::Info("ShowObject: " + object->name());
        }
    }
}

void MainMenu::RegisterOnHistory(engine::GameObject* screen) {
    if (CurrentScreen) ScreenHistory.push_back(CurrentScreen);
    CurrentScreen = screen;
    engine::Log::Info("RegisterOnHistory: " + (screen ? screen->name() : std::string()));
}

void MainMenu::Back() {
    if (CurrentScreen) CurrentScreen->SetActive(false);
    CurrentScreen = nullptr;
    engine::Log::Info("Back");
    // A screen destroyed since it was pushed is passed over rather than shown.
    while (!ScreenHistory.empty() && !ScreenHistory.back())
        ScreenHistory.pop_back();
    if (!ScreenHistory.empty())
        ShowPanel(ScreenHistory.back().Get());
    else
        ShowPanel(Panel::Main);
    if (!ScreenHistory.empty()) ScreenHistory.pop_back();
}

void MainMenu::OnBackKey() {
    if (!ScreenHistory.empty() && GetPanel(CurrentScreen.Get()) != Panel::CasinosLevels) {
        Back();
        return;
    }
    engine::Log::Info("Quit");
    if (auto* running = engine::Engine::CurrentOrNull()) running->RequestQuit();
}

void MainMenu::OpenCasinoPanel(const std::shared_ptr<CasinoData>&) {
    OpenOnEnable = Panel::CasinosLevels;
}

void MainMenu::ReopenCareerCasino() {
    // The casino of the level just played, which "next level" may have carried past the one picked.
    const ServerController* holder = ServerController::instance();
    if (holder && holder->careerLevel > 0 && Consts::gameDB)
        for (const auto& casino : Consts::gameDB->Casinos())
            if (casino && holder->careerLevel - 1 >= casino->MinLevel() && holder->careerLevel - 1 < casino->MaxLevel())
                CasinoSelected = casino;
    OpenCasinoPanel(CasinoSelected);
}

MainMenu::Panel MainMenu::GetPanel(const engine::GameObject* object) const {
    if (!object) return Panel::Unknow;
    for (const auto& [key, o] : panelRelation)
        if (o.Get() == object) return key;
    return Panel::Unknow;
}

void MainMenu::OnCurrencyFail(Currency currency, int) {
    using Popup::ButtonData;
    using Popup::PopupSystem;
    auto& texts = engine::ui::Localization::Current();
    const auto hide = [] {
        if (auto* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
    };
    auto close = std::make_shared<ButtonData>(texts.Get("GENERIC_CANCEL"), hide);
    auto confirm = std::make_shared<ButtonData>(texts.Get("GENERIC_YES"), [this, hide] {
        hide();
        ShowPanel(Panel::Shop);
    });
    // A gem shortage says gems, as the match's own prompt does.
    const bool gems = currency == Currency::Gem;
    PopupSystem::Confirm(texts.Get(gems ? "MENU_INSUFICIENT_BILLS_TITLE" : "MENU_INSUFICIENT_CHIPS_TITLE"),
                         texts.Get(gems ? "MENU_INSUFICIENT_BILLS_DESC" : "MENU_INSUFICIENT_CHIPS_DESC"), close,
                         confirm, true);
}

void MainMenu::StupidWkit() {
    gameObject().SetActive(true);
}

engine::Routine MainMenu::SyncDate() {
    engine::Log::Info("Checking if need to sync date");
    if (DateTimeServerU::synced() || DateTimeServerU::syncing()) co_return;
    auto online = engine::WaitUntil{[] { return Korvane::Core::InternetChecker::IsInternetAvailable(true); }};
    co_await online;
    engine::Log::Info("Syncing Date");
    if (!DateTimeServerU::synced() && !DateTimeServerU::syncing())
        DateTimeServerU::SyncTime(std::vector<std::string>{});
    // Waiting for a sync that failed would never end: the answer ends the wait either way.
    auto answered = engine::WaitWhile{[] { return DateTimeServerU::syncing(); }};
    co_await answered;
    if (!DateTimeServerU::synced()) {
        engine::Log::Warning("[MainMenu] The server clock did not sync; the menu runs on device time");
        co_return;
    }
    TimedButton::DateSynced();
}

void MainMenu::OnEnable() {
    BackManager::RegisterBack(BackConfig);
    ShowPanel(OpenOnEnable);
    if (Profile* profile = Profile::current())
        m_failHandle = profile->OnCurrencyFail.Add([this](Currency c, int32_t v) { OnCurrencyFail(c, v); }, this);
    StartRoutine(SyncDate());
}

void MainMenu::OnDisable() {
    BackManager::UnregisterBack(BackConfig);
    if (Profile::hasInstance())
        if (Profile* profile = Profile::current()) profile->OnCurrencyFail.RemoveOwner(this);
    m_failHandle = 0;
}

void MainMenu::ForgetForTests() {
    OpenOnEnable = Panel::Main;
    CasinoSelected.reset();
    LevelSelected.reset();
    AutoOpenPopup = false;
    AutoOpenPopupDelay = 0.0f;
    TutorialForcePopupPlay = false;
}

} // namespace Korvane::UI
