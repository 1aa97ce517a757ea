/*
 * Checks how the relay server pairs players, removes them and refuses messages sent on another
 * player's behalf, with all the holders in one engine. Messages are posted to a loopback node and
 * move when it settles: a check-in reaches the server, and its answers reach the holders in later
 * rounds. Tests then read the holders' fields, the server's player list and the node's record of
 * deliveries. A check made before settling would see the state from before the message. The tests
 * at the end need no relay and cover leftover invitation, server-full and connection-state
 * components.
 */
#include "MatchTable.h"
#include "RelayLoopback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "match/ConectionStateController.h"
#include "match/InGameServerController.h"
#include "menus/GPGSInvitationController.h"
#include "menus/GPGSInvitationPostMatchController.h"
#include "menus/MaxCCUController.h"
#include "menus/MenuMatchmakingController.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace relaytest;

namespace {

// The relay server and a few players, all in one engine, on one loopback node.
class Pairing : public ::testing::Test {
protected:
    // The cast holds because AddHolder puts a LoopbackTransport into masterServerGUI. The
    // transport is kept by id so that a test can read what the server's copy was told about coins.
    ServerController& Add(int id, const std::string& name, bool publish = false) {
        ServerController& holder = AddHolder(node, id, name, publish);
        transports[id] = static_cast<LoopbackTransport*>(holder.masterServerGUI);
        return holder;
    }
    // The transport's id notice to a player, and the check-in it answers with, run to the end.
    void Join(int id) {
        // The id appears twice: as the addressee that picks the holder, and as the argument that
        // tells the player its own number.
        node.Post({ServerController::RELAY_SERVER, id, "SetMyNetworkPlayerClient", {id}});
        Settle();
    }
    // Six rounds by default. An answer sent during one round is delivered in the next, so a longer
    // chain of replies would need more rounds.
    void Settle() { node.Settle(); }
    // Counts from the start of the test, since the record is not cleared in between. The node
    // records a message before it looks for the addressee's holder, so an id without a holder
    // would count too.
    int DeliveredTo(int id, const std::string& name) const {
        int count = 0;
        for (const Wire& w : node.delivered)
            count += w.addressee == id && w.name == name;
        return count;
    }

    // The order of these members matters: the server's initializer calls Add, which creates
    // objects in the engine and writes to both the node and the map, so all three must be
    // constructed before it.
    testsupport::Harness h;
    LoopbackNode node;
    std::map<int, LoopbackTransport*> transports;
    ServerController& server = Add(ServerController::RELAY_SERVER, "server");
};

} // namespace

TEST_F(Pairing, TwoPlayersGetOneFirstPlayerOneTurnEachOthersIdAndNameAndAStart) {
    for (int draw : {0, 1}) {
        SCOPED_TRACE(draw);
        // Draw 0 uses ids 10 and 11, draw 1 uses 12 and 13. The fixture and its server live
        // through both rounds, so fresh ids keep the first pair and its deliveries out of the
        // second round's checks.
        const int a = 10 + 2 * draw, b = a + 1;
        ServerController& first = Add(a, "Ana");
        ServerController& second = Add(b, "Bo");
        // Replaces the random draw: 0 gives the turn to the player who waited, 1 to the one who
        // came second.
        server.drawTurn = [draw] { return draw; };
        server.prize = 50;
        Join(a);
        EXPECT_EQ(DeliveredTo(a, "StartGame"), 0) << "waits for a partner";
        Join(b);
        // The flags add up as 0 or 1 each, so a sum of 1 means exactly one of the two is set.
        EXPECT_EQ(first.isFirstPlayer + second.isFirstPlayer, 1);
        EXPECT_TRUE(first.isFirstPlayer) << "the one who waited";
        EXPECT_NE(first.isSecondPlayer, first.isFirstPlayer);
        EXPECT_EQ(first.IsMyQueue + second.IsMyQueue, 1);
        EXPECT_EQ(first.IsMyQueue, draw == 0);
        EXPECT_EQ(first.otherNetworkPlayer, b);
        EXPECT_EQ(second.otherNetworkPlayer, a);
        EXPECT_EQ(first.myNetworkPlayer, a);
        EXPECT_EQ(first.otherName, "Bo");
        EXPECT_EQ(second.otherName, "Ana");
        EXPECT_EQ(first.otherLevel, -1);
        EXPECT_EQ(first.prize, 50);
        EXPECT_EQ(second.prize, 50);
        EXPECT_EQ(DeliveredTo(a, "StartGame") + DeliveredTo(b, "StartGame"), 2);
        ASSERT_NE(server.FindPlayer(a), nullptr);
        EXPECT_EQ(server.FindPlayer(a)->otherPlayer, server.FindPlayer(b));
        EXPECT_EQ(server.FindPlayer(b)->otherPlayer, server.FindPlayer(a));
        // All holders of this process share one preference store, so a single name is left under
        // this key, and it is the second player's.
        EXPECT_EQ(engine::PreferenceStore::Current().GetString(ServerController::PLAYER_NAME_KEY), "Bo");
    }
}

TEST_F(Pairing, APlayerShortOfThePrizeIsToldToLeaveAndIsNotWaiting) {
    Add(5, "Poor");
    // The balance is stored under the player's name plus "_Coins", and must be there before the
    // check-in. 19 is one short of the prize of 20.
    engine::PreferenceStore::Current().SetInt("Poor_Coins", 19);
    server.prize = 20;
    Join(5);
    EXPECT_EQ(DeliveredTo(5, "DeletePlayerClient"), 1);
    EXPECT_EQ(server.FindPlayer(5), nullptr);
    EXPECT_TRUE(server.serverPlayers.empty());
}

TEST_F(Pairing, RemovingAPlayerRemovesItsPartnerAndTellsIt) {
    Add(2, "Ana");
    Add(3, "Bo");
    Add(4, "Cy");
    Join(2);
    Join(3);
    Join(4);
    ASSERT_EQ(server.serverPlayers.size(), 3u);
    // Players 2 and 3 are a pair by order of arrival, and 4 waits alone. The partner's notice
    // travels through the node, so it is counted after settling.
    server.DeletePlayer(3);
    Settle();
    EXPECT_EQ(DeliveredTo(2, "DeletePlayerClient"), 1);
    EXPECT_EQ(server.FindPlayer(2), nullptr);
    EXPECT_EQ(server.FindPlayer(3), nullptr);
    ASSERT_NE(server.FindPlayer(4), nullptr) << "the waiting player stays";
    EXPECT_EQ(server.FindPlayer(4)->otherPlayer, nullptr);
    // An unknown id changes nothing: the list still holds the one waiting player.
    server.DeletePlayer(99);
    EXPECT_EQ(server.serverPlayers.size(), 1u);
}

// The relay server trusts no player with another's place: check-ins, coins and ready flags are for
// the sender itself and its own partner only.
TEST_F(Pairing, ChecksInSetsCoinsAndReadyFlagsOnlyForTheSenderAndItsPartner) {
    ServerController& ana = Add(2, "Ana");
    ServerController& bo = Add(3, "Bo");
    Add(4, "Cy");
    Join(2);
    Join(3);
    // Capturing starts after the pairing, and the log is cleared before each case, so a match can
    // only come from the message under test.
    engine::LogCapture log;
    struct Case {
        const char* what;
        int sender;
        const char* message;
        RpcArguments args;
    };
    // Each row sets the real sender apart from what the arguments claim. In the first, player 4
    // checks in as 7; in the third, player 4 sets the coins of player 2.
    const Case cases[] = {
        {"check-in of another id", 4, "CheckPlayers", {std::string("Cy"), 500, 7}},
        {"second check-in", 2, "CheckPlayers", {std::string("Ana"), 500, 2}},
        {"another's coins", 4, "SetCoinsToPlayerClient", {2, 1}},
        {"ready flag into another match", 4, "PlayerReady", {2, true}},
        {"relayed into another match", 4, "OnChangeQueue", {2, true}},
        {"relayed pairing result", 3, "SetPlayerParameters", {2, true, true, 4, 0}},
        {"malformed check-in", 4, "CheckPlayers", {std::string("Cy")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // Calls the server directly so that the test chooses the sender; whatever the server
        // passes on still goes through the node.
        server.ReceiveAsServer(c.sender, c.message, c.args);
        Settle();
        EXPECT_TRUE(log.Contains("dropped") || log.Contains("ignored")) << log.Text();
    }
    // Player 4 has a holder but never joined, so a check-in wrongly accepted from it would make
    // this 3.
    EXPECT_EQ(server.serverPlayers.size(), 2u);
    EXPECT_TRUE(transports[ServerController::RELAY_SERVER]->coinsTold.empty());
    // The relayed pairing result named 4 as the opponent; had it got through, this would no longer
    // be 3.
    EXPECT_EQ(ana.otherNetworkPlayer, 3);

    // The real ones go through.
    bool readySeen = false;
    ana.onPlayerReadyClient.Add([&](bool ready) { readySeen = ready; });
    server.ReceiveAsServer(3, "PlayerReady", {2, true});
    server.ReceiveAsServer(3, "SetCoinsToPlayerClient", {3, 640});
    Settle();
    EXPECT_TRUE(readySeen);
    EXPECT_EQ(transports[ServerController::RELAY_SERVER]->coinsTold[3], 640);
    (void)bo;
}

// The menu's ready flags: this player's toggles and goes to the opponent, the opponent's arrives
// through the holder; both set raise the start once.
TEST_F(Pairing, MatchmakingReadyFlagsMeetAndRaiseTheStartOnce) {
    // Published because the menu is handed no holder and has to find this player's own.
    ServerController& ana = Add(2, "Ana", true);
    Add(3, "Bo");
    Join(2);
    Join(3);
    auto* matchmaking = engine::GameObject::Create("Matchmaking")->AddComponent<MenuMatchmakingController>();
    EXPECT_EQ(matchmaking->Init(nullptr), matchmaking);
    int starts = 0;
    matchmaking->onPlayersReady.Add([&] { ++starts; });
    matchmaking->SetReady();
    Settle();
    EXPECT_TRUE(matchmaking->ready()[0]);
    EXPECT_EQ(DeliveredTo(3, "PlayerReadyClient"), 1);
    EXPECT_EQ(starts, 0);
    // Posted straight to Ana's holder as if from Bo, who has no menu here to toggle.
    node.Post({3, 2, "PlayerReadyClient", {true}});
    Settle();
    EXPECT_TRUE(matchmaking->ready()[1]);
    EXPECT_EQ(starts, 1);
    matchmaking->Ready(5, true); // no such player: ignored
    EXPECT_EQ(starts, 1);

    // Both flags are set to the opposite of what the reset should leave, so the checks can't pass
    // by default.
    ana.IsMyQueue = false;
    ana.isFirstPlayer = true;
    matchmaking->ResetMatchmakingValues();
    EXPECT_TRUE(ana.IsMyQueue);
    EXPECT_FALSE(ana.isFirstPlayer);
    EXPECT_FALSE(matchmaking->attemptingToJoin());
}

TEST(PairingLeftovers, InvitationSingletonsAreGoneOnceCreatedAndTheServerFullHandlerWaitsDisabled) {
    testsupport::Harness h;
    engine::GameObject* object = engine::GameObject::Create("Invitations");
    object->AddComponent<GPGSInvitationController>();
    object->AddComponent<GPGSInvitationPostMatchController>();
    auto* full = engine::GameObject::Create("MaxCCU")->AddComponent<MaxCCUController>();
    // Both invitation components remove themselves by the end of this frame, while their object
    // stays.
    h.StepFrames(1);
    EXPECT_FALSE(GPGSInvitationController::hasInstance());
    EXPECT_FALSE(GPGSInvitationPostMatchController::hasInstance());
    EXPECT_EQ(object->GetComponent<GPGSInvitationController>(), nullptr);
    EXPECT_EQ(object->GetComponent<GPGSInvitationPostMatchController>(), nullptr);

    ASSERT_TRUE(MaxCCUController::hasInstance());
    EXPECT_FALSE(full->enabled());
    // While disabled, a connection leaves the handler as it was; once enabled, the same call
    // switches it off again.
    full->OnConnectedToMaster();
    EXPECT_FALSE(full->enabled());
    full->Enable();
    EXPECT_TRUE(full->enabled());
    full->OnConnectedToMaster();
    EXPECT_FALSE(full->enabled());
}

TEST(PairingLeftovers, TheInvitationValuesAreTheMarkerTheNumberAndTheTimeStamp) {
    const float number = 2.5f;
    const int64_t stamp = 1234567890123;
    const std::vector<uint8_t> bytes = GPGSInvitationController::SendMyValues(number, stamp);
    // 1 marker byte, 4 of float and 8 of time stamp make 13. The number starts at offset 1 and the
    // stamp at 5, both unaligned, hence the memcpy.
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(bytes[0], 65);
    float readNumber = 0.0f;
    int64_t readStamp = 0;
    std::memcpy(&readNumber, bytes.data() + 1, 4);
    std::memcpy(&readStamp, bytes.data() + 5, 8);
    EXPECT_EQ(readNumber, number);
    EXPECT_EQ(readStamp, stamp);
}

TEST(PairingLeftovers, TheConnectionStateLivesOnlyInAnOnlineMatchScene) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        // The callback sets up the holder for the table. Both rounds have match details, so
        // playWithAI is what tells them apart.
        matchtest::MatchTable t([online](ServerController& h) {
            h.hasDetails = true;
            if (online) MenuControllerGenerator::controller()->playWithAI = false;
        });
        EXPECT_EQ(ConectionStateController::hasInstance(), online);
        EXPECT_EQ(InGameServerController::hasInstance(), online);
    }
}
