#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

class CueController;
class CueLoader;
namespace Rackline::CustomMenu {
class MenuController;
}

// Connects the match state holder to whichever match scene is loaded: finds the scene's cue
// controller, enables the cue with the opening message, starts every computer turn, and applies
// what an online peer sends.
class ServerMessenger : public engine::Behaviour {
public:
    engine::Ref<CueController> cueController;

    void Start() override;
    void OnDestroy() override;

    void FindCueController(Rackline::CustomMenu::MenuController* menuController);
    void OnFindCueController();
    void OnReadyToPlay();
    void ShotWithAI();

    // Received online messages.
    void SetMoveInTable();
    void OnChanghAllIsSleeping();
    void SetPrizeToOther(int value);
    void SetCoinsToOther(int value);
    void SetHighScoreToOther(int value);
    void SetErrorText(const std::string& text);
    void ForceSetPosition(int id, const engine::Vec3& position);
    void SetNetworkTransform(int, const engine::Vec3&, const engine::Quat&) {}
    void SendFirstShotClient(bool value);
    void SendFirstBallHit(int id, bool ballInHand);
    void ConnectedFrequencyRefresh();
    // The opponent's shot replays 24 key frames after its message, whatever the network delay.
    void OnShotCue();
    void ShotBall(const engine::Vec3& cueBallVelocity, const engine::Vec3& hitBallVelocity,
                  const engine::Vec3& secondVelocity, const engine::Vec3& angularVelocity);

    static constexpr int REPLAY_LAG_FRAMES = 24;
    // The replay's key-frame clock of the scene's cue, or null when the scene runs none.
    static CueLoader* KeyFrameClock(CueController* cue);

private:
    engine::Routine WaitAndFindCueController();
    engine::Routine WaitAndEnabledCueController();
    engine::Routine WaitForCueAndSetHolderValue(int* field, int value);
    engine::Routine ReplayShotCue();
    engine::Routine ReplayShotBall(engine::Vec3 cueBallVelocity, engine::Vec3 hitBallVelocity,
                                   engine::Vec3 secondVelocity, engine::Vec3 angularVelocity);
    engine::Routine WaitForKeyFrames(int frames);
    CueController* SearchCue();

    engine::RoutineHandle m_find;
    engine::RoutineHandle m_enable;
    uint64_t m_sceneHandle = 0;
};
