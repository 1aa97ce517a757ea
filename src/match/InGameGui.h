#pragma once

#include "table/InMatchInterface.h"

#include <string>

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

    // The registered interface, or null; also the table's in-match interface.
    static InGameGui* Current();
    static void SetCurrent(InGameGui* gui);
};
