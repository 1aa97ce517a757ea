/*
 * Checks incoming messages and turns those that pass into calls on the holder, its messenger or
 * the watchdog. ReceiveAsClient looks the name up in a table, asks FromThisMatch whether sender
 * and addressee fit, and only then lets the entry unpack its arguments and act. ReceiveAsServer
 * runs two operations of its own and gives the rest to RelayForPartner, which uses the same table
 * to decide what one player may send to the other. A refused message changes no match state and
 * leaves a warning in the log.
 */
#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameDataBase.h"
#include "engine/core/Log.h"
#include "match/InGameServerController.h"
#include "match/MasterServerGUI.h"
#include "match/RpcUnpack.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"

#include <string_view>

// The receiving side of the relay: one entry per message a player's holder accepts, with the kinds
// of its arguments, and the relay server's own operations.

namespace {

using engine::Quat;
using engine::Vec3;
using RpcUnpack::Read;

// False: the arguments were not what the message carries.
using Handler = bool (*)(ServerController&, const RpcArguments&);

// One accepted message: its exact wire name, who may send it, and the code that unpacks and
// applies it. RelayForPartner reads the table too, so an entry whose name ends in "Client" also
// opens that message for relaying between players, unless it is marked serverOnly.
struct ClientMessage {
    std::string_view name;
    // Sent by the relay server itself (pairing), never by a player.
    bool serverOnly;
    Handler run;
};

// Null when the holder has no messenger. Handlers then still return true: the arguments were
// right, there is just nobody to act on them, and no warning is logged.
ServerMessenger* Messenger(ServerController& holder) {
    return holder.serverMessenger;
}

InGameServerController* Watchdog() {
    return InGameServerController::hasInstance() ? InGameServerController::instance() : nullptr;
}

// A message that only passes its arguments on to the messenger.
#define PASS0(op)                                                                                                      \
    [](ServerController& h, const RpcArguments& a) {                                                                   \
        if (!Read(a)) return false;                                                                                    \
        if (ServerMessenger* m = Messenger(h)) m->op();                                                                \
        return true;                                                                                                   \
    }

// Each Read lists its variables in wire order and matches kinds exactly: {1} for
// OnChangeQueueClient holds an int, not a bool, and is refused, as is {true, 0} for its length.
// Read may fill the first variables before a later one fails, so values go into locals and are
// passed on only after it succeeds. A new row needs a sender that uses the same order, and a name
// of its own, since the first match wins.
const ClientMessage CLIENT_MESSAGES[] = {
    {"OnChangeQueueClient", false,
     [](ServerController& h, const RpcArguments& a) {
         bool myTurn = false;
         if (!Read(a, myTurn)) return false;
         h.OnChangeQueueClient(myTurn);
         return true;
     }},
    {"OnOtherForceDisconnectedClient", false,
     [](ServerController&, const RpcArguments& a) {
         if (!Read(a)) return false;
         if (InGameServerController* w = Watchdog()) w->otherForfeit(true);
         return true;
     }},
    {"SetPrizeToOtherClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int value = 0;
         if (!Read(a, value)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetPrizeToOther(value);
         return true;
     }},
    {"SetCoinsToOtherClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int value = 0;
         if (!Read(a, value)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetCoinsToOther(value);
         return true;
     }},
    {"SetHighScoreToOtherClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int value = 0;
         if (!Read(a, value)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetHighScoreToOther(value);
         return true;
     }},
    {"ShowOtherMessageClient", false,
     [](ServerController& h, const RpcArguments& a) {
         std::string key;
         if (!Read(a, key)) return false;
         if (ServerMessenger* m = Messenger(h)) m->ShowOtherMessage(key);
         return true;
     }},
    {"SetErrorTextClient", false,
     [](ServerController& h, const RpcArguments& a) {
         std::string text;
         if (!Read(a, text)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetErrorText(text);
         return true;
     }},
    {"SendNameClient", false,
     [](ServerController& h, const RpcArguments& a) {
         std::string name, picture;
         int level = -1;
         if (!Read(a, name, level, picture)) return false;
         h.SendNameClient(name, level, picture);
         return true;
     }},
    {"SetMoveInTableClient", false, PASS0(SetMoveInTable)},
    {"OnChanghAllIsSleepingClient", false, PASS0(OnChanghAllIsSleeping)},
    {"WantToPlayAgainClient", false, PASS0(OnWantToPlayAgain)},
    // The opponent's table is up: it is there, so its side of the turn decides its own shots.
    {"ReadyToPlayClient", false,
     [](ServerController& h, const RpcArguments& a) {
         if (!Read(a)) return false;
         if (InGameServerController* w = Watchdog()) w->opponentConnected(true);
         if (ServerMessenger* m = Messenger(h)) m->OnReadyToPlay();
         return true;
     }},
    {"OnSelectBallClient", false,
     [](ServerController& h, const RpcArguments& a) {
         Vec3 at;
         if (!Read(a, at)) return false;
         if (ServerMessenger* m = Messenger(h)) m->OnSelectBall(at);
         return true;
     }},
    {"OnUnselectBallClient", false, PASS0(OnUnselectBall)},
    {"SetOnMoveBallClient", false,
     [](ServerController& h, const RpcArguments& a) {
         Vec3 at;
         if (!Read(a, at)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetOnMoveBall(at);
         return true;
     }},
    {"SetBallMoveRequestClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int id = 0;
         double stamp = 0.0;
         if (!Read(a, id, stamp)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetBallMoveRequest(id, stamp);
         return true;
     }},
    {"ForceSetBallMoveClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int id = 0, keyFrame = 0;
         Vec3 position, velocity, angular;
         // The key frame comes last because the sending side appends it: ForceSetBallMove on the
         // direct route, RelayForPartner on the relayed one. Both routes thus deliver the same
         // five arguments.
         if (!Read(a, id, position, velocity, angular, keyFrame)) return false;
         if (ServerMessenger* m = Messenger(h)) m->ForceSetBallMove(id, position, velocity, angular, keyFrame);
         return true;
     }},
    {"ForceSetPositionClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int id = 0;
         Vec3 at;
         if (!Read(a, id, at)) return false;
         if (ServerMessenger* m = Messenger(h)) m->ForceSetPosition(id, at);
         return true;
     }},
    {"SetNetworkTransformClient", false,
     [](ServerController&, const RpcArguments& a) {
         int id = 0;
         Vec3 at;
         Quat rotation;
         return Read(a, id, at, rotation);
     }},
    {"OnPlayBallAudioClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int id = 0;
         float volume = 0.0f;
         if (!Read(a, id, volume)) return false;
         if (ServerMessenger* m = Messenger(h)) m->OnPlayBallAudio(id, volume);
         return true;
     }},
    {"SetBallSleepingClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int id = 0;
         Vec3 at;
         if (!Read(a, id, at)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SetBallSleeping(id, at);
         return true;
     }},
    {"SendCueControlClient", false,
     [](ServerController& h, const RpcArguments& a) {
         Quat rotation;
         Vec3 position, spin;
         int cueId = 0;
         bool charges = false;
         if (!Read(a, rotation, position, spin, cueId, charges)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendCueControl(rotation, position, spin, cueId, charges);
         return true;
     }},
    {"OnShotCueClient", false, PASS0(OnShotCue)},
    {"ShotBallClient", false,
     [](ServerController& h, const RpcArguments& a) {
         Vec3 cueBall, hitBall, second, angular;
         // Four values of one kind: swapping two would still pass the kind check, so this order
         // has to match the sender's.
         if (!Read(a, cueBall, hitBall, second, angular)) return false;
         if (ServerMessenger* m = Messenger(h)) m->ShotBall(cueBall, hitBall, second, angular);
         return true;
     }},
    {"SendOnTriggerEnterClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int ball = 0, pocket = 0;
         float volume = 0.0f, along = 0.0f;
         if (!Read(a, ball, volume, along, pocket)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendOnTriggerEnter(ball, volume, along, pocket);
         return true;
     }},
    {"SendFirstBallHitClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int ball = 0;
         bool inHand = false;
         if (!Read(a, ball, inHand)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendFirstBallHit(ball, inHand);
         return true;
     }},
    {"SendFirstShotClient", false,
     [](ServerController& h, const RpcArguments& a) {
         bool value = false;
         if (!Read(a, value)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendFirstShotClient(value);
         return true;
     }},
    {"SendConnectedFrequencyRefreshClient", false, PASS0(ConnectedFrequencyRefresh)},
    {"SendMatchDetailsClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int room = 0;
         if (!Read(a, room)) return false;
         h.SendMatchDetailsClient(room);
         return true;
     }},
    {"SendMatchStatusClient", false,
     [](ServerController& h, const RpcArguments& a) {
         std::string record;
         if (!Read(a, record)) return false;
         if (ServerMessenger* m = Messenger(h)) m->CheckMatchStatus(record);
         return true;
     }},
    {"SendSyncShotTimeClient", false,
     [](ServerController& h, const RpcArguments& a) {
         int seconds = 0;
         if (!Read(a, seconds)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendSyncShotTime(seconds);
         return true;
     }},
    {"SendResponseRequestClient", false,
     [](ServerController& h, const RpcArguments& a) {
         if (!Read(a)) return false;
         h.SendResponseRequestClient();
         return true;
     }},
    {"SendResponseRequestAnswerClient", false,
     [](ServerController&, const RpcArguments& a) {
         if (!Read(a)) return false;
         // The answer to SendResponseRequest shows that the opponent is there, so the watchdog is
         // told both that it is connected and that a message came in.
         if (InGameServerController* w = Watchdog()) {
             w->opponentConnected(true);
             w->ReceivedMessage();
         }
         return true;
     }},
    {"SendReconnectOnCrashClient", false,
     [](ServerController&, const RpcArguments& a) {
         if (!Read(a)) return false;
         if (InGameServerController* w = Watchdog()) w->fromCrash = true;
         return true;
     }},
    {"RequestOnResumeDataClient", false, PASS0(RequestOnResumeData)},
    {"SendNoShotedClient", false,
     [](ServerController& h, const RpcArguments& a) {
         bool notShoted = false;
         if (!Read(a, notShoted)) return false;
         if (ServerMessenger* m = Messenger(h)) m->SendNoShoted(notShoted);
         return true;
     }},

    // From the relay server's pairing.
    {"SetMyNetworkPlayerClient", true,
     [](ServerController& h, const RpcArguments& a) {
         int player = 0;
         // Player ids are above 0, as 0 is the relay server. Any other id is refused here and
         // logged as malformed, so myNetworkPlayer keeps its value and, if still 0, FromThisMatch
         // goes on refusing other messages.
         if (!Read(a, player) || player <= 0) return false;
         h.SetMyNetworkPlayerClient(player);
         return true;
     }},
    {"SetPlayerParameters", true,
     [](ServerController& h, const RpcArguments& a) {
         bool first = false, turn = false;
         int player = 0, prize = 0;
         if (!Read(a, first, turn, player, prize) || player <= 0) return false;
         h.SetPlayerParameters(first, turn, player, prize);
         return true;
     }},
    {"DeletePlayerClient", true,
     [](ServerController& h, const RpcArguments& a) {
         if (!Read(a)) return false;
         h.DeletePlayerClient();
         return true;
     }},
    // The relay server's ready relay, or the opponent's own (matchmaking calls PlayerReady in place).
    {"PlayerReadyClient", false,
     [](ServerController& h, const RpcArguments& a) {
         bool status = false;
         if (!Read(a, status)) return false;
         h.PlayerReadyClient(status);
         return true;
     }},
    {"StartGame", true,
     [](ServerController& h, const RpcArguments& a) {
         if (!Read(a)) return false;
         h.StartGame();
         return true;
     }},
};

#undef PASS0

const ClientMessage* FindClientMessage(std::string_view name) {
    for (const ClientMessage& entry : CLIENT_MESSAGES)
        if (entry.name == name) return &entry;
    return nullptr;
}

// The name comes from the sender and can be long, so the log gets at most its first 64 bytes.
void Dropped(const std::string& message, int sender, std::string_view why) {
    engine::Log::Warning("[ServerController] dropped \"" + message.substr(0, 64) + "\" from " + std::to_string(sender) +
                         ": " + std::string(why));
}

bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}

} // namespace

// Decides by name, sender and addressee, before any argument is unpacked, and logs the reason for
// each refusal. It asks in turn whether the message is for this player, whether only the relay
// server may send it, and whether it belongs to the current pairing.
bool ServerController::FromThisMatch(int sender, int addressee, const std::string& message, bool serverOnly) const {
    // The id notice is what tells a player its own id.
    const bool idNotice = message == "SetMyNetworkPlayerClient";
    // With no id yet (0), every message but the notice stops here. After
    // SetMyNetworkPlayerClient(7), those for 7 pass and those for 8 do not. The notice skips this
    // test, also when it comes again, but still has to pass the serverOnly one.
    if (!idNotice && (myNetworkPlayer <= 0 || addressee != myNetworkPlayer)) {
        Dropped(message, sender, "for another player");
        return false;
    }
    if (serverOnly) {
        if (sender == RELAY_SERVER) return true;
        Dropped(message, sender, "only the relay server sends it");
        return false;
    }
    // The opponent's id must be set even when the relay server sends, as it is what shows that a
    // pairing exists. With otherNetworkPlayer 5, senders 0 and 5 pass and 6 is refused.
    if (otherNetworkPlayer > 0 && (sender == RELAY_SERVER || sender == otherNetworkPlayer)) return true;
    Dropped(message, sender, "not this match's opponent");
    return false;
}

void ServerController::ReceiveAsClient(int sender, int addressee, const std::string& message,
                                       const RpcArguments& args) {
    // A match against the computer has no opponent on the network, so everything is dropped in
    // that mode, even pairing messages and the id notice.
    if (PlayWithAI()) {
        Dropped(message, sender, "the match is against the computer");
        return;
    }
    const ClientMessage* entry = FindClientMessage(message);
    if (!entry) {
        Dropped(message, sender, "unknown message");
        return;
    }
    if (!FromThisMatch(sender, addressee, message, entry->serverOnly)) return;
    if (!entry->run(*this, args)) Dropped(message, sender, "malformed arguments");
}

// A relayed message goes on only between the two players of one pairing, and never under a name
// that only the relay server may send.
bool ServerController::RelayForPartner(int sender, const std::string& message, const RpcArguments& args) {
    // The suffix turns the relay name into the client one: "OnShotCue" finds "OnShotCueClient" and
    // may go on, while "DeletePlayer" finds a serverOnly entry and "StartGame" finds none, so both
    // return false. False means the name can't be relayed and the caller logs it; true means the
    // message was dealt with, which includes those dropped and logged below.
    const ClientMessage* entry = FindClientMessage(message + "Client");
    if (!entry || entry->serverOnly) return false;
    int addressee = 0;
    // The empty test has to come first: ReadOne indexes the list without checking its size.
    if (args.empty() || !RpcUnpack::ReadOne(args, 0, addressee)) {
        Dropped(message, sender, "malformed arguments");
        return true;
    }
    const ServerPlayer* from = FindPlayer(sender);
    // The sender must be paired and may address only its partner. With 3 and 7 paired, a message
    // from 3 goes on when its first argument is 7; with 9 it is dropped, as is one from a player
    // still waiting.
    if (!from || !from->otherPlayer || from->otherPlayer->networkPlayer != addressee) {
        Dropped(message, sender, "for another match");
        return true;
    }
    // The addressee is taken off because RelayToPlayer gets it separately and the receiving
    // handler counts its arguments: {7, 4, position} for ForceSetPosition goes on as {4,
    // position}.
    RpcArguments rest(args.begin() + 1, args.end());
    // The ball-move relay adds the relaying side's replay clock.
    if (message == "ForceSetBallMove") rest.emplace_back(RelayKeyFrame());
    RelayToPlayer(message, addressee, rest);
    return true;
}

// The relay server's entry point. CheckPlayers and SetCoinsToPlayerClient are tested first because
// they are for the server itself and name no partner; RelayForPartner would not find them in the
// table once it added "Client".
void ServerController::ReceiveAsServer(int sender, const std::string& message, const RpcArguments& args) {
    if (message == "CheckPlayers") {
        std::string name;
        int coins = 0, player = 0;
        if (!Read(args, name, coins, player)) return Dropped(message, sender, "malformed arguments");
        // A player checks in only itself.
        if (player != sender || player <= 0) return Dropped(message, sender, "checks in another player");
        CheckPlayers(name, coins, player);
        return;
    }
    if (message == "SetCoinsToPlayerClient") {
        int player = 0, coins = 0;
        if (!Read(args, player, coins)) return Dropped(message, sender, "malformed arguments");
        if (player != sender) return Dropped(message, sender, "sets another player's coins");
        SetCoinsToPlayerClient(player, coins);
        return;
    }
    if (!RelayForPartner(sender, message, args)) Dropped(message, sender, "unknown message");
}

// The receiving end of the opponent's ChangeQueue, also used by StartGame for the first turn. It
// sets the turn and fires the event but sends nothing back: calling ChangeQueue here would bounce
// the turn between the two players without end.
void ServerController::OnChangeQueueClient(bool myTurn) {
    engine::Log::Info(std::string("[ServerController] ServerController: received ChangeQueue(") +
                      (myTurn ? "True" : "False") + ");");
    IsMyQueue = myTurn;
    ChangeQueueEvent(myTurn);
}

// The three fields are stored before the event fires, so a listener reads the new opponent's data.
// From pairing the level is -1 and the picture empty.
void ServerController::SendNameClient(const std::string& name, int level, const std::string& imageURL) {
    otherName = name;
    otherLevel = level;
    otherImageURL = imageURL;
    onReceivedName.Fire();
}

void ServerController::SendMatchDetailsClient(int room) {
    const MatchDetails* details = Consts::gameDB ? Consts::gameDB->GetMPDetailsByIndex(room) : nullptr;
    if (!details) {
        engine::Log::Warning("[ServerController] no multiplayer match " + std::to_string(room) + "; details kept");
        return;
    }
    // Only the definition changes: the prize stays what the match agreed.
    const int agreedPrize = prize;
    // value_or returns a copy, so SetMatch can assign Reward while it still reads its argument;
    // without a stored reward a default one is used. SetMatch also sets prize to that reward's
    // gold: with 50 agreed and 100 gold, prize becomes 100 and the next line makes it 50 again.
    SetMatch(*details, Reward.value_or(MatchReward{}));
    prize = agreedPrize;
}

// Replies on the direct route; RelayToPlayer adds "Client", so the opponent's
// SendResponseRequestAnswerClient handler picks it up and informs its watchdog.
void ServerController::SendResponseRequestClient() {
    RelayToPlayer("SendResponseRequestAnswer", otherNetworkPlayer, {});
}
