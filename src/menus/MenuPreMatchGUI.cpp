/*
 * Fills the versus screen from the profile and the match state holder, then runs its timed
 * sequence. Show switches the menu state and the labels at once and starts Versus, which waits out
 * the fade, starts the stake's count-up and passes the finish callback to the currency bar.
 */
#include "menus/MenuPreMatchGUI.h"

#include "boot/Consts.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "ingame_ui/CurrencyGUI.h"
#include "match/ServerController.h"
#include "menus/MainMenuGUI2.h"

#include <regex>

namespace {

void Set(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

void MenuPreMatchGUI::Show(const std::string& opponentName, const std::string&, const std::string& matchName,
                           int matchBet, std::function<void()> onFinish) {
    MainMenuGUI2* menu = MainMenuGUI2::hasInstance() ? MainMenuGUI2::instance() : nullptr;
    if (menu && !menu->canPerformUIAction()) return;
    if (menu) menu->ChangeState(MenuStates::PreMatch);
    Profile* profile = Profile::current();
    Set(m_title, RichTitle(matchName));
    m_bet = matchBet;
    Set(m_playerName, profile ? profile->name() : std::string());
    Set(m_playerBet, "0");
    Set(m_playerRank, profile ? profile->rank() : std::string());
    Set(m_opponentName, opponentName);
    Set(m_opponentBet, "0");
    const ServerController* holder = ServerController::instance();
    // The opponent's rank follows from the level in the holder, so the holder must be filled
    // before Show; without one, level 1 is used.
    Set(m_opponentRank,
        engine::ui::Localization::Current().Get(Profile::RankKey(GameMath::GetRank(holder ? holder->otherLevel : 1))));
    StartRoutine(Versus(std::move(onFinish)));
}

// "[FF0000]Cup[-]" becomes Cup between a color=#FF0000 tag and its closing tag. Brackets holding
// anything but six hex digits or a single dash stay as they are.
std::string MenuPreMatchGUI::RichTitle(const std::string& colored) {
    static const std::regex open(R"(\[([0-9A-Fa-f]{6})\])");
    const std::string tagged = std::regex_replace(colored, open, "<color=#$1>");
    return std::regex_replace(tagged, std::regex(R"(\[-\])"), "</color>");
}

engine::Routine MenuPreMatchGUI::Versus(std::function<void()> onFinish) {
    MainMenuGUI2* menu = MainMenuGUI2::hasInstance() ? MainMenuGUI2::instance() : nullptr;
    // With the default 0.21 second fade this waits 0.63 seconds.
    co_await engine::WaitSeconds{(menu ? menu->tweenDuration() : 0.21f) + EXTRA_WAIT_SECONDS};
    StartRoutine(BetCountUp(BET_COUNT_SECONDS));
    CurrencyGUI* bar = menu ? menu->currencyGUI() : nullptr;
    // Without a bar, a routine of its own waits and then calls the callback. It takes both values
    // as parameters because they are kept in the coroutine's frame, while captures would die with
    // the temporary lambda.
    if (bar)
        bar->UpdateGoldGUI(0, Consts::CURRENCY_ANIMATION_SPEED, AFTER_COUNT_SECONDS, std::move(onFinish));
    else
        StartRoutine([](float wait, std::function<void()> finish) -> engine::Routine {
            co_await engine::WaitSeconds{wait};
            if (finish) finish();
        }(Consts::CURRENCY_ANIMATION_SPEED + AFTER_COUNT_SECONDS, std::move(onFinish)));
}

// A stake of 200 shows 100 at 0.42 of 0.84 seconds. The loop ends before the ratio reaches 1, so
// the exact stake is written after it.
engine::Routine MenuPreMatchGUI::BetCountUp(float duration) {
    float t = 0.0f;
    while (true) {
        t += engine::Time::Get().unscaledDeltaTime;
        if (t / duration >= 1.0f) break;
        const std::string shown = std::to_string(
            engine::Mathf::RoundToInt(engine::Mathf::Lerp(0.0f, static_cast<float>(m_bet), t / duration)));
        Set(m_playerBet, shown);
        Set(m_opponentBet, shown);
        co_await engine::NextFrame{};
    }
    Set(m_playerBet, std::to_string(m_bet));
    Set(m_opponentBet, std::to_string(m_bet));
}
