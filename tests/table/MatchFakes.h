#pragma once

#include "table/InMatchInterface.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tabletest {

// A match state holder that keeps what the table asked of it, the relayed messages included.
class RecordingHolder : public MatchStateHolder {
public:
    GameRule rule = GameRule::Standard;
    std::vector<bool> changes;
    int aiShots = 0;
    // Kept in the order of sending. Tests read the arguments by index, so both the order and the
    // type of each one matter.
    std::vector<std::pair<std::string, RpcArguments>> sent;
    std::vector<int> keyFrameIds;
    int shotCues = 0, checksStarted = 0, checksStopped = 0;
    // Each pair holds moveInTable first and needToChangeQueue second.
    std::vector<std::pair<bool, bool>> cachedFlags;

    // Only counts the request; no stroke is played, so the turn stays where it is until the test
    // moves on.
    void ShotWithAI() override { ++aiShots; }
    GameRule gameRule() const override { return rule; }
    void ChangeQueue(bool myTurn) override {
        changes.push_back(myTurn);
        // The flag is set before the event fires, so that listeners which read IsMyQueue already
        // see the new turn.
        IsMyQueue = myTurn;
        OnChangeQueueEvent.Fire(myTurn);
    }
    void OnChanghAllIsSleeping(int) override {}
    void SendRPCToServer(const std::string& message, const RpcArguments& args) override {
        sent.emplace_back(message, args);
    }
    // Keeps just the ball's id. The vectors are dropped, so a test can tell which balls were sent
    // but not where they were.
    void ForceSetBallMove(int, int id, const engine::Vec3&, const engine::Vec3&, const engine::Vec3&) override {
        keyFrameIds.push_back(id);
    }
    void OnShotCue(int) override { ++shotCues; }
    void StartMessagesFrequencyCheck() override { ++checksStarted; }
    void StopMessagesFrequencyCheck() override { ++checksStopped; }
    void CacheReconnectFlags(bool moveInTable, bool needToChangeQueue) override {
        cachedFlags.emplace_back(moveInTable, needToChangeQueue);
    }

    int Count(const std::string& message) const {
        // Matches the full message name, and a message that was never sent gives 0.
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const auto& m) { return m.first == message; }));
    }
    // The pointer leads into the sent list, so it goes stale once another message is added or the
    // list is cleared. It is null if the message was never sent, so callers check Count before
    // they use it.
    const RpcArguments* First(const std::string& message) const {
        for (const auto& m : sent)
            if (m.first == message) return &m.second;
        return nullptr;
    }
};

// A referee whose rules are set by the test; it keeps the calls the table made.
class RecordingReferee : public Referee {
public:
    // One entry per call, in order, holding whether the turn was the player's.
    std::vector<bool> turnChanged, turnContinued;
    int removed = 0, pointChecks = 0, chipsStores = 0;
    std::vector<std::string> errors, infos;
    int infoHidden = 0;
    std::vector<std::pair<bool, bool>> menuButtons;
    std::vector<float> clockStarts;
    int collisions = 0, pots = 0, shots = 0;

    void BallCollision(BallController&, const engine::Collision&) override { ++collisions; }
    void PotBall(HoleController&, BallController&) override { ++pots; }
    void OnShot() override { ++shots; }
    void StartCalculateShotTime(float time) override {
        clockStarts.push_back(time);
        // The clock is set to 30 whatever time was asked for; the requested value is kept only in
        // clockStarts.
        ShotCurrentTime = 30.0f;
    }
    void TurnChanged(bool isPlayerTurn) override { turnChanged.push_back(isPlayerTurn); }
    void TurnContinue(bool isPlayerTurn) override { turnContinued.push_back(isPlayerTurn); }
    // Any placement is accepted, so tests can move balls freely without meeting the rules.
    bool ValidateMovement(BallController*, bool, BallType) const override { return true; }
    void ValidatePoolPoints() override { ++pointChecks; }
    void RemoveTurn(int) override { ++removed; }
    void ActivateMenuButtons(bool value, bool cachedIsMyQueue) override {
        menuButtons.emplace_back(value, cachedIsMyQueue);
    }
    // The display time is dropped and only the text is kept, in a list apart from the ordinary
    // infos.
    void ShowGameInfoError(const std::string& info, float) override { errors.push_back(info); }
    void HideGameInfoError() override {}
    void ShowGameInfo(const std::string& info, float) override { infos.push_back(info); }
    void HideGameInfo() override { ++infoHidden; }
    void ShowChipsStore() override { ++chipsStores; }
};

// The in-match interface and its popups as the table calls them; registers itself while it lives.
class RecordingInterface : public InMatchInterface {
public:
    // Holds its own copies of the texts and both buttons, so a test can inspect an offer after the
    // call that made it has returned.
    struct Offer {
        std::string title, description;
        CurrencyButtonData buy;
        ButtonData close;
    };
    // Set by the test to make the table believe that a panel covers the screen.
    bool panelOpen = false;
    std::vector<bool> queueShown;
    std::vector<Offer> offers;
    int screenChanges = 0, turnRefreshes = 0;

    RecordingInterface() { SetInstance(this); }
    // Clears the registration whoever holds it, so two of these should not be alive at once:
    // destroying one would also unregister the other.
    ~RecordingInterface() override { SetInstance(nullptr); }
    bool uiInScreen() const override { return panelOpen; }
    bool NeedToPause() const override { return false; }
    void OnChageQueue(bool myTurn) override { queueShown.push_back(myTurn); }
    void Buy(const std::string& title, const std::string& description, const CurrencyButtonData& buyButton,
             const ButtonData& close) override {
        offers.push_back({title, description, buyButton, close});
    }
    void ChangeScreen(bool state, bool cleanHistory, bool doAnimation) override {
        // Counts just one combination, a close that cleans the history and is animated; other
        // calls leave no trace.
        if (!state && cleanHistory && doAnimation) ++screenChanges;
    }
    void RefreshTurn() override { ++turnRefreshes; }
};

} // namespace tabletest
