/*
 * Sends match messages through the relay and straight into a receiver, then checks what arrives
 * and what it changes. The RelayRoutes tests run a relay server and two players on one loopback
 * node: a call queues a message, Settle lets it travel, and node.delivered keeps the record that
 * is checked. The RelayReceive tests skip the transport and hand messages to ReceiveAsClient on a
 * real match table, comparing holder fields, and in some cases ball positions, with what they
 * were. Settle has to run before the record is read, and the record is cleared between messages so
 * that counts stay exact.
 */
#include "MatchTable.h"
#include "RelayLoopback.h"

#include "engine/core/Log.h"
#include "match/InGameServerController.h"
#include "match/RpcUnpack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace relaytest;
using engine::Quat;
using engine::Vec3;

namespace {

// The relay server and two paired players in one engine, without tables.
class RelayRoutes : public ::testing::Test {
protected:
    ServerController& Add(int id) { return AddHolder(node, id, "Player" + std::to_string(id), false); }
    // The relay tells both players their ids, and settling lets the exchange run until they are
    // paired. The record of that exchange is then cleared, so a test counts just its own messages.
    void SetUp() override {
        for (int id : {2, 3})
            node.Post({ServerController::RELAY_SERVER, id, "SetMyNetworkPlayerClient", {id}});
        Settle();
        node.delivered.clear();
    }
    void Settle() { node.Settle(); }

    testsupport::Harness h;
    // Has to stay above the three references: members are initialised in declaration order, and
    // Add already uses node while server, ana and bo are being set up.
    LoopbackNode node;
    ServerController& server = Add(ServerController::RELAY_SERVER);
    ServerController& ana = Add(2);
    ServerController& bo = Add(3);
};

} // namespace

// Whichever route a message takes, the peer gets "<name>Client" with the arguments after the
// addressee, in order; the ball move carries the relaying side's key frame (0 without a table).
TEST_F(RelayRoutes, RelayedAndDirectMessagesArriveAsTheSameClientMessage) {
    // The pairing comes from SetUp. Everything below addresses player 3, so the test stops here if
    // it did not take place.
    ASSERT_EQ(ana.otherNetworkPlayer, 3);
    // Arguments are listed without the addressee, which the two routes carry differently. The same
    // list then serves as the expected content on arrival.
    const std::vector<std::pair<std::string, RpcArguments>> messages = {
        {"OnChangeQueue", {true}},
        {"SetPrizeToOther", {40}},
        {"ShowOtherMessage", {std::string("CHAT_HELLO")}},
        {"SetErrorText", {std::string("foul")}},
        {"SetMoveInTable", {}},
        {"ForceSetPosition", {4, Vec3(1.0f, 0.35f, 2.0f)}},
        {"SendCueControl", {Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f), Vec3(0.1f, 0.2f, 0.0f), 3, true}},
        {"ShotBall", {Vec3(0.0f, 0.0f, 60.0f), Vec3(1.0f), Vec3(0.0f), Vec3(0.0f, 2.0f, 0.0f)}},
        {"SendOnTriggerEnter", {9, 0.5f, 0.25f, 4}},
        {"SendMatchStatus", {std::string("{}")}},
    };
    for (const auto& [name, args] : messages) {
        SCOPED_TRACE(name);
        // Through the server the addressee travels as the first argument: OnChangeQueue goes out
        // as {3, true} and must arrive as {true}. RelayToPlayer takes the addressee as a parameter
        // of its own, so it gets args unchanged.
        RpcArguments relayed{3};
        relayed.insert(relayed.end(), args.begin(), args.end());
        ana.SendRPCToServer(name, relayed);
        ana.RelayToPlayer(name, 3, args);
        Settle();
        std::vector<const Wire*> arrived;
        for (const Wire& w : node.delivered)
            if (w.addressee == 3) arrived.push_back(&w);
        // One arrival for each route. The count is checked first because the loop below would pass
        // on an empty list without comparing anything.
        ASSERT_EQ(arrived.size(), 2u);
        for (const Wire* w : arrived) {
            EXPECT_EQ(w->name, name + "Client");
            EXPECT_EQ(w->args, args);
        }
        // The pointers in arrived lead into this container, so it is cleared after their last use.
        // Left uncleared, the next message would find four arrivals or more instead of two.
        node.delivered.clear();
    }
    // Kept out of the table above because the ball move arrives with one argument more than was
    // sent, so comparing it with the sent list would fail.
    ana.SendRPCToServer("ForceSetBallMove", {3, 5, Vec3(1.0f), Vec3(2.0f), Vec3(3.0f)});
    ana.ForceSetBallMove(3, 5, Vec3(1.0f), Vec3(2.0f), Vec3(3.0f));
    Settle();
    const RpcArguments expected{5, Vec3(1.0f), Vec3(2.0f), Vec3(3.0f), 0};
    int arrived = 0;
    for (const Wire& w : node.delivered)
        if (w.name == "ForceSetBallMoveClient") {
            ++arrived;
            EXPECT_EQ(w.args, expected);
        }
    // Both routes must have delivered; the loop alone would accept none at all.
    EXPECT_EQ(arrived, 2);
}

// The turn message carries the receiver's turn: the sender's turn ending makes it the peer's.
TEST_F(RelayRoutes, TheTurnSwitchOnlineGivesThePeerTheOtherTurn) {
    // The two turns start opposite, so both flags have to flip for the test to pass.
    ana.IsMyQueue = true;
    bo.IsMyQueue = false;
    ana.ChangeQueue(false);
    Settle();
    EXPECT_FALSE(ana.IsMyQueue);
    EXPECT_TRUE(bo.IsMyQueue);
    ASSERT_NE(node.LastDelivered("OnChangeQueueClient"), nullptr);
    // The relay as sender shows that the turn switch went through the server and not straight from
    // ana.
    EXPECT_EQ(node.LastDelivered("OnChangeQueueClient")->sender, ServerController::RELAY_SERVER);
}

namespace {

// An online match's table on this side (player 3, the opponent 2); nothing else is connected.
struct OnlineTable {
    // The details flag is set while the table is being built, the player ids and the online mode
    // afterwards. Two frames then run with the watchdog present, so a test starts from a table
    // that is already running.
    OnlineTable() : t([](ServerController& h) { h.hasDetails = true; }) {
        t.menu->playWithAI = false;
        t.holder->myNetworkPlayer = 3;
        t.holder->otherNetworkPlayer = 2;
        t.holder->IsMyQueue = false;
        watchdog = engine::GameObject::Create("Watchdog")->AddComponent<InGameServerController>();
        t.h.StepFrames(2, 0.02);
    }
    // Positions follow the order of startBallControllers, so index i means the same ball in two
    // snapshots.
    std::vector<Vec3> Layout() const {
        std::vector<Vec3> at;
        for (BallController* ball : t.cue->startBallControllers)
            at.push_back(ball->transform().position());
        return at;
    }
    matchtest::MatchTable t;
    InGameServerController* watchdog = nullptr;
};

} // namespace

// A peer's message is untrusted: of these, none changes the table or the holder, none crashes, and
// each leaves a line in the log.
TEST(RelayReceive, MalformedAndForeignMessagesAreDroppedWithALogLine) {
    OnlineTable o;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int sender, addressee;
        std::string name;
        RpcArguments args;
    };
    // The rows go from bad names through wrong argument counts, kinds and values to wrong senders
    // and addressees. MAX_TEXT + 1 is one character past the limit. The last three have a plain
    // argument list and the right addressee, so the sender, the opponent instead of the relay, is
    // what must get them refused.
    const std::vector<Case> cases = {
        {"unknown name", 2, 3, "NoSuchMessageClient", {}},
        {"empty name", 2, 3, "", {}},
        {"a very long name", 2, 3, std::string(1 << 20, 'x'), {}},
        {"a relay operation sent to a player", 2, 3, "OnChangeQueue", {3, true}},
        {"missing argument", 2, 3, "OnChangeQueueClient", {}},
        {"extra argument", 2, 3, "OnChangeQueueClient", {true, true}},
        {"wrong kind", 2, 3, "OnChangeQueueClient", {1}},
        {"NaN position", 2, 3, "ForceSetPositionClient", {0, Vec3(nan, 0.35f, 0.0f)}},
        {"infinite velocity", 2, 3, "ForceSetBallMoveClient", {0, Vec3(0.0f), Vec3(inf), Vec3(0.0f), 30}},
        {"NaN rotation", 2, 3, "SendCueControlClient", {Quat(nan, 0, 0, 0), Vec3(0.0f), Vec3(0.0f), 0, false}},
        {"shot of three vectors", 2, 3, "ShotBallClient", {Vec3(0.0f, 0.0f, 50.0f), Vec3(0.0f), Vec3(0.0f)}},
        {"oversized record", 2, 3, "SendMatchStatusClient", {std::string(RpcUnpack::MAX_TEXT + 1, '{')}},
        {"chat key of the wrong kind", 2, 3, "ShowOtherMessageClient", {42}},
        {"from a stranger", 9, 3, "OnChangeQueueClient", {true}},
        {"for another player", 2, 7, "OnChangeQueueClient", {true}},
        {"pairing result from the opponent", 2, 3, "SetPlayerParameters", {true, true, 9, 0}},
        {"removal from the opponent", 2, 3, "DeletePlayerClient", {}},
        {"id notice from the opponent", 2, 3, "SetMyNetworkPlayerClient", {9}},
    };
    const std::vector<Vec3> before = o.Layout();
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, or the line left by an earlier message would satisfy the check
        // for this one.
        log.Clear();
        o.t.holder->ReceiveAsClient(c.sender, c.addressee, c.name, c.args);
        // The text is cut to 300 characters because one case has a name of 1,048,576 characters,
        // which could otherwise flood a failure report.
        EXPECT_TRUE(log.Contains("dropped")) << log.Text().substr(0, 300);
    }
    // 80 frames of 0.02 are 1.6 seconds, time for a move that was wrongly accepted to show in the
    // positions.
    o.t.h.StepFrames(80, 0.02);
    EXPECT_FALSE(o.t.holder->IsMyQueue);
    EXPECT_EQ(o.t.holder->otherNetworkPlayer, 2);
    EXPECT_EQ(o.t.holder->myNetworkPlayer, 3);
    EXPECT_TRUE(o.t.cue->notShoted);
    const std::vector<Vec3> after = o.Layout();
    // A NaN position fails here too, since a comparison with NaN is false.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::length(after[i] - before[i]), 1e-4f) << i;
}

// Well-formed messages about balls the table doesn't have, or can't take, change nothing either.
TEST(RelayReceive, BallMessagesForMissingOrPocketedBallsChangeNothing) {
    OnlineTable o;
    BallController& potted = o.t.ball(5);
    // Marks the ball as pocketed without moving it, so it stays in the snapshot and a message that
    // shifts it is noticed.
    potted.BallIsOut = true;
    const std::vector<Vec3> before = o.Layout();
    // No ball has the number 99 or -1, and ball 5 is the pocketed one. The last two rows concern
    // the match record and details instead of a ball.
    const std::vector<std::pair<std::string, RpcArguments>> messages = {
        {"ForceSetPositionClient", {99, Vec3(1.0f, 0.35f, 1.0f)}},
        {"ForceSetPositionClient", {-1, Vec3(1.0f, 0.35f, 1.0f)}},
        {"ForceSetPositionClient", {5, Vec3(1.0f, 0.35f, 1.0f)}},
        {"SetBallSleepingClient", {99, Vec3(1.0f, 0.35f, 1.0f)}},
        {"SetBallSleepingClient", {5, Vec3(1.0f, 0.35f, 1.0f)}},
        {"ForceSetBallMoveClient", {5, Vec3(1.0f, 0.35f, 1.0f), Vec3(3.0f), Vec3(0.0f), 40}},
        {"SendOnTriggerEnterClient", {99, 1.0f, 0.0f, 1}},
        {"SendFirstBallHitClient", {99, true}},
        {"SendMatchStatusClient", {std::string("{not json")}},
        {"SendMatchDetailsClient", {123456}},
    };
    for (const auto& [name, args] : messages)
        o.t.holder->ReceiveAsClient(2, 3, name, args);
    o.t.h.StepFrames(80, 0.02);
    const std::vector<Vec3> after = o.Layout();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::length(after[i] - before[i]), 1e-4f) << i;
    EXPECT_TRUE(o.t.cue->notShoted);
}

TEST(RelayReceive, AgainstTheComputerNoReceivedMessageChangesTheHolder) {
    // Unlike OnlineTable, this leaves the menu's playWithAI as the table sets it. The ids match
    // the messages below, so a wrong sender or addressee cannot be the reason they are refused.
    matchtest::MatchTable t([](ServerController& h) {
        h.hasDetails = true;
        h.myNetworkPlayer = 3;
        h.otherNetworkPlayer = 2;
    });
    engine::LogCapture log;
    t.holder->ReceiveAsClient(2, 3, "OnChangeQueueClient", {false});
    // Comes from the relay, so the sender is not at fault either. The opponent 9 and the prize 999
    // differ from the holder's values, which makes an accepted message visible.
    t.holder->ReceiveAsClient(ServerController::RELAY_SERVER, 3, "SetPlayerParameters", {false, true, 9, 999});
    EXPECT_TRUE(t.holder->IsMyQueue);
    EXPECT_EQ(t.holder->otherNetworkPlayer, 2);
    EXPECT_NE(t.holder->prize, 999);
    EXPECT_TRUE(log.Contains("against the computer"));
}

// The opponent's answer to a request is its sign of life: the watchdog counts it as connected.
TEST(RelayReceive, ARequestIsAnsweredAndTheAnswerMarksTheOpponentConnected) {
    OnlineTable o;
    // Unset at the start, so the true value further down has to come from the message.
    EXPECT_FALSE(o.t.holder->opponentConnected);
    o.t.holder->ReceiveAsClient(2, 3, "SendResponseRequestAnswerClient", {});
    EXPECT_TRUE(o.watchdog->opponentConnected());
    EXPECT_TRUE(o.t.holder->opponentConnected);
    // Like the answer before it, this message and the next carry no arguments: the name alone sets
    // the watchdog's flag.
    o.t.holder->ReceiveAsClient(2, 3, "OnOtherForceDisconnectedClient", {});
    EXPECT_TRUE(o.watchdog->otherForfeit());
    o.t.holder->ReceiveAsClient(2, 3, "SendReconnectOnCrashClient", {});
    EXPECT_TRUE(o.watchdog->fromCrash);
}
