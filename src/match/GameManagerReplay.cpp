// Playing again, the next level and the match editor's replay: a refilled match state holder and
// a reloaded match scene.
#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "foundation/framework/GameValues.h"
#include "match/GameManager.h"
#include "match/ServerController.h"

#include <algorithm>

// Both other overloads and PlayAgain end here. The charge comes before the first write to the
// holder or menu, so a refused payment or a missing profile, holder or menu returns false with the
// current match data untouched.
bool GameManager::SoftReset(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                            const std::string& ingameIcon, bool chargeUser) {
    Profile* profile = Profile::current();
    ServerController* holder = Holder();
    auto* menu = MenuControllerGenerator::controller();
    if (!profile || !holder || !menu) return false;
    // A failed charge raises the profile's own event, which opens the store prompt.
    if (!profile->ChargeCurrency(::Currency::Gold, chargeUser ? details.Cost() : 0, false, "RESETLEVEL")) return false;
    using Plimber::Game::GameValues;
    if (GameValues::ContainsCounter("c_mp")) GameValues::AddValue(1, {"c_mp"});

    // Read before AISkill is overwritten below, so the spread follows the skill of the match just
    // played. With skill 2, r lies between -60 and 40, which puts the opponent at most 6 levels
    // below or 4 above the player before clamping.
    const int skill = menu->AISkill;
    engine::Random& rng = random ? *random : engine::Random::Shared();
    const int r = rng.Range(skill * -30, skill * 20);
    holder->myName = profile->name();
    holder->myLevel = profile->level();
    holder->otherName = details.opponentName(careerLevel >= 0 ? careerLevel + 1 : -1);
    // The inner max keeps the upper bound at 1 or more; std::clamp is undefined when its upper
    // bound is below its lower one.
    holder->otherLevel = std::clamp(holder->myLevel + r / 10, 1, std::max(1, details.aiMaxLevel()));
    holder->careerLevel = careerLevel;
    holder->prize = reward.GoldReward();

    menu->playWithAI = true;
    menu->AISkill = std::clamp(details.aiLevel(), 1, 3);
    menu->aiAvatar = ingameIcon;
    holder->SetMatch(details, reward);
    profile->SaveData();
    menu->LoadLevel("Game");
    return true;
}

// The career level is looked up by address, not by content: a copied card is not found and
// levelNumber stays negative. Numbers start at 1, so the card at index 2 becomes level 3.
bool GameManager::SoftReset(const MatchCardData& match, int levelNumber, bool chargeUser) {
    if (levelNumber < 0 && Consts::gameDB) {
        const auto& career = Consts::gameDB->CarreerMatchData();
        for (size_t i = 0; i < career.size(); ++i)
            if (career[i].get() == &match) levelNumber = static_cast<int>(i) + 1;
    }
    return SoftReset(match.details(), match.rewards(), levelNumber, {}, chargeUser);
}

// Replays the held match with other limits and rule, without a charge. Reward, career level and
// avatar carry over, and a null ballFormation keeps the current formation.
bool GameManager::SoftReset(int maxShots, int timeLimit, int pointsTarget, GameRule rule,
                            const BallsFormation* ballFormation) {
    ServerController* holder = Holder();
    auto* menu = MenuControllerGenerator::controller();
    if (!holder || !holder->Details || !holder->Reward) return false;
    const BallsFormation formation = ballFormation ? *ballFormation : holder->Details->ballsFormation();
    const MatchDetails details(*holder->Details, maxShots, timeLimit, pointsTarget, formation, rule);
    const MatchReward reward = *holder->Reward;
    return SoftReset(details, reward, holder->careerLevel, menu ? menu->aiAvatar : std::string(), false);
}

// Needs a holder that has already been given a match. The empty icon passed on clears
// menu->aiAvatar, unlike the overload with limits, which keeps it.
bool GameManager::PlayAgain(bool chargeUser) {
    ServerController* holder = Holder();
    if (!holder || !holder->Details || !holder->Reward) {
        engine::Log::Warning("[GameManager] Nothing to play again");
        return false;
    }
    // Copies: the holder is refilled from them.
    const MatchDetails details = *holder->Details;
    const MatchReward reward = *holder->Reward;
    return SoftReset(details, reward, holder->careerLevel, {}, chargeUser);
}
