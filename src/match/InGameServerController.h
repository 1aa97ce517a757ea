#pragma once

#include "foundation/framework/Singleton.h"

class CueController;

// The online match's watchdog: the opponent's message rate while its shot is replayed, and the
// flags the end of an online match reads. Against the computer and in practice there is none.
class InGameServerController : public Plimber::Singleton<InGameServerController> {
public:
    static constexpr float MESSAGES_TIMEOUT = 4.41f;

    CueController* m_cue = nullptr;
    bool fromCrash = false;
    bool cachedMyQueue = false;
    bool cachedMoveInTable = false;
    bool cachedNeedToChangeQueue = false;
    bool otherDisconnected = false;
    float messagesDelay = 0.0f;

    bool otherForfeit() const { return m_otherForfeit; }
    void otherForfeit(bool value) { m_otherForfeit = value; }
    bool quiting() const { return m_quiting; }
    void quiting(bool value) { m_quiting = value; }
    // Whether the opponent answers. Only a transport's messages set it, so without one it stays
    // false; the holder's flag follows it.
    bool opponentConnected() const { return m_opponentConnected; }
    void opponentConnected(bool value);

    void Awake() override;
    void Start() override;

    void StartMessagesFrequencyCheck();
    void StopMessagesFrequencyCheck();
    void ReceivedMessage();
    void QuitGame();
    // Hands the peer this side's match status once the balls rest and its name arrived.
    engine::Routine WaitAndSendReconnectData();
    static constexpr double RECONNECT_TIMEOUT = 10.0;

private:
    engine::Routine CheckMessagesFrequency();

    bool m_otherForfeit = false;
    bool m_quiting = false;
    bool m_opponentConnected = false;
    engine::RoutineHandle m_check;
};
