/*
 * Watches the opponent's messages during an online match and sends this side's match status after
 * a reconnect. The check started for the opponent's turn counts messagesDelay down frame by frame,
 * and ReceivedMessage() fills it up again. The reconnect routine waits for resting balls and the
 * peer's name, then describes the table from the peer's point of view. The turn, the seats and the
 * network player come from ServerController, which may be absent and is therefore tested at each
 * use.
 */
#include "match/InGameServerController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "match/MatchStatusJson.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"

#include <algorithm>
#include <memory>

void InGameServerController::Awake() {
    if (!ServerController::InOnlineMatch()) {
        // Leaves before InitSinglenton(), so outside an online match this component isn't set up
        // as the singleton.
        engine::Destroy(static_cast<engine::Component*>(this));
        return;
    }
    InitSinglenton(false);
    // Each online match starts without word from the opponent.
    opponentConnected(false);
}

void InGameServerController::Start() {
    otherDisconnected = false;
}

// Writes the flag here and in the holder together; setting the member directly would let the two
// drift apart.
void InGameServerController::opponentConnected(bool value) {
    m_opponentConnected = value;
    if (ServerController* holder = ServerController::instance()) holder->opponentConnected = value;
}

void InGameServerController::StartMessagesFrequencyCheck() {
    ServerController* holder = ServerController::instance();
    const bool myTurn = !holder || holder->IsMyQueue;
    engine::Log::Info(std::string("[InGameServerController] InGameServerController: MessageFrequencyCheck START myq:") +
                      (myTurn ? "True" : "False"));
    // A check still running is stopped even when the turn is now the player's, so two countdowns
    // never share messagesDelay.
    if (m_check.IsRunning()) StopRoutine(m_check);
    if (myTurn) return;
    // Fills messagesDelay before the routine starts; from its initial 0 the first pass would time
    // out at once.
    ReceivedMessage();
    m_check = StartRoutine(CheckMessagesFrequency());
}

void InGameServerController::StopMessagesFrequencyCheck() {
    engine::Log::Info("[InGameServerController] InGameServerController: MessageFrequencyCheck STOP");
    if (m_check.IsRunning()) StopRoutine(m_check);
}

// A message arriving after 3 s of counting finds 1.41 left and sets it back to 4.41. On the
// player's own turn the peer is also sent a response request.
void InGameServerController::ReceivedMessage() {
    messagesDelay = MESSAGES_TIMEOUT;
    ServerController* holder = ServerController::instance();
    if (holder && holder->IsMyQueue) holder->RelayToPlayer("SendResponseRequest", holder->otherNetworkPlayer, {});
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
        // Time is counted unscaled, so a changed timeScale neither stretches nor shortens the
        // timeout.
        if (cue && !cue->notShoted && (!clock || clock->keyFrameCount > ServerMessenger::REPLAY_LAG_FRAMES))
            messagesDelay -= engine::Time::Get().unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
}

void InGameServerController::QuitGame() {
    StopAllRoutines();
    // timeScale is global and would carry over into the next scene.
    engine::Time::Get().timeScale = 1.0f;
    if (ServerController* holder = ServerController::instance()) {
        holder->isFirstPlayer = holder->isSecondPlayer = false;
        holder->IsMyQueue = true;
    }
    engine::Engine::Current().scenes().LoadSceneAsync("GameStart");
}

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

engine::Routine InGameServerController::WaitAndSendReconnectData() {
    engine::Log::Warning("[InGameServerController] SEND RECONNECT DATA");
    ServerController* holder = ServerController::instance();
    if (!holder) co_return;
    holder->RelayToPlayer("SendMatchDetails", holder->otherNetworkPlayer, {holder->roomId()});
    // The flag is shared with the callback, which can so outlive this frame of the routine, and
    // its address serves as the owner key for removing the subscription on both ways out of the
    // loop.
    auto nameArrived = std::make_shared<bool>(false);
    holder->onReceivedName.Add([nameArrived] { *nameArrived = true; }, nameArrived.get());
    // Real time is used so that a paused or slowed game still reaches the ten-second limit.
    const double deadline = engine::Time::Get().realtimeSinceStartup + RECONNECT_TIMEOUT;
    const bool* arrived = nameArrived.get();
    for (;;) {
        CueController* cue = m_cue ? m_cue : engine::Engine::Current().FindObjectOfType<CueController>();
        if (cue && cue->allIsSleeping && *arrived) break;
        if (engine::Time::Get().realtimeSinceStartup > deadline) {
            engine::Log::Warning("[InGameServerController] reconnect data not sent, timed out");
            if (ServerController* h = ServerController::instance()) h->onReceivedName.RemoveOwner(arrived);
            co_return;
        }
        co_await engine::NextFrame{};
    }
    holder = ServerController::instance();
    if (holder) holder->onReceivedName.RemoveOwner(arrived);
    co_await engine::EndOfFrame{};

    // The holder, the cue and the referee are looked up afresh, since objects may have gone while
    // the routine was suspended.
    holder = ServerController::instance();
    CueController* cue = m_cue ? m_cue : engine::Engine::Current().FindObjectOfType<CueController>();
    auto* referee = cue ? dynamic_cast<GameManager*>(cue->gameManager.Get()) : nullptr;
    if (!holder || !cue || !referee) co_return;
    std::vector<std::pair<int, engine::Vec3>> positions;
    // Walking the ids upwards lists the positions in id order, one at most per id, and leaves
    // potted balls to the separate list below.
    for (int id = 0; id < cue->ballsCount; ++id) {
        if (!cue->CheckBallInGame(id)) continue;
        for (BallController* ball : cue->startBallControllers) {
            if (!engine::IsAlive(ball) || ball->id != id) continue;
            if (std::find(cue->PottedBalls.begin(), cue->PottedBalls.end(), ball) == cue->PottedBalls.end())
                positions.emplace_back(id, ball->transform().position());
            break;
        }
    }
    std::vector<int> potted;
    for (BallController* ball : cue->PottedBalls)
        if (engine::IsAlive(ball)) potted.push_back(ball->id);
    // After a crash with a turn change still due, the cached turn is flipped: cachedMyQueue true
    // gives myTurn false, and the peer is told that the turn is its own. Otherwise the holder's
    // current turn counts.
    const bool myTurn = fromCrash && cachedNeedToChangeQueue ? !cachedMyQueue : holder->IsMyQueue;
    engine::Log::Warning(std::string("[InGameServerController] passed on rec queue:") + TrueFalse(!myTurn) +
                         " fromcrash:" + TrueFalse(fromCrash) + " sv/cachedqueue:" + TrueFalse(holder->IsMyQueue) +
                         "/" + TrueFalse(cachedMyQueue));
    const bool moveInTable = fromCrash ? cachedMoveInTable : cue->fsm && cue->fsm->moveInTable();
    // Turn, seat and ball group are inverted because the peer reads the record as its own state;
    // the other values are passed as they are.
    const MatchStatusJson record(
        !myTurn, !holder->isFirstPlayer, referee->isFirstShot, cue->isFirstTime, referee->TableIsOpened, moveInTable,
        MatchStatusJson::OtherSideGroup(static_cast<int>(referee->ballType)), potted, positions);
    const std::string text = record.ToJson();
    holder->RelayToPlayer("SendMatchStatus", holder->otherNetworkPlayer, {text});
    holder->RelayToPlayer("OnChanghAllIsSleeping", holder->otherNetworkPlayer, {});
    // Cleared once the status has been sent, so a later reconnect uses live values instead of the
    // cached ones. The early returns above leave it set.
    fromCrash = false;
    engine::Log::Info("[InGameServerController] InGameServerController: SendingMatchStatus:\n" + text);
}
