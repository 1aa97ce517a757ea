#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

class CueController;
class CueLoader;
class CueRelay;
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
    // The opponent's quick-chat phrase, by key, shown in this side's language under its bar.
    void ShowOtherMessage(const std::string& key);
    void SendSyncShotTime(int seconds);
    // The peer's word on whether it has shot yet, after a resume.
    void SendNoShoted(bool peerNotShoted);
    void SetMoveInTable();
    void OnChanghAllIsSleeping();
    void OnWantToPlayAgain();
    void SetPrizeToOther(int value);
    void SetCoinsToOther(int value);
    void SetHighScoreToOther(int value);
    void SetErrorText(const std::string& text);
    void ForceSetPosition(int id, const engine::Vec3& position);
    void SetNetworkTransform(int, const engine::Vec3&, const engine::Quat&) {}
    void OnSelectBall(const engine::Vec3& position);
    void OnUnselectBall();
    void SetOnMoveBall(const engine::Vec3& position);
    void SetBallMoveRequest(int id, double timeStamp);
    void ForceSetBallMove(int id, const engine::Vec3& position, const engine::Vec3& velocity,
                          const engine::Vec3& angularVelocity, int keyFrame);
    void OnPlayBallAudio(int id, float volume);
    void SetBallSleeping(int id, const engine::Vec3& position);
    void SendCueControl(const engine::Quat& rotation, const engine::Vec3& position, const engine::Vec3& spinOffset,
                        int cueId, bool hasCharges);
    void SendOnTriggerEnter(int ballId, float volume, float runPathPosition, int pocketId);
    // A peer's match status after a reconnect, and its ask for this side's resting balls.
    void CheckMatchStatus(const std::string& record);
    void RequestOnResumeData();
    void SendFirstShotClient(bool value);
    void SendFirstBallHit(int id, bool ballInHand);
    void ConnectedFrequencyRefresh();
    // The opponent's shot replays 24 key frames after its message, whatever the network delay.
    void OnShotCue();
    void ShotBall(const engine::Vec3& cueBallVelocity, const engine::Vec3& hitBallVelocity,
                  const engine::Vec3& secondVelocity, const engine::Vec3& angularVelocity);

    static constexpr int REPLAY_LAG_FRAMES = 24;
    // What must line up with the replayed motion waits the lag's length in frame time.
    static constexpr float REPLAY_LAG_SECONDS = 1.008f;
    // A reconnect or resume that cannot reach its table within this (real time) gives up.
    static constexpr double RECONNECT_TIMEOUT = 10.0;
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
    engine::Routine WaitForCueAndWantToPlayAgain();
    engine::Routine WaitAndSetBallSleeping(int id, engine::Vec3 position);
    engine::Routine WaitReplayLag();
    void ReceivedMessageAfterLag();
    void RelayCuePoses(CueController* cue);
    engine::Routine ApplyMatchStatus(std::string record);
    engine::Routine SendResumeData();
    CueController* SearchCue();

    engine::RoutineHandle m_find;
    engine::RoutineHandle m_enable;
    uint64_t m_sceneHandle = 0;
    engine::Ref<CueRelay> m_relay;
};
