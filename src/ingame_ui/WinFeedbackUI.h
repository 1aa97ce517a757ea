#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Image;
class Slider;
class Text;
} // namespace engine::ui
class GameManager;

namespace Korvane::UI::InGame {

class RewardFeedback;

// A win panel: draws and grants the match's card rewards, shows level, prize and experience, and
// fills the experience bar level by level. The referee has already booked the match.
class WinFeedbackUI : public engine::Behaviour {
public:
    engine::Ref<GameManager> gameManager;
    engine::ui::Text* levelNumber = nullptr;
    std::string levelNumberText = "Level {0}";
    engine::ui::Text* levelBetReward = nullptr;
    std::string levelBetText = "x{0}";
    engine::ui::Text* levelXPReward = nullptr;
    std::string levelXPText = "+{0} xp";
    std::vector<RewardFeedback*> rewardFeedbacks;
    engine::ui::Image* playerProfile = nullptr;
    engine::ui::Slider* playerXP = nullptr;
    float duration = 2.0f;
    float delay = 0.75f;

    // The bar's runs from one level and progress to another: one per level passed.
    static std::vector<std::pair<float, float>> BarRuns(int startLevel, float startProgress, int endLevel,
                                                        float endProgress);
    const std::vector<std::string>& Rewards() const { return m_rewards; }

    void OnEnable() override;

private:
    engine::Routine BarRoutine();
    std::vector<std::string> m_rewards;
};

} // namespace Korvane::UI::InGame
