/*
 * Keeps the state of one match and turns local actions into messages for the other side. Sends
 * take two routes: SendRPCToServer hands a message to the relay server, while RelayToPlayer
 * addresses the peer and adds the suffix its receiving table looks up. Both end in
 * masterServerGUI, so nothing leaves until that is set, at the latest by Awake. SetMatch fills the
 * plain fields from a match definition, and ChangeQueue drives the turn, locally first and then at
 * the opponent or the computer.
 */
#include "match/ServerController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "match/InGameServerController.h"
#include "match/MasterServerGUI.h"
#include "match/ServerMessenger.h"
#include "table/CueController.h"
#include "table/FormationString.h"
#include "table/LogicAI.h"

ServerController::ServerController() {
    careerLevel = -1;
    myName = "Player Name";
    otherName = "Player Name";
}

// The cast gives null both when no holder is published and when the published one is of another
// type, so callers test the result.
ServerController* ServerController::instance() {
    return dynamic_cast<ServerController*>(MatchStateHolder::serverController());
}

LogicAI* ServerController::logicAI() {
    return LogicAI::logicAI();
}

bool ServerController::InOnlineMatch() {
    const auto* menu = MenuControllerGenerator::controller();
    return instance() && !(menu && menu->playWithAI);
}

void ServerController::Awake() {
    if (!masterServerGUI) masterServerGUI = GetComponent<MasterServerGUI>();
    if (!serverMessenger) serverMessenger = GetComponent<ServerMessenger>();
}

// Switches the turn here and passes it on. IsMyQueue is set before the event fires, so listeners
// that read the field see the new turn. Against the computer nothing is sent.
void ServerController::ChangeQueue(bool myTurn) {
    IsMyQueue = myTurn;
    OnChangeQueueEvent.Fire(myTurn);
    const auto* menu = MenuControllerGenerator::controller();
    if (menu && menu->playWithAI) {
        if (!IsMyQueue) ShotWithAI();
        return;
    }
    // The first argument is the addressee, which the relay takes off; the flag is the turn as the
    // opponent sees it. With myTurn false the peer's OnChangeQueueClient gets true.
    SendRPCToServer("OnChangeQueue", {otherNetworkPlayer, !myTurn});
}

void ServerController::ShotWithAI() {
    if (serverMessenger) serverMessenger->ShotWithAI();
}

void ServerController::ChangeQueueEvent(bool myTurn) {
    if (ServerController* holder = instance()) holder->OnChangeQueueEvent.Fire(myTurn);
}

void ServerController::ResetLocaPlayerStatus() {
    IsMyQueue = true;
    isFirstPlayer = isSecondPlayer = false;
}

void ServerController::OnChanghAllIsSleeping(int otherPlayer) {
    RelayToPlayer("OnChanghAllIsSleeping", otherPlayer, {});
}

void ServerController::SendRPCToServer(const std::string& message, const RpcArguments& args) {
    if (masterServerGUI) masterServerGUI->SendRPCToServer(message, args);
}

void ServerController::SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args) {
    if (masterServerGUI) masterServerGUI->SendRPCToNetworkPlayer(message, player, args);
}

// `args` must not hold the addressee, because the peer's handler accepts exactly its own
// arguments. OnShotCue for player 7 leaves as "OnShotCueClient" with an empty list.
void ServerController::RelayToPlayer(const std::string& message, int otherPlayer, const RpcArguments& args) {
    SendRPCToNetworkPlayer(message + "Client", otherPlayer, args);
}

// The peer lines the key frame up with its own replay clock.
void ServerController::ForceSetBallMove(int otherPlayer, int id, const engine::Vec3& position,
                                        const engine::Vec3& velocity, const engine::Vec3& angularVelocity) {
    // Built in place: GCC's optimiser misreads a braced list of these arguments as uninitialised.
    RpcArguments args;
    args.reserve(5);
    // Order and kinds must match what the ForceSetBallMoveClient handler reads: int, three
    // vectors, int. With one missing or of another kind the peer drops the whole message.
    args.emplace_back(std::in_place_type<int>, id);
    args.emplace_back(std::in_place_type<engine::Vec3>, position);
    args.emplace_back(std::in_place_type<engine::Vec3>, velocity);
    args.emplace_back(std::in_place_type<engine::Vec3>, angularVelocity);
    args.emplace_back(std::in_place_type<int>, RelayKeyFrame());
    RelayToPlayer("ForceSetBallMove", otherPlayer, args);
}

int ServerController::RelayKeyFrame() const {
    const CueController* cue = serverMessenger ? serverMessenger->cueController.Get() : nullptr;
    return cue ? cue->KeyFrameCount() : 0;
}

void ServerController::OnShotCue(int otherPlayer) {
    RelayToPlayer("OnShotCue", otherPlayer, {});
}

void ServerController::SetOnMoveBall(int otherPlayer, const engine::Vec3& position) {
    RelayToPlayer("SetOnMoveBall", otherPlayer, {position});
}

void ServerController::ForceSetPosition(int otherPlayer, int id, const engine::Vec3& position) {
    RelayToPlayer("ForceSetPosition", otherPlayer, {id, position});
}

void ServerController::OnUnselectBall(int otherPlayer) {
    RelayToPlayer("OnUnselectBall", otherPlayer, {});
}

void ServerController::StartMessagesFrequencyCheck() {
    if (InGameServerController::hasInstance()) InGameServerController::instance()->StartMessagesFrequencyCheck();
}

void ServerController::StopMessagesFrequencyCheck() {
    if (InGameServerController::hasInstance()) InGameServerController::instance()->StopMessagesFrequencyCheck();
}

void ServerController::CacheReconnectFlags(bool moveInTable, bool needToChangeQueue) {
    if (!InGameServerController::hasInstance()) return;
    InGameServerController* watchdog = InGameServerController::instance();
    watchdog->cachedMoveInTable = moveInTable;
    watchdog->cachedNeedToChangeQueue = needToChangeQueue;
}

void ServerController::SetMatch(const MatchDetails& details, const MatchReward& reward) {
    Details = details;
    Reward = reward;
    hasDetails = true;
    rule = details.rule();
    roomIdValue = details.id();
    roomKey = details.unlocalizedTitle();
    aiBotValue = details.aiBot();
    AICueID = details.CueID();
    table = details.table();
    tableStatusMultiplier = details.tableStatusMultiplier();
    maxShots = details.maxShots();
    ReduceShotsOnValidMove = details.ReduceShotsEvenOnValidMove();
    timeLimit = static_cast<float>(details.timeLimit());
    PointsTarget = details.PointsTarget();
    detailsCost = details.Cost();
    holeTypes = details.holeType();
    blockedHoles = details.blockedHoles();
    // SetMatch can run again on the same holder, so the entries of the previous match must go
    // before new ones are appended.
    PointsPerHole.clear();
    for (const MatchDetails::HolePoints& entry : details.PointsPerHole())
        PointsPerHole.push_back({entry.ID(), entry.Points()});
    BallFormation = details.ballsFormation().templateName;
    FormationText = details.Formation();
    if (FormationText.empty()) {
        ballsInPlay = details.ballsInPlay();
        HasBlackBall = true;
    } else {
        // Counted from zero over the parsed text: entries that are not balls are skipped, and one
        // "Ball (8)" is enough for the black. Three balls with the black among them give
        // ballsInPlay 3 and HasBlackBall true.
        ballsInPlay = 0;
        HasBlackBall = false;
        for (const auto& entry : Korvane::Rackline::FormationString::Parse(FormationText)) {
            if (!entry.IsBall()) continue;
            ++ballsInPlay;
            HasBlackBall |= entry.templateName == "Ball (8)";
        }
    }
    matchXP = reward.XP();
    goldReward = reward.GoldReward();
    // Overwrites a prize agreed by pairing; SendMatchDetailsClient therefore saves it before the
    // call and puts it back.
    prize = reward.GoldReward();
}
