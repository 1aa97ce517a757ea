// The end of a match: who won, the level-end line and the booking of a won match.
#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/Chalk.h"
#include "data/CueData.h"
#include "data/DataEnvironment.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveOperation.h"
#include "foundation/framework/GameValues.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/InGameServerController.h"
#include "match/MatchTracking.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"

namespace {
using Plimber::Game::GameValues;

// Decides who won, reports the level-end line and books the result in the counters, the profile
// and the save. ActivateMenuButtons is the way in for a match played out: it freezes the cue and
// the clock, settles IsWinner, sends the line and calls GameFinished for a win. GameForfeited
// takes the same two steps with a forfeit. The line has to be sent before the booking, because the
// booking can put the first cue back in the player's hands and the line names the equipped one.
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}

// A counter that is not defined is logged and left alone, so a missing definition does not stop
// the booking.
void AddToCounter(const std::string& id, int value) {
    if (GameValues::ContainsCounter(id))
        GameValues::AddValue(value, {id});
    else
        engine::Log::Warning("[GameManager] No counter " + id);
}

void SetCounter(const std::string& id, int value) {
    if (GameValues::ContainsCounter(id))
        GameValues::SetValue(id, value);
    else
        engine::Log::Warning("[GameManager] No counter " + id);
}
} // namespace

// Passing false just lowers the flag. Passing true acts once, since a raised flag makes later
// calls return, so the match is not judged twice. The caller passes in cachedIsMyQueue, the side
// to blame, which may differ from the holder's present value.
void GameManager::ActivateMenuButtons(bool value, bool cachedIsMyQueue) {
    ServerController* holder = Holder();
    if (!holder) return;
    if (!value) {
        holder->menuButtonsIsActive = false;
        return;
    }
    if (holder->menuButtonsIsActive) return;
    holder->menuButtonsIsActive = true;
    CueController* cue = cueController.Get();
    if (cue) {
        cue->SetEnabled(false);
        if (cue->fsm) cue->fsm->SetEnabled(false);
    }
    SetCalculateShotTime(false);

    const bool vsComputer = PlayWithAI();
    const BallController* first = FirstHitBall.Get();
    // The order of these tests is the order of precedence. A forbidden pocket or running out goes
    // against the side in cachedIsMyQueue: when the player runs out of balls it is true and
    // IsWinner becomes false. A forced result comes next, and ForceLose beats ForceWin if both are
    // set.
    if (PottedForbiddenHole || OutOfTimeOrTurns) {
        IsWinner = !cachedIsMyQueue;
    } else if (ForceWin || ForceLose) {
        IsWinner = ForceWin && !ForceLose;
    } else if (!AfterRemainedBlackBall && !AfterOtherRemainedBlackBall) {
        // Neither side was on the black yet, so the side at the table loses.
        IsWinner = !holder->IsMyQueue;
    } else if (holder->IsMyQueue) {
        // The player wins on the black by having cleared the group first and keeping the cue ball
        // on the table.
        IsWinner = AfterRemainedBlackBall && !MainBallIsOut;
        // Against the computer, touching a ball of the wrong group first turns that win into a
        // loss. Without a recorded first hit the result stands.
        if (vsComputer && !MainBallIsOut && first && !first->IsBlack() && AfterRemainedBlackBall &&
            first->ballType != ballType)
            IsWinner = false;
    } else {
        // The mirror case on the opponent's turn: the player wins if the opponent was not yet on
        // the black or lost the cue ball with it.
        IsWinner = AfterOtherRemainedBlackBall ? OtherMainBallIsOut : true;
        if (vsComputer && !OtherMainBallIsOut && first && !first->IsBlack() && AfterOtherRemainedBlackBall &&
            first->ballType == ballType)
            IsWinner = true;
    }
    // An opponent who gave up or dropped out overrides whatever the table said. This comes last
    // for that reason.
    if (!vsComputer && InGameServerController::hasInstance()) {
        const InGameServerController* watchdog = InGameServerController::instance();
        if (watchdog->otherForfeit() || watchdog->otherDisconnected) IsWinner = true;
    }
    // Overwrites the turn with the result, so it must follow the tests above that still read whose
    // turn it was.
    holder->IsMyQueue = !IsWinner;
    holder->SendRPCToServer("SetCoinsToPlayerClient", {holder->myNetworkPlayer, holder->coins});
    SendLevelEndEvent(false);
    if (IsWinner) GameFinished(true, 0, false, holder->matchXP);
    if (InGameGui* gui = InGameGui::Current()) gui->ShowPostMatch(*this, IsWinner);
    Korvane::Core::PlayerData::Save();
}

int GameManager::StarsComplete() const {
    const InGameGui* gui = InGameGui::Current();
    return gui ? gui->StarsComplete() : 0;
}

// Joins the match's figures into underscore-separated fields, where position is the only thing
// that tells them apart. Success is -1 for a forfeit, 1 for a win and 0 for a loss.
void GameManager::SendLevelEndEvent(bool forfeit) {
    const ServerController* holder = Holder();
    const CueController* cue = cueController.Get();
    if (!holder) return;
    MatchTracking::LevelEnd line;
    line.levelNum = holder->careerLevel;
    line.success = forfeit ? -1 : (IsWinner ? 1 : 0);
    const Profile* profile = Profile::current();
    const Chalk* chalk = profile ? profile->EquipedChalk() : nullptr;
    const std::string chalkUsed = chalk && chalk->id == "chalk_default" ? "0" : "1";
    line.levelHelp = chalkUsed + "_" + std::to_string(m_usedGhost) + "_" + std::to_string(m_usedUndo) + "_" +
                     std::to_string(m_usedGlove) + "_" + std::to_string(m_usedExtraBalls);
    const int formationBalls = cue ? cue->BallsInPlayCount() + 1 : 0;
    // With 10 shots, 7 balls in play and a target of 50 this reads 10_8_50.
    line.levelInitials = std::to_string(holder->maxShots) + "_" + std::to_string(formationBalls) + "_" +
                         std::to_string(holder->PointsTarget);
    const int playerPotted = cue ? static_cast<int>(cue->PlayerPottedBalls().size()) : 0;
    // Precision is sent as 4 in place of the star count: 3 shots left, 7 balls potted and 2 stars
    // give 3_7_2, or 3_7_4 for a precise match.
    line.levelResults = std::to_string(shotsCount) + "_" + std::to_string(playerPotted) + "_" +
                        (AchievePrecision() ? std::string("4") : std::to_string(StarsComplete()));
    switch (gameRule) {
    case GameRule::Solo:
        line.levelCategory = holder->PointsTarget > 0 ? 1 : 0;
        break;
    case GameRule::Simple:
        line.levelCategory = 3;
        break;
    default:
        line.levelCategory = 2;
        break;
    }
    if (profile)
        if (auto equipped = profile->equipedCue()) line.levelCue = equipped->ID;
    if (MatchTracking::Get().levelEnd) MatchTracking::Get().levelEnd(line);
}

void GameManager::GameFinished(bool isWinner, int, bool forfeit, int matchExp) {
    // One booking per match, whichever screen asks again.
    if (IsGameFinished) return;
    IsGameFinished = true;
    // The whole booking (counters, stars, experience, gold, the lent cue, the player tables) is one
    // operation on the save: a kill leaves the match booked whole or not at all.
    engine::SaveOperation booking;
    ServerController* holder = Holder();
    auto* menu = MenuControllerGenerator::controller();
    Profile* profile = Profile::current();
    if (menu && menu->tutorial) {
        menu->tutorial = false;
        if (profile) profile->equipedCueIndex(0);
        SetCounter("c_tc", 1);
    }
    const bool vsComputer = PlayWithAI();
    if (holder && !vsComputer) engine::PreferenceStore::Current().DeleteKey("activeMatchRoomName");
    // Without a holder the level is -1, which fails both level tests below and keeps the career
    // untouched.
    const int level = holder ? holder->careerLevel : -1;
    if (isWinner) {
        AddToCounter(!vsComputer || (holder && holder->aiBot()) ? "c_omv" : "c_mv", 1);
        // Goes up with each booked win and back to 0 on a booked loss, so it holds the current run
        // of wins.
        AddToCounter("c_ws", 1);
        if (holder) {
            const std::string room = "c_rv" + std::to_string(holder->roomId());
            // Not every room has a counter, so a missing one passes without the warning
            // AddToCounter would log.
            if (GameValues::ContainsCounter(room)) GameValues::AddValue(1, {room});
        }
        if (profile && level >= 1) {
            const int stored = profile->GetLevelStars(level);
            // Stars do not go down: 2 stored and 1 earned keeps 2. With nothing stored yet the
            // result is written whatever it is.
            if (stored <= 0 || stored < StarsComplete()) profile->SetLevelStars(level, StarsComplete());
            if (AchievePrecision()) profile->SetLevelPrecision(level, true);
        }
    } else {
        SetCounter("c_ws", 0);
    }
    // Replaying an earlier level leaves the progress alone: level 3 with 5 stored changes nothing.
    if (profile && level >= 0 && isWinner && level >= profile->careerLevelsComplete())
        profile->careerLevelsComplete(level);
    // A forfeit earns nothing. Otherwise experience goes to winner and loser alike, and gold to
    // the winner.
    if (!forfeit && profile) {
        profile->AddExp(matchExp);
        if (isWinner && holder)
            profile->AddCurrency(Currency::Gold, holder->goldReward, false, true, Profile::CURRENCY_SOURCE_ENDLEVEL,
                                 true);
    }
    RemoveRewardedCue();
    // Fired ahead of the saves, so that what listeners change in the profile is still written with
    // this booking.
    onGameEnd.Fire(isWinner);
    if (Korvane::Core::DataEnvironment::Get().PlayerData) Korvane::Core::DataEnvironment::Get().PlayerData->SaveAsync();
    if (profile) profile->SaveData();
    booking.Commit();
}

void GameManager::GameForfeited() {
    SendLevelEndEvent(true);
    GameFinished(false, 0, true, 0);
}

// A stored number above zero names the cue on loan. Deleting the key makes a second call do
// nothing, which matters because both the booking and the way to the menu call this. The first cue
// is equipped so that the selection does not rest on the removed one.
void GameManager::RemoveRewardedCue() {
    auto& prefs = engine::PreferenceStore::Current();
    const int lent = prefs.GetInt("cueTrial", 0);
    if (lent <= 0) return;
    if (Profile* profile = Profile::current()) {
        profile->RemoveCue(lent);
        profile->equipedCueIndex(0);
    }
    prefs.DeleteKey("cueTrial");
}
