#include "OnlineSide.h"

#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/ChatGUIController.h"
#include "table/CueRelay.h"

#include <gtest/gtest.h>

using namespace relaytest;
using engine::Vec3;

namespace {

constexpr int SHOOTER = 2;
constexpr int FOLLOWER = 3;
constexpr int MAX_FRAMES = 3000; // a minute of match time

// The shooter's device, in the child process: it checks in first (so it breaks), then does what
// the test's driver messages say.
int RunShooter(int fd) {
    LoopbackNode node(fd);
    OnlineSide side(node, SHOOTER, "Ana");
    bool quit = false;
    int frame = 0, releaseAt = -1;
    float power = 0.0f;
    node.onDriver = [&](const Wire& w) {
        if (w.name == "@aim") {
            if (CueController* cue = side.cue()) cue->LookAt(std::get<Vec3>(w.args.at(0)));
            power = std::get<float>(w.args.at(1));
            releaseAt = frame + 2;
        } else if (w.name == "@away") {
            // Away from that ball: a shot that touches nothing.
            CueController* cue = side.cue();
            const Vec3 from = side.ball(0)->transform().position();
            const Vec3 other = side.ball(std::get<int>(w.args.at(0)))->transform().position();
            if (cue) cue->LookAt(from + (from - other));
            power = std::get<float>(w.args.at(1));
            releaseAt = frame + 2;
        } else if (w.name == "@lay") {
            std::vector<std::pair<int, Vec3>> balls;
            for (size_t i = 1; i + 1 < w.args.size(); i += 2)
                balls.emplace_back(std::get<int>(w.args[i]), std::get<Vec3>(w.args[i + 1]));
            side.Lay(std::get<Vec3>(w.args.at(0)), balls);
        } else if (w.name == "@report") {
            node.ToDriver("@balls", BallsReport(side));
            node.ToDriver("@turn", {side.holder->IsMyQueue});
        } else if (w.name == "@chat") {
            side.holder->ShowOtherMessage(side.holder->otherNetworkPlayer, std::get<std::string>(w.args.at(0)));
        } else if (w.name == "@silent") {
            node.silent = true;
        } else if (w.name == "@reconnect") {
            if (InGameServerController::hasInstance()) {
                InGameServerController* watchdog = InGameServerController::instance();
                watchdog->StartRoutine(watchdog->WaitAndSendReconnectData());
            }
        } else if (w.name == "@quit") {
            quit = true;
        }
    };
    for (;;) {
        node.Deliver();
        if (quit) return 0;
        side.h.StepFrames(1, 0.02);
        if (++frame == releaseAt)
            if (CueController* cue = side.cue()) cue->ReleaseStroke(power);
        if (!node.Exchange()) return 3;
    }
}

// The follower's device and the relay server, in the test's own process.
class RelayLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        peer = std::make_unique<PeerProcess>(RunShooter);
        ASSERT_TRUE(peer->started());
        node = std::make_unique<LoopbackNode>(peer->fd());
        side = std::make_unique<OnlineSide>(*node, FOLLOWER, "Bo");
        server = &side->AddRelayServer();
        // The first to check in breaks.
        server->drawTurn = [] { return 0; };
        node->Post({ServerController::RELAY_SERVER, SHOOTER, "SetMyNetworkPlayerClient", {SHOOTER}});
        ASSERT_TRUE(side->Frames(3));
        node->Post({ServerController::RELAY_SERVER, FOLLOWER, "SetMyNetworkPlayerClient", {FOLLOWER}});
        // Both tables are up once the shooter's side said it is ready.
        ASSERT_TRUE(
            side->RunUntil([&] { return side->TableReady() && node->LastDelivered("ReadyToPlayClient"); }, MAX_FRAMES));
        ASSERT_TRUE(side->Frames(10));
    }
    void TearDown() override {
        if (node && peer) {
            node->ToDriver("@quit");
            side->Frames(1);
            EXPECT_EQ(peer->Wait(), 0);
        }
        side.reset();
        node.reset();
        peer.reset();
    }

    // The shooter strikes its cue ball at `target` (a point of its own table, the same as ours).
    void Shoot(const Vec3& target, float power) { node->ToDriver("@aim", {target, power}); }

    // Runs until the follower's replay of the shot has started and its own end of shot is over.
    bool FollowTheShot() {
        CueController* cue = side->cue();
        if (!side->RunUntil([&] { return !cue->notShoted; }, MAX_FRAMES)) return false;
        // The rest messages come 1.008 s after the balls stopped on the shooter's table.
        return side->RunUntil([&] { return cue->notShoted && !cue->EndOfShotRunning(); }, MAX_FRAMES) &&
               side->Frames(120);
    }

    std::vector<BallState> ShootersBalls() {
        node->delivered.clear();
        node->ToDriver("@report");
        if (!side->RunUntil([&] { return node->LastDelivered("@balls") != nullptr; }, 20)) return {};
        return ReadBallsReport(node->LastDelivered("@balls")->args);
    }

    void ExpectTheSameLayout(const std::vector<BallState>& shooter, float tolerance) {
        ASSERT_EQ(shooter.size(), 16u);
        for (const BallState& b : shooter) {
            SCOPED_TRACE(b.id);
            BallController* mine = side->ball(b.id);
            ASSERT_NE(mine, nullptr);
            EXPECT_EQ(mine->BallIsOut, b.out);
            if (!b.out) {
                EXPECT_LT(glm::length(mine->transform().position() - b.position), tolerance);
            }
        }
    }

    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<LoopbackNode> node;
    std::unique_ptr<OnlineSide> side;
    ServerController* server = nullptr;
};

} // namespace

TEST_F(RelayLoopback, PairingStartsTheMatchWithTheShooterToBreak) {
    EXPECT_FALSE(side->holder->IsMyQueue);
    EXPECT_FALSE(side->holder->isFirstPlayer);
    EXPECT_TRUE(side->holder->isSecondPlayer);
    EXPECT_EQ(side->holder->otherNetworkPlayer, SHOOTER);
    EXPECT_EQ(side->holder->myNetworkPlayer, FOLLOWER);
    EXPECT_EQ(side->holder->otherName, "Ana");
    EXPECT_EQ(side->holder->myName, "Bo");
    ASSERT_NE(server->FindPlayer(SHOOTER), nullptr);
    EXPECT_EQ(server->FindPlayer(SHOOTER)->otherPlayer, server->FindPlayer(FOLLOWER));
}

TEST_F(RelayLoopback, TheBreakReplaysFromTheKeyFramesWithItsPotsCuePosesAndChat) {
    const Vec3 apex = side->ball(1)->transform().position();
    Shoot(apex, 1.0f);
    ASSERT_TRUE(FollowTheShot());
    // The shooter's cue poses came while it aimed, relayed through the server.
    EXPECT_NE(node->LastDelivered("SendCueControlClient"), nullptr);
    EXPECT_NE(node->LastDelivered("ShotBallClient"), nullptr);
    EXPECT_NE(node->LastDelivered("ForceSetBallMoveClient"), nullptr);
    const std::vector<BallState> shooter = ShootersBalls();
    ExpectTheSameLayout(shooter, 0.05f);
    int potted = 0;
    for (const BallState& b : shooter)
        potted += b.out;
    EXPECT_EQ(potted > 0, node->LastDelivered("SendOnTriggerEnterClient") != nullptr);

    // A quick-chat phrase shows under the opponent's bar, in this side's language.
    node->ToDriver("@chat", {std::string("CHAT_HELLO")});
    ASSERT_TRUE(side->Frames(4));
    auto* chat = side->h.engine().FindObjectOfType<Korvane::Core::ChatGUIController>();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->OtherMessageShown());
    EXPECT_EQ(chat->m_otherMessageLabel->text, engine::ui::Localization::Current().Get("CHAT_HELLO"));
}

// Both tables laid out alike: the shooter cuts the 5 into the side pocket (the cue ball runs off
// along the rail), keeps the turn, then touches nothing.
TEST_F(RelayLoopback, APotAndAFoulArriveAsThePotAndBallInHandWithTheTurn) {
    const float R = 0.35f;
    const Vec3 cueBall(-2.0f, R, 0.84f), five(0.0f, R, 5.0f), nine(-8.0f, R, -3.0f), eight(8.0f, R, -3.0f);
    const Vec3 ghost(0.0f, R, 5.0f - 2.0f * R);
    side->Lay(cueBall, {{5, five}, {9, nine}, {8, eight}});
    node->ToDriver("@lay", {cueBall, 5, five, 9, nine, 8, eight});
    ASSERT_TRUE(side->Frames(10));

    Shoot(ghost, 0.5f);
    ASSERT_TRUE(FollowTheShot());
    ASSERT_NE(node->LastDelivered("SendOnTriggerEnterClient"), nullptr);
    EXPECT_EQ(std::get<int>(node->LastDelivered("SendOnTriggerEnterClient")->args.at(0)), 5);
    EXPECT_TRUE(side->ball(5)->BallIsOut);
    ExpectTheSameLayout(ShootersBalls(), 0.05f);
    EXPECT_FALSE(side->holder->IsMyQueue) << "a pot keeps the shooter's turn";
    // The follower's word at the end of the shot reached the shooter on its turn: it asked, got
    // the answer, and counts the follower as connected.
    EXPECT_NE(node->LastDelivered("SendResponseRequestClient"), nullptr);

    node->delivered.clear();
    node->ToDriver("@away", {9, 0.15f});
    ASSERT_TRUE(FollowTheShot());
    EXPECT_NE(node->LastDelivered("SetMoveInTableClient"), nullptr);
    EXPECT_TRUE(side->holder->IsMyQueue);
    ASSERT_NE(side->cue()->fsm, nullptr);
    EXPECT_TRUE(side->cue()->fsm->moveInTable());
}

// The shooter goes quiet just after its stroke: the follower's replay runs on its own, and the
// watchdog gives up watching once 4.41 s pass without a word; the match itself goes on.
TEST_F(RelayLoopback, ASilentPeerIsNoticedByTheWatchdog) {
    engine::LogCapture log;
    Shoot(side->ball(1)->transform().position(), 1.0f);
    ASSERT_TRUE(side->RunUntil([&] { return node->LastDelivered("ShotBallClient") != nullptr; }, 200));
    node->ToDriver("@silent");
    ASSERT_TRUE(side->Frames(2));
    ASSERT_TRUE(InGameServerController::hasInstance());
    InGameServerController* watchdog = InGameServerController::instance();
    ASSERT_TRUE(side->RunUntil([&] { return log.Contains("messagesDelay timedout"); }, 800));
    EXPECT_LE(watchdog->messagesDelay, 0.0f);
    EXPECT_FALSE(side->holder->menuButtonsIsActive);
}

// After the break this side's table starts afresh (a restart); the shooter's reconnect record
// puts every ball back where it rests on the shooter's table.
TEST_F(RelayLoopback, AReconnectRecordRestoresTheLayoutOnAFreshTable) {
    Shoot(side->ball(1)->transform().position(), 1.0f);
    ASSERT_TRUE(FollowTheShot());
    const std::vector<BallState> shooter = ShootersBalls();

    side->h.engine().scenes().LoadScene("Game");
    ASSERT_TRUE(side->RunUntil([&] { return side->cue() && side->cue()->allIsSleeping; }, 300));
    // Racked again: the break's layout is gone.
    ASSERT_GT(glm::length(side->ball(0)->transform().position() - shooter[0].position), 1.0f);
    node->ToDriver("@reconnect");
    // The sender waits for this side's name before it sends the record.
    side->holder->RelayToPlayer("SendName", SHOOTER, {std::string("Bo"), 3, std::string()});
    ASSERT_TRUE(side->RunUntil([&] { return node->LastDelivered("SendMatchStatusClient") != nullptr; }, 300));
    ASSERT_TRUE(side->Frames(20));
    ExpectTheSameLayout(shooter, 0.01f);
    // The record came from the shooter's side: the turn is still the shooter's unless it passed.
    EXPECT_EQ(side->holder->IsMyQueue, !std::get<bool>(node->LastDelivered("@turn")->args.at(0)));
}
