/*
 * Draws up to four random rewards when the panel is enabled, grants them, then fills in the
 * labels, the reward cards and the experience bar. The drawn ids stay in m_rewards by position,
 * and the card at an index shows the reward at that index. The bar is driven by a routine that
 * plays the pairs from BarRuns one after another. Match figures come from ServerController and the
 * bar's from Profile, and either may be missing.
 */
#include "ingame_ui/WinFeedbackUI.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/GameDataBase.h"
#include "data/MatchReward.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/RewardFeedback.h"
#include "match/ServerController.h"

namespace Korvane::UI::InGame {

namespace {
std::string Fill(std::string format, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself holds "{0}" can't make
    // the loop endless.
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}
} // namespace

// Going from level 3 at 0.6 to level 4 at 0.3 gives (0.6, 1.0) and (0.0, 0.3): a target below the
// run's start means the bar fills up first. The start level yields a run even when endLevel is
// lower.
std::vector<std::pair<float, float>> WinFeedbackUI::BarRuns(int startLevel, float startProgress, int endLevel,
                                                            float endProgress) {
    std::vector<std::pair<float, float>> runs;
    for (int level = startLevel; level <= endLevel || level == startLevel; ++level) {
        const float from = level == startLevel ? startProgress : 0.0f;
        const float to = endProgress < from ? 1.0f : endProgress;
        runs.emplace_back(from, to);
        if (level >= endLevel) break;
    }
    return runs;
}

void WinFeedbackUI::OnEnable() {
    const ServerController* holder = ServerController::instance();
    // Four empty slots replace the last draw; a slot left empty grants nothing and hides its card
    // below.
    m_rewards.assign(4, std::string());
    if (holder && holder->Reward && holder->Reward->RandomReward) {
        const ::RandomReward& draws = *holder->Reward->RandomReward;
        const char* keys[] = {"common", "rare", "legendary", "boosters"};
        for (size_t i = 0; i < 4; ++i)
            m_rewards[i] = draws.GetRandomReward(keys[i]);
        for (size_t i = 0; i < 4; ++i) {
            if (m_rewards[i].empty()) continue;
            if (i == 3)
                ::RandomReward::GiveCardBoosterReward(m_rewards[i], 1);
            else
                ::RandomReward::GiveCardCueReward(m_rewards[i], 1);
        }
    }
    if (holder) {
        if (levelNumber) levelNumber->SetText(Fill(levelNumberText, std::to_string(holder->careerLevel)));
        if (levelBetReward) levelBetReward->SetText(Fill(levelBetText, std::to_string(holder->prize)));
        if (levelXPReward) levelXPReward->SetText(Fill(levelXPText, std::to_string(holder->matchXP)));
    }
    if (playerXP) {
        // Set at once, so the bar doesn't show an old value while BarRoutine waits out its delay.
        if (const Profile* profile = Profile::current()) playerXP->SetValue(profile->expPercent(), false);
        StartRoutine(BarRoutine());
    }
    const GameDataBase* db = Consts::gameDB;
    for (size_t i = 0; i < rewardFeedbacks.size(); ++i) {
        RewardFeedback* card = rewardFeedbacks[i];
        if (!card) continue;
        const bool shown = i < m_rewards.size() && !m_rewards[i].empty();
        card->gameObject().SetActive(shown);
        if (!shown || !db) continue;
        const Booster* booster = nullptr;
        for (const auto& b : db->Boosters())
            if (b && b->ID() == m_rewards[i]) {
                booster = b.get();
                break;
            }
        // The id is tried as a booster first; when Setup returns false, the same card is set up as
        // a cue.
        if (!card->Setup(booster)) card->Setup(db->FindCue(m_rewards[i]));
    }
}

engine::Routine WinFeedbackUI::BarRoutine() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    const Profile* profile = Profile::current();
    if (!profile || !playerXP) co_return;
    // The match was booked when it ended: the bar shows where that left the player.
    const int startLevel = profile->level();
    const float startProgress = profile->expPercent();
    for (const auto& [from, to] : BarRuns(startLevel, startProgress, profile->level(), profile->expPercent())) {
        float elapsed = 0.0f;
        // The duration is per run, so two runs take twice as long. Zero or less skips the loop,
        // and with it the division.
        while (elapsed < duration) {
            const float s = elapsed / duration;
            // Eases in and out: a quarter of the way through, the factor is 0.156, so a run from
            // 0.6 to 1.0 stands at about 0.66.
            playerXP->SetValue(from + (to - from) * (s * s * (3.0f - 2.0f * s)), false);
            elapsed += engine::Time::Get().deltaTime;
            co_await engine::EndOfFrame{};
        }
        // The last step inside the loop falls short of the end, so the exact value is written
        // here.
        playerXP->SetValue(to, false);
        co_await engine::NextFrame{};
    }
}

} // namespace Korvane::UI::InGame
