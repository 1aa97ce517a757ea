#pragma once

#include "table/InMatchInterface.h"

#include <functional>
#include <string>
#include <vector>

class BallController;
class Booster;
class GameManager;

// What the match rules ask of the in-match interface (the HUD, its banners, the post-match flow).
// The interface registers itself while it lives; without one the calls are skipped.
class InGameGui : public InMatchInterface {
public:
    virtual void OnChageQueue(bool myTurn) = 0;
    virtual void ShowGameInfo(const std::string& text, float visibleTime, bool isError) = 0;
    virtual void HideGameInfo() = 0;
    virtual void UpdateShotsCounterUI() = 0;
    virtual void ShotsCounterAnimation(int difference) = 0;
    virtual void UpdatePointLimit() = 0;
    virtual void UpdateSubText(const std::string& text) = 0;
    virtual void ShowPostMatch(GameManager& referee, bool isWinner) = 0;
    // The popup view's two-button popup; texts already localised.
    virtual void Confirm(const std::string& title, const std::string& description, const ButtonData& close,
                         const ButtonData& confirm) {
        (void)title, (void)description, (void)close, (void)confirm;
    }
    // The lost-match popup with a priced retry; false when this interface can't show it, so that
    // nobody waits on an answer that can't come.
    virtual bool LevelFail(const std::string& title, const std::string& description, const CurrencyButtonData& confirm,
                           const ButtonData& close, int stars) {
        (void)title, (void)description, (void)confirm, (void)close, (void)stars;
        return false;
    }
    // The booster shop for one booster; the confirm runs after the view's buy attempt, paid or not.
    virtual void BuyBooster(Booster& booster, std::function<void()> onConfirm, std::function<void()> onCancel) {
        (void)booster, (void)onConfirm, (void)onCancel;
    }

    // The players' bars: the player's (playerBar) or the opponent's.
    virtual void ShowBarBalls(bool playerBar, const std::vector<BallController*>& balls) {
        (void)playerBar, (void)balls;
    }
    virtual void HideBarBall(bool playerBar, const BallController& ball) { (void)playerBar, (void)ball; }
    virtual void ChangeDarkness(bool isPlayerTurn) { (void)isPlayerTurn; }
    virtual void SetTurnTimer(bool playerBar, const std::string& text, float fill) {
        (void)playerBar, (void)text, (void)fill;
    }
    virtual void RefreshBars() {}
    // The server clock is synchronised: the timed buttons may fetch their records.
    virtual void DateSynced() {}
    // The player's bar counts the shots left into the score, then runs onEnd; false when no bar is
    // shown to do it, and the caller ends the match itself.
    virtual bool SliderPosAdd(std::function<void()> onEnd, bool isWinner) {
        (void)onEnd, (void)isWinner;
        return false;
    }
    // The stars reached on the score bar, and their recount.
    virtual int StarsComplete() const { return 0; }
    virtual void CalcStars() {}

    // The registered interface, or null; also the table's in-match interface.
    static InGameGui* Current();
    static void SetCurrent(InGameGui* gui);
};
