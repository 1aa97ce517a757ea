#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
}

// The versus screen of the older menu: both players, the stake counting up, the gold counting down,
// then the match scene.
class MenuPreMatchGUI final : public engine::Behaviour {
public:
    static constexpr float BET_COUNT_SECONDS = 0.84f;
    static constexpr float AFTER_COUNT_SECONDS = 1.68f;
    static constexpr float EXTRA_WAIT_SECONDS = 0.42f;

    engine::Ref<engine::ui::Text> m_title, m_playerName, m_playerRank, m_playerBet;
    engine::Ref<engine::ui::Text> m_opponentName, m_opponentRank, m_opponentBet;
    int m_bet = 0;

    // Nothing happens while the older menu is busy; onFinish then never runs.
    void Show(const std::string& opponentName, const std::string& opponentIcon, const std::string& matchName,
              int matchBet, std::function<void()> onFinish);

    // A title in the older markup ("[RRGGBB]text[-]") in the labels' own colour tags.
    static std::string RichTitle(const std::string& colored);

private:
    engine::Routine Versus(std::function<void()> onFinish);
    engine::Routine BetCountUp(float duration);
};
