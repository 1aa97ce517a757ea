// The shot clock, the turns, the shots left and the score.
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/uikit/InternetChecker.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/PotComboController.h"
#include "match/ServerController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Counts the shot clock down frame by frame, passes the turn when it runs out, and keeps the shots
// left, the verdict on points and the animated score. A frame goes from Update to UpdateSubText
// and then UpdateClock, which hands a timed-out turn to TurnChanged; that sets the side, may take
// off a shot and tells the listeners. StartCalculateShotTime has to fill the clock before it runs,
// because a running clock at or below 1.0 counts as timed out. CalculateShotTime, GamePaused and
// the holder's IsMyQueue are the shared state that steers this path.
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
} // namespace

// The timed buttons wait for a synchronised clock. No wait here blocks the match: the routine
// only watches, and a failed sync ends it with the clock on device time.
engine::Routine GameManager::CheckServerClock() {
    if (DateTimeServerU::synced() || DateTimeServerU::syncing()) co_return;
    auto online = engine::WaitUntil{[] { return Korvane::Core::InternetChecker::IsInternetAvailable(true); }};
    co_await online;
    // Asked again after the wait, because another caller may have started or finished a sync while
    // this routine was waiting for the network.
    if (!DateTimeServerU::synced() && !DateTimeServerU::syncing())
        DateTimeServerU::SyncTime(std::vector<std::string>{});
    auto answered = engine::WaitWhile{[] { return DateTimeServerU::syncing(); }};
    co_await answered;
    if (!DateTimeServerU::synced()) {
        engine::Log::Warning("[GameManager] The server clock did not sync; the match runs on device time");
        co_return;
    }
    if (InGameGui* gui = InGameGui::Current()) gui->DateSynced();
}

// A time of zero or less leaves the clock as it was. The extra second pairs with the 1.0 threshold
// in UpdateClock: a time of 30 starts at 31 and runs out at 1, so 30 seconds pass at a
// ShotOutSpeed of 1. Without startWithTimerOn the clock is filled but not started.
void GameManager::StartCalculateShotTime(float time) {
    if (time <= 0.0f) return;
    shotTime = time;
    ShotCurrentTime = time + 1.0f;
    if (startWithTimerOn) SetCalculateShotTime(true);
}

void GameManager::SetCalculateShotTime(bool value) {
    CalculateShotTime = value;
}

// The flag has to go down along with the zero, or UpdateClock would take the emptied clock for a
// turn that ran out.
void GameManager::StopCalculateShotTime() {
    SetCalculateShotTime(false);
    ShotCurrentTime = 0.0f;
}

// UpdateSubText and UpdateClock use the holder unchecked and rely on the test here. Once the
// end-of-match buttons are up the clock stops, while the sub text is still refreshed.
void GameManager::Update() {
    ServerController* holder = Holder();
    if (!holder) return;
    UpdateSubText();
    if (holder->menuButtonsIsActive) return;
    UpdateClock(engine::Time::Get().deltaTime);
}

void GameManager::UpdateSubText() {
    const ServerController* holder = Holder();
    // Written every frame into a kept buffer, so the frame allocates nothing.
    std::string& text = m_subTextScratch;
    text.clear();
    char number[24];
    if (holder->PointsTarget > 0) {
        std::snprintf(number, sizeof number, "%d", holder->PointsTarget);
        text.append("Goal: Get ").append(number).append(" Points");
    }
    if (holder->timeLimit > 0.0f) {
        if (!text.empty()) text += "\n";
        // Whole seconds, rounded down: a limit of 60 with 12.3 played leaves 47.7 and shows 47.
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(std::floor(holder->timeLimit - TotalPlayerTime)));
        text.append("Time Remaining: ").append(number);
    }
    // The GUI is called just when the text differs from the last one sent, so in most frames the
    // work ends with this comparison.
    if (text != SubText) {
        SubText = text;
        if (InGameGui* gui = InGameGui::Current()) gui->UpdateSubText(SubText);
    }
}

void GameManager::UpdateClock(float dt) {
    ServerController* holder = Holder();
    const InGameGui* gui = InGameGui::Current();
    // In this branch the shot clock stands still but TotalPlayerTime goes on, whoever has the
    // turn. Further down it grows on the local player's turns alone.
    if (!CalculateShotTime || GamePaused || (gui && gui->NeedToPause()) || gameRule == GameRule::Solo) {
        TotalPlayerTime += dt * ShotOutSpeed;
        // Solo has no other side to pass to, so a requested change of turn is dropped every frame.
        if (gameRule == GameRule::Solo) NeedToChangeQueue = NeedToForceChangeQueue = false;
        return;
    }
    CueController* cue = cueController.Get();
    // While the cue is disabled neither the shot clock nor the player's time moves.
    if (cue && cue->enabled()) {
        ShotCurrentTime -= dt * ShotOutSpeed;
        if (holder->IsMyQueue) TotalPlayerTime += dt * ShotOutSpeed;
    }
    if (ShotCurrentTime <= 1.0f) {
        SetCalculateShotTime(false);
        ShotCurrentTime = 0.0f;
        GameInfoErrorText = engine::ui::Localization::Current().Get("GAME_RANOUTOFTIME");
        // On the player's own turn the other side is told over the network to place the cue ball;
        // on the computer's turn its state machine is told directly. With a remote opponent on
        // turn neither branch runs, and the turn is not passed from here.
        if (holder->IsMyQueue) {
            holder->SendRPCToServer("SetMoveInTable", {holder->otherNetworkPlayer});
            holder->ChangeQueue(false);
            TurnChanged(false);
        } else if (PlayWithAI()) {
            if (cue && cue->fsm) cue->fsm->setMoveInTable();
            holder->ChangeQueue(true);
            TurnChanged(true);
        }
        SetCalculateShotTime(true);
    }
    // IsMyQueue is read afresh below because a time-out may just have swapped the sides, and the
    // timer must go to the new one.
    if (InGameGui* bars = InGameGui::Current()) {
        // Two digits at most: the short-string buffer, no allocation per frame.
        const std::string text = gameRule == GameRule::Standard
                                     ? std::to_string(static_cast<int>(std::ceil(std::max(ShotCurrentTime, 0.0f))))
                                     : std::string();
        // With a shotTime of 30 and 15 left on the clock the fill is 1 - 15/30 = 0.5. A shotTime
        // of zero gives a full bar instead of a division by zero.
        const float fill = shotTime > 0.0f ? 1.0f - ShotCurrentTime / shotTime : 1.0f;
        bars->SetTurnTimer(holder->IsMyQueue, text, fill);
        bars->SetTurnTimer(!holder->IsMyQueue, std::string(), 1.0f);
    }
}

// The side is stored before anything is fired, so listeners already read the new IsMyQueue. A shot
// is taken off when the turn leaves the player, not when it comes back.
void GameManager::TurnChanged(bool isPlayerTurn) {
    if (ServerController* holder = Holder()) holder->IsMyQueue = isPlayerTurn;
    ShotInProgress = false;
    if (!isPlayerTurn) RemoveTurn(-1);
    if (InGameGui* gui = InGameGui::Current()) gui->ChangeDarkness(isPlayerTurn);
    if (playerTurnAnimation) playerTurnAnimation->SetActive(isPlayerTurn);
    if (enemyTurnAnimation) enemyTurnAnimation->SetActive(!isPlayerTurn);
    onTurnChange.Fire(isPlayerTurn);
    OnTurnEvent();
}

// The same side plays on, so neither IsMyQueue nor the shots left are touched.
void GameManager::TurnContinue(bool isPlayerTurn) {
    ShotInProgress = false;
    onTurnContinue.Fire(isPlayerTurn);
    OnTurnEvent();
}

// A negative count stands for one shot. Nothing is taken off when maxShots is zero or less, or
// while a combo is running.
void GameManager::RemoveTurn(int removeCount) {
    const ServerController* holder = Holder();
    if (!holder || holder->maxShots <= 0 || Korvane::Core::Combo::PotComboController::IsOnCombo()) return;
    SetShotsCount(shotsCount - (removeCount < 0 ? 1 : removeCount));
}

// The count stops at zero and the animation gets the real drop: taking 3 from 2 leaves 0 and
// animates 2.
void GameManager::SetShotsCount(int value) {
    const int next = value < 0 ? 0 : value;
    const int before = shotsCount;
    shotsCount = next;
    InGameGui* gui = InGameGui::Current();
    if (!gui) return;
    if (next < before) gui->ShotsCounterAnimation(before - next);
    if (next != before) gui->UpdateShotsCounterUI();
}

// Halving touches the pot term alone. With an onPotScore of 100 and modifiers of 0.5 for combos
// and 0.25 for moves, 2 balls, 1 combo and 4 moves give 200 + 50 + 100 = 350, or 250 with
// halfPotScore.
float GameManager::CalcScore(int ballPotted, int comboCount, int movesRemaining, bool halfPotScore) const {
    return (halfPotScore ? onPotScore * 0.5f : onPotScore) * static_cast<float>(ballPotted) +
           onPotScore * (comboBonusScoreModifier * static_cast<float>(comboCount)) +
           onPotScore * (movesBonusScoreModifier * static_cast<float>(movesRemaining));
}

// The running routine is stopped first, so that two of them do not write m_score in turn.
void GameManager::LerpScore(float from, float to, float speed) {
    if (m_scoreRoutine.IsRunning()) StopRoutine(m_scoreRoutine);
    m_scoreRoutine = StartRoutine(ScoreRoutine(from, to, speed));
}

engine::Routine GameManager::ScoreRoutine(float from, float to, float speed) {
    m_score = from;
    float elapsed = 0.0f;
    // The first pass writes the starting value, and the target is reached once elapsed gets to 1,
    // so a speed of 2 takes about half a second. If from is not below to, the loop is skipped and
    // the score is set at once.
    while (m_score < to && m_score < MaxScore) {
        m_score = engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(elapsed));
        elapsed += speed * engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    m_score = to;
}

void GameManager::ValidatePoolPoints() {
    const ServerController* holder = Holder();
    // Standard matches have no points standing.
    if (!holder || holder->PointsTarget <= 0 || gameRule == GameRule::Standard) return;
    const int target = holder->PointsTarget;
    // The player is tested first, so if both sides have reached the target the player wins.
    if (PlayerPoints >= target) {
        OtherBlackBallInHolle = true;
        ForceWin = true;
        ForceLose = false;
    } else if (OtherPoints >= target) {
        OtherBlackBallInHolle = true;
        ForceLose = true;
        ForceWin = false;
    } else {
        CueController* cue = cueController.Get();
        if (!cue || cue->BallsInPlayCount() < 1) return;
        ForceWin = PlayerPoints > OtherPoints;
        ForceLose = !ForceWin;
    }
    if (InGameGui* gui = InGameGui::Current()) gui->CalcStars();
    if (AchievePrecision()) StartRoutine(PrecisionRoutine());
}

bool GameManager::AchievePrecision() const {
    const ServerController* holder = Holder();
    const CueController* cue = cueController.Get();
    if (!holder || !cue) return false;
    // With a target the points must match it exactly: 52 points against a target of 50 do not
    // count as precise.
    if (holder->PointsTarget > 0 && PlayerPoints != holder->PointsTarget) return false;
    return cue->MissCount == 0;
}

// GamePaused holds the shot clock until the balls rest and the score has climbed to MaxScore. A
// lost cue controller also ends the first wait, so the pause cannot hang on it.
engine::Routine GameManager::PrecisionRoutine() {
    GamePaused = true;
    auto rests = engine::WaitUntil{[this] { return !cueController || cueController->allIsSleeping; }};
    co_await rests;
    LerpScore(m_score, MaxScore, 1.0f);
    auto done = engine::WaitUntil{[this] { return !m_scoreRoutine.IsRunning(); }};
    co_await done;
    GamePaused = false;
}
