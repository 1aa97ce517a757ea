#include "match/InGameServerController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "table/CueController.h"
#include "table/CueLoader.h"

void InGameServerController::Awake() {
    const auto* menu = MenuControllerGenerator::controller();
    if (!ServerController::instance() || (menu && menu->playWithAI)) {
        engine::Destroy(static_cast<engine::Component*>(this));
        return;
    }
    InitSinglenton(false);
}

void InGameServerController::Start() {
    otherDisconnected = false;
}

void InGameServerController::StartMessagesFrequencyCheck() {
    ServerController* holder = ServerController::instance();
    const bool myTurn = !holder || holder->IsMyQueue;
    engine::Log::Info(std::string("[InGameServerController] InGameServerController: MessageFrequencyCheck START myq:") +
                      (myTurn ? "True" : "False"));
    if (m_check.IsRunning()) StopRoutine(m_check);
    if (myTurn) return;
    ReceivedMessage();
    m_check = StartRoutine(CheckMessagesFrequency());
}

void InGameServerController::StopMessagesFrequencyCheck() {
    engine::Log::Info("[InGameServerController] InGameServerController: MessageFrequencyCheck STOP");
    if (m_check.IsRunning()) StopRoutine(m_check);
}

void InGameServerController::ReceivedMessage() {
    messagesDelay = MESSAGES_TIMEOUT;
    ServerController* holder = ServerController::instance();
    if (holder && holder->IsMyQueue)
        holder->SendRPCToNetworkPlayer("SendResponseRequest", holder->otherNetworkPlayer, {});
}

engine::Routine InGameServerController::CheckMessagesFrequency() {
    for (;;) {
        if (messagesDelay <= 0.0f) {
            engine::Log::Info("[InGameServerController] InGameServerController: messagesDelay timedout");
            co_return;
        }
        CueController* cue = m_cue ? m_cue : engine::Engine::Current().FindObjectOfType<CueController>();
        // Only the replayed part of the opponent's shot counts; a scene without a replay clock counts from the shot.
        const CueLoader* clock = ServerMessenger::KeyFrameClock(cue);
        if (cue && !cue->notShoted && (!clock || clock->keyFrameCount > ServerMessenger::REPLAY_LAG_FRAMES))
            messagesDelay -= engine::Time::Get().unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
}

void InGameServerController::QuitGame() {
    StopAllRoutines();
    engine::Time::Get().timeScale = 1.0f;
    if (ServerController* holder = ServerController::instance()) {
        holder->isFirstPlayer = holder->isSecondPlayer = false;
        holder->IsMyQueue = true;
    }
    engine::Engine::Current().scenes().LoadSceneAsync("GameStart");
}
