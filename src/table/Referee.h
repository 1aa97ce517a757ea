/*
 * Joins the state of a shot and a turn with the hooks the table calls on contacts, pots, shots and
 * turn changes. The pure hooks must be supplied by a concrete referee, while the clock switches,
 * the pocket lookup, the plain notices and the store have defaults. No setter guards the fields,
 * so a write is seen at once by the next reader, and stale values last until someone resets them.
 */
#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "table/BallType.h"

#include <string>
#include <vector>

namespace engine {
struct Collision;
}

class BallController;
class CueController;
class HoleController;

// The match referee as the table sees it. The match rules implement it; a practice table has none.
// Its fields are plain values the table reads and resets between shots.
class Referee : public engine::Behaviour {
public:
    bool CalculateShotTime = false;
    bool GamePaused = false;
    float ShotCurrentTime = 0.0f;
    GameRule gameRule = GameRule::Standard;
    BallType ballType = BallType::White;
    bool TableIsOpened = true;
    bool RemainedBlackBall = false;
    bool OtherRemainedBlackBall = false;
    bool AfterRemainedBlackBall = false;
    bool AfterOtherRemainedBlackBall = false;
    bool UseGuideline = true;
    // Compare or test this before use: it starts out empty.
    engine::Ref<BallController> FirstHitBall;
    bool NeedToChangeQueue = true;
    bool NeedToForceChangeQueue = false;
    bool SetMoveInTable = true;
    int FirstShotHitCount = 0;
    bool BlackBallInHolle = false;
    bool OtherBlackBallInHolle = false;
    bool PottedForbiddenHole = false;
    bool MainBallIsOut = false;
    bool OtherMainBallIsOut = false;
    bool IsBallsInMove = false;
    std::string GameInfoErrorText;
    bool OutOfTimeOrTurns = false;
    bool adjustPhysics = true;
    bool isFirstShot = true;
    int shotsCount = 0;
    std::string WantToBuy; // the item a purchase is awaited for
    // Plain pointers that this class does not own; an entry may outlive its pocket, so check it
    // with IsAlive as FindHoleById does.
    std::vector<HoleController*> holes;
    engine::Ref<CueController> cueController;

    virtual void BallCollision(BallController& ball, const engine::Collision& collision) = 0;
    virtual void PotBall(HoleController& hole, BallController& ball) = 0;
    virtual HoleController* FindHoleById(int holeId) const;
    virtual void OnShot() = 0;
    // Only the flag changes, so ShotCurrentTime stands where it was and ResumeCaulculatingTime can
    // go on from there.
    virtual void PauseCalculatingTime() { CalculateShotTime = false; }
    virtual void ResumeCaulculatingTime() { CalculateShotTime = true; }
    virtual void StartCalculateShotTime(float time) = 0;
    virtual void TurnChanged(bool isPlayerTurn) = 0;
    virtual void TurnContinue(bool isPlayerTurn) = 0;
    // Const, so asking about a ball cannot change the referee's fields.
    virtual bool ValidateMovement(BallController* ball, bool remainedBlackBall, BallType ballTarget) const = 0;
    virtual void ValidatePoolPoints() = 0;
    virtual void RemoveTurn(int removeCount) = 0;
    virtual void ActivateMenuButtons(bool value, bool cachedIsMyQueue) = 0;
    virtual void ShowGameInfoError(const std::string& info, float visibleTime) = 0;
    virtual void HideGameInfoError() = 0;
    virtual void ShowGameInfo(const std::string& info, float visibleTime) {
        (void)info;
        (void)visibleTime;
    }
    virtual void HideGameInfo() {}
    // Opens the currency store.
    virtual void ShowChipsStore() {}
};
