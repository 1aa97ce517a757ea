/*
 * Plays the peer's part in an online match without a network: the tests call ServerMessenger's
 * receiving methods directly, step the engine and look at the table, while a recording transport
 * keeps what the holder would have sent. Received shots, ball rests and pots take effect 24 key
 * frames late, 1.008 s or 0.042 s each, so many tests look once just before that moment and once
 * just after. The watchdog InGameServerController shares the holder's turn flag and the cue's shot
 * flag with the messenger, and its messagesDelay shows whether it is counting, rearmed or stopped.
 */
#include "MatchTable.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Localization.h"
#include "match/InGameServerController.h"
#include "match/MatchStatusJson.h"
#include "support/VectorExpect.h"
#include "table/BallInHand.h"
#include "table/CueLoader.h"
#include "table/CueRelay.h"

#include <gtest/gtest.h>

using namespace matchtest;

namespace {

// The scene's replay clock, or one added for the test.
CueLoader* KeyFrameClock(MatchTable& t) {
    // Later calls find the clock added by the first, so a test can call this again just to set
    // keyFrameCount.
    CueLoader* clock = t.cue->GetComponent<CueLoader>();
    return clock ? clock : t.cue->gameObject().AddComponent<CueLoader>();
}

} // namespace

TEST(ServerMessenger, TheOpeningTextShowsOnceOnTheFirstShotAndNeverInSolo) {
    for (GameRule rule : {GameRule::Standard, GameRule::Simple, GameRule::Solo}) {
        SCOPED_TRACE(static_cast<int>(rule));
        // The rule has to be in the holder before the match scene loads, because the texts under
        // test are shown while the scene starts, before MatchTable's constructor returns.
        MatchTable t([&](ServerController& h) {
            h.hasDetails = true;
            h.rule = rule;
        });
        auto& texts = engine::ui::Localization::Current();
        // The table's own waiting text comes first, at creation; the opening text follows it.
        std::vector<std::string> opening;
        for (const std::string& info : t.gui.infos)
            if (info != texts.Get("GAME_WAITINGOPPONENT")) opening.push_back(info);
        if (rule == GameRule::Solo) {
            EXPECT_TRUE(opening.empty());
            continue;
        }
        // Stops here on any other count, since the next lines read the first entry.
        ASSERT_EQ(opening.size(), 1u);
        EXPECT_EQ(opening[0], texts.Get("GAME_STARTMYQUEUE") + "\n" + texts.Get("GAME_GOODLUCK"));
        // The comparison above takes both sides from the same text table; the literal shows that
        // the key resolves to real text.
        EXPECT_NE(opening[0].find("Good luck!"), std::string::npos);
    }
}

// The received shot lags 24 key frames behind its message; without a key-frame clock, their
// length in frame time. At one frame in ten of a second the clock, one key frame a frame at
// most, holds it for 24 frames.
TEST(ServerMessenger, AReceivedShotStartsTwentyFourKeyFramesLater) {
    struct Case {
        const char* name;
        bool clock;
        double dt;
        int before, after; // frames still waiting, frames by which it went
    };
    // Without a clock, 24 key frames of 0.042 s are 1.008 s: 48 frames of 0.02 s are 0.96 s, still
    // waiting, and 53 are 1.06 s, gone. With the clock at 0.1 s a frame the shot needs 24 frames;
    // counted in frame time it would leave after about 11, so still waiting at 22 proves that the
    // clock is used.
    for (const Case& c : {Case{"frame time", false, 0.02, 48, 53}, Case{"key frames", true, 0.1, 22, 27}}) {
        SCOPED_TRACE(c.name);
        MatchTable t([](ServerController& h) { h.hasDetails = true; });
        ServerMessenger* messenger = t.holder->gameObject().GetComponent<ServerMessenger>();
        if (c.clock)
            KeyFrameClock(t);
        else if (CueLoader* clock = t.cue->GetComponent<CueLoader>())
            engine::Destroy(clock);
        // Lets the removed or added clock take effect before the shot arrives.
        t.h.StepFrames(2, 0.02);
        ASSERT_TRUE(t.cue->allIsSleeping);
        const Vec3 velocity(0.0f, 0.0f, 6.0f);
        messenger->OnShotCue();
        messenger->ShotBall(velocity, Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
        // Taken after the message but before any frame runs, so the movement measured below
        // belongs to the wait and then to the shot.
        const Vec3 start = t.ball(0).transform().position();
        t.h.StepFrames(c.before, c.dt);
        EXPECT_TRUE(t.cue->notShoted);
        EXPECT_LT(glm::length(t.ball(0).transform().position() - start), 0.01f);
        // Steps just the difference, 5 frames in both cases, because the first c.before frames
        // have already run.
        t.h.StepFrames(c.after - c.before, c.dt);
        EXPECT_FALSE(t.cue->notShoted);
        EXPECT_GT(t.ball(0).transform().position().z, start.z + 0.01f);
    }
}

namespace {

// An online match's watchdog on the match scene (the transport is a stand-in: nothing arrives).
struct OnlineTable {
    OnlineTable() : t([](ServerController& h) { h.hasDetails = true; }) {
        // Set before the watchdog is added, because against the computer no instance remains, as
        // the next test shows.
        t.menu->playWithAI = false;
        engine::GameObject* object = engine::GameObject::Create("InGameServerController");
        watchdog = object->AddComponent<InGameServerController>();
        // The watchdog counts during the opponent's turn, so the table starts there; tests of the
        // player's own turn set it back.
        t.holder->IsMyQueue = false;
    }
    MatchTable t;
    // Not owned: the component lives on an object of the table's engine and is valid no longer
    // than t.
    InGameServerController* watchdog = nullptr;
};

} // namespace

TEST(InGameServerController, AgainstTheComputerThereIsNone) {
    // playWithAI stays as the start-up left it, which is the one difference from OnlineTable that
    // matters here.
    MatchTable t([](ServerController& h) { h.hasDetails = true; });
    engine::GameObject::Create("InGameServerController")->AddComponent<InGameServerController>();
    t.h.StepFrames(1, 0.02);
    EXPECT_FALSE(InGameServerController::hasInstance());
    EXPECT_FALSE(t.holder->opponentConnected);
}

TEST(InGameServerController, CountsDownOnlyWhileTheOpponentsShotReplaysAndARunOutOnlyStopsWatching) {
    OnlineTable o;
    ASSERT_TRUE(engine::IsAlive(o.watchdog));
    // Counted without the clock first, then with it.
    if (CueLoader* clock = o.t.cue->GetComponent<CueLoader>()) engine::Destroy(clock);
    // One frame for the clock's removal to take effect; a clock still present would make the count
    // follow key frames.
    o.t.h.StepFrames(1, 0.02);
    o.watchdog->StartMessagesFrequencyCheck();
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    // Before the opponent's shot nothing is counted; after it, from the shot on.
    o.t.h.StepFrames(100, 0.02);
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    o.t.cue->notShoted = false;
    // 50 frames of 0.02 s take 1 s off the delay; the tolerance of 0.05 leaves room for two frames
    // at the start.
    o.t.h.StepFrames(50, 0.02);
    EXPECT_NEAR(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT - 1.0f, 0.05f);
    o.watchdog->ReceivedMessage();

    // With a key-frame clock, only once the replay is more than 24 key frames in.
    CueLoader* clock = KeyFrameClock(o.t);
    clock->keyFrameCount = 0;
    o.t.cue->notShoted = false;
    // The clock gains one key frame a frame at most, so these 20 frames cannot carry it from 0
    // past 24, and the delay must stand still.
    o.t.h.StepFrames(20, 0.02);
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    clock->keyFrameCount = 30;
    // From key frame 30 the condition holds at once, so the whole 100 frames count: 2 s.
    o.t.h.StepFrames(100, 0.02);
    EXPECT_NEAR(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT - 2.0f, 0.05f);

    // A message puts it back; running out ends the watching and the match goes on.
    o.watchdog->ReceivedMessage();
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    // 250 frames are 5 s, so this step relies on MESSAGES_TIMEOUT being no longer than about that.
    o.t.h.StepFrames(250, 0.02);
    EXPECT_LE(o.watchdog->messagesDelay, 0.0f);
    o.watchdog->ReceivedMessage();
    // The late message restores the value but not the watching: a running check would have taken 1
    // s off in these 50 frames.
    o.t.h.StepFrames(50, 0.02);
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    EXPECT_FALSE(o.t.holder->menuButtonsIsActive);

    // The player's own turn watches nothing.
    o.t.holder->IsMyQueue = true;
    o.watchdog->StartMessagesFrequencyCheck();
    // Low enough to show any counting: the 100 frames below are 2 s and would bring it under zero.
    o.watchdog->messagesDelay = 1.0f;
    o.t.h.StepFrames(100, 0.02);
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, 1.0f);
}

// Ball states the peer sends while its shot replays: queued only for a ball still on the table on
// the opponent's turn, the watchdog rearmed 1.008 s later either way.
TEST(ServerMessenger, AReceivedBallStateIsQueuedOnlyOnTheOpponentsTurnForABallOnTheTable) {
    struct Case {
        const char* name;
        bool myTurn, pocketed, queued;
    };
    for (const Case& c : {Case{"opponent's turn", false, false, true}, Case{"own turn", true, false, false},
                          Case{"pocketed", false, true, false}}) {
        SCOPED_TRACE(c.name);
        OnlineTable o;
        ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();
        o.t.holder->IsMyQueue = c.myTurn;
        BallController& ball = o.t.ball(3);
        ball.BallIsOut = c.pocketed;
        // A marker that differs from the full timeout. The check is not started in this test, so
        // the value moves when the message rearms it and not before.
        o.watchdog->messagesDelay = 1.0f;
        messenger->ForceSetBallMove(3, Vec3(0.1f, R, 0.2f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f), 30);
        // The replay may already have taken the state out of the store, so a running replay counts
        // as queued too.
        EXPECT_EQ(ball.StoredKeyFrames() > 0 || ball.ReplayRunning(), c.queued);
        // 45 frames are 0.90 s, short of the 1.008 s; the 10 below bring it to 1.10 s. Keep both
        // sides of the lag when changing these numbers.
        o.t.h.StepFrames(45, 0.02);
        EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, 1.0f);
        o.t.h.StepFrames(10, 0.02);
        EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
        // An id outside the table's balls is not in game.
        messenger->ForceSetBallMove(99, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), 0);
    }
}

TEST(ServerMessenger, AReceivedRestPutsTheBallThereAfterTheReplayLagOnTheOpponentsTurnOnly) {
    for (bool myTurn : {false, true}) {
        SCOPED_TRACE(myTurn);
        OnlineTable o;
        ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();
        o.t.holder->IsMyQueue = myTurn;
        // Clears the other balls away, so that nothing else occupies the rest position.
        o.t.Lay(Vec3(0.0f, R, 2.0f), {{5, Vec3(3.0f, R, 2.0f)}});
        BallController& ball = o.t.ball(5);
        const Vec3 before = ball.transform().position();
        const Vec3 rest(2.0f, R, -1.0f);
        o.watchdog->messagesDelay = 1.0f;
        messenger->SetBallSleeping(5, rest);
        o.t.h.StepFrames(45, 0.02);
        // Holds on both turns: even the opponent's rest is not applied before the lag is over.
        testsupport::ExpectNear(ball.transform().position(), before, 1e-3f);
        o.t.h.StepFrames(10, 0.02);
        testsupport::ExpectNear(ball.transform().position(), myTurn ? before : rest, 1e-3f);
        // Unlike a received ball state, a rest on the player's own turn does not rearm the
        // watchdog.
        EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, myTurn ? 1.0f : InGameServerController::MESSAGES_TIMEOUT);
    }
}

TEST(ServerMessenger, AReceivedShotForgetsEveryBallsKeyFramesFirst) {
    OnlineTable o;
    ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();
    KeyFrameClock(o.t);
    o.t.h.StepFrames(1, 0.02);
    // Key frame 40 lies ahead of a clock that has run for a few frames, so the states stay stored
    // instead of being replayed.
    for (int id : {1, 2})
        messenger->ForceSetBallMove(id, o.t.ball(id).transform().position(), Vec3(0.0f), Vec3(0.0f), 40);
    // Without this the zero counts below would also pass if nothing had ever been stored.
    ASSERT_GT(o.t.ball(1).StoredKeyFrames(), 0u);
    // The announcement alone clears the stores; no ShotBall follows. States left from an earlier
    // shot would otherwise mix with the new one's.
    messenger->OnShotCue();
    o.t.h.StepFrames(1, 0.02);
    EXPECT_EQ(o.t.ball(1).StoredKeyFrames(), 0u);
    EXPECT_EQ(o.t.ball(2).StoredKeyFrames(), 0u);
}

TEST(ServerMessenger, ThePeersPlayAgainBallInHandAndPotReachTheTable) {
    OnlineTable o;
    ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();

    messenger->OnWantToPlayAgain();
    // The message does not take effect inside the call, but on the next frame.
    EXPECT_FALSE(o.t.cue->otherWantToPlayAgain);
    o.t.h.StepFrames(1, 0.02);
    EXPECT_TRUE(o.t.cue->otherWantToPlayAgain);

    // Checked if the scene's cue carries the component; without it this part is passed over
    // silently.
    if (BallInHand* hand = o.t.cue->gameObject().GetComponent<BallInHand>()) {
        const Vec3 target(0.3f, R, -1.0f);
        messenger->SetOnMoveBall(target);
        testsupport::ExpectNear(hand->ballMovePosition, target, 1e-6f);
    }

    // The pot replays 1.008 s after its message.
    BallController& ball = o.t.ball(7);
    messenger->SendOnTriggerEnter(7, 1.0f, 0.0f, 1);
    o.t.h.StepFrames(45, 0.02);
    EXPECT_FALSE(ball.BallIsOut);
    // Together with the 45 frames before, 60 frames or 1.2 s, past the lag.
    o.t.h.StepFrames(15, 0.02);
    EXPECT_TRUE(ball.BallIsOut);
    // An unknown pocket is ignored.
    messenger->SendOnTriggerEnter(8, 1.0f, 0.0f, 42);
    // As long as the wait that potted ball 7, so ball 8 was ignored and is not merely late.
    o.t.h.StepFrames(60, 0.02);
    EXPECT_FALSE(o.t.ball(8).BallIsOut);
}

namespace {

// Keeps every message the holder hands its transport.
class RecordingTransport : public MasterServerGUI {
public:
    struct Sent {
        std::string message;
        int player = -1; // -1: relayed through the server
        RpcArguments args;
    };
    std::vector<Sent> sent;
    // Both overrides keep the message and pass it no further, so no peer ever answers and tests
    // have to call the messenger for the replies they need.
    void SendRPCToServer(const std::string& message, const RpcArguments& args) override {
        sent.push_back({message, -1, args});
    }
    void SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args) override {
        sent.push_back({message, player, args});
    }
    // Searches from the newest message back. The pointer leads into sent, so it is no longer valid
    // once another message is recorded or the list is cleared.
    const Sent* Last(const std::string& message) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->message == message) return &*it;
        return nullptr;
    }
};

// The online table with the peer at 2 and a recording transport on the holder.
RecordingTransport* RecordSends(OnlineTable& o) {
    o.t.holder->otherNetworkPlayer = 2;
    auto* transport = o.t.holder->gameObject().AddComponent<RecordingTransport>();
    // The holder sends through this pointer, so replacing it diverts the messages from here on;
    // what went out while the table was built is not recorded.
    o.t.holder->masterServerGUI = transport;
    return transport;
}

} // namespace

TEST(ServerController, RelaysKeyFramesShotsAndCuePosesAndForwardsTheWatchdogsCalls) {
    OnlineTable o;
    RecordingTransport* transport = RecordSends(o);
    ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();

    // The peer asks for a ball's state: answered with the key frame, unless the ball is being forced.
    KeyFrameClock(o.t)->keyFrameCount = 17;
    // No frame runs between setting the clock and the checks, so the answer has to go out inside
    // the call, and the ball's position and the key frame still match what was sent.
    messenger->SetBallMoveRequest(3, 0.0);
    const RecordingTransport::Sent* answer = transport->Last("ForceSetBallMoveClient");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->player, 2);
    ASSERT_EQ(answer->args.size(), 5u);
    EXPECT_EQ(std::get<int>(answer->args[0]), 3);
    testsupport::ExpectNear(std::get<Vec3>(answer->args[1]), o.t.ball(3).rigidbody()->position());
    EXPECT_EQ(std::get<int>(answer->args[4]), o.t.cue->KeyFrameCount());
    // Emptied so that the search below cannot find the first answer and take it for a second one.
    transport->sent.clear();
    o.t.ball(3).InForceMove = true;
    messenger->SetBallMoveRequest(3, 0.0);
    EXPECT_EQ(transport->Last("ForceSetBallMoveClient"), nullptr);

    // The first argument is the player to reach; each call must go directly to 2 and not through
    // the server, which would be recorded as -1.
    o.t.holder->OnShotCue(2);
    o.t.holder->SetOnMoveBall(2, Vec3(1.0f, R, 0.0f));
    o.t.holder->ForceSetPosition(2, 0, Vec3(1.0f, R, 0.5f));
    o.t.holder->OnUnselectBall(2);
    for (const char* message :
         {"OnShotCueClient", "SetOnMoveBallClient", "ForceSetPositionClient", "OnUnselectBallClient"}) {
        ASSERT_NE(transport->Last(message), nullptr) << message;
        EXPECT_EQ(transport->Last(message)->player, 2) << message;
    }
    EXPECT_EQ(std::get<int>(transport->Last("ForceSetPositionClient")->args.at(0)), 0);

    // The cue's pose goes out relayed.
    if (auto* relay = o.t.cue->gameObject().GetComponent<CueRelay>()) {
        relay->SendRestPose(4);
        const RecordingTransport::Sent* pose = transport->Last("SendCueControl");
        ASSERT_NE(pose, nullptr);
        ASSERT_EQ(pose->args.size(), 6u);
        EXPECT_EQ(std::get<int>(pose->args[4]), 4);
    }

    // The watchdog's calls reach it through the holder.
    MatchStateHolder* asTable = o.t.holder;
    asTable->StartMessagesFrequencyCheck();
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
    asTable->CacheReconnectFlags(true, true);
    EXPECT_TRUE(o.watchdog->cachedMoveInTable);
    EXPECT_TRUE(o.watchdog->cachedNeedToChangeQueue);
    asTable->StopMessagesFrequencyCheck();
    // Everything that would let the delay run is now in place: the opponent's turn, a shot made
    // and key frame 30, past 24. Standing still for 20 frames, 0.4 s, therefore shows that the
    // stop worked.
    o.t.cue->notShoted = false;
    KeyFrameClock(o.t)->keyFrameCount = 30;
    o.t.h.StepFrames(20, 0.02);
    EXPECT_FLOAT_EQ(o.watchdog->messagesDelay, InGameServerController::MESSAGES_TIMEOUT);
}

TEST(InGameServerController, TheReconnectRecordGoesOutOnceTheBallsRestAndThePeersNameArrived) {
    struct Case {
        const char* name;
        bool myTurn, fromCrash, passedTurn, otherQueue;
    };
    // In these cases otherQueue comes out as the opposite of myTurn. The second also sets the
    // passed turn without a crash, and that alone does not change whose turn is written.
    for (const Case& c : {Case{"plain", true, false, false, false}, Case{"plain, their turn", false, false, true, true},
                          Case{"crash after a passed turn", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        OnlineTable o;
        RecordingTransport* transport = RecordSends(o);
        o.t.holder->IsMyQueue = c.myTurn;
        o.watchdog->fromCrash = c.fromCrash;
        o.watchdog->cachedNeedToChangeQueue = c.passedTurn;
        o.t.MarkPotted({6});
        // Runs as a routine over several frames: the match details go out first, then it waits for
        // onReceivedName before it sends the record.
        o.watchdog->StartRoutine(o.watchdog->WaitAndSendReconnectData());
        o.t.h.StepFrames(5, 0.02);
        ASSERT_NE(transport->Last("SendMatchDetailsClient"), nullptr);
        EXPECT_EQ(transport->Last("SendMatchStatusClient"), nullptr) << "waits for the peer's name";
        // Fired once the routine is already waiting; the check above has shown that the record was
        // held back until now.
        o.t.holder->onReceivedName.Fire();
        o.t.h.StepFrames(2, 0.02);
        const RecordingTransport::Sent* sent = transport->Last("SendMatchStatusClient");
        ASSERT_NE(sent, nullptr);
        const auto record = MatchStatusJson::Parse(std::get<std::string>(sent->args.at(0)));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->otherQueue(), c.otherQueue);
        EXPECT_EQ(record->potedBall(), std::vector<int>{6});
        // MarkPotted took ball 6 out of BallsInPlay, so it must appear among the potted ids and
        // not also with a position.
        EXPECT_EQ(std::count(record->ballPositionID().begin(), record->ballPositionID().end(), 6), 0);
        EXPECT_EQ(record->ballsCount(), static_cast<int>(record->ballPositionID().size()));
        EXPECT_GT(record->ballsCount(), 0);
        EXPECT_FALSE(o.watchdog->fromCrash);
    }
}

TEST(ServerMessenger, TheResumeSendsTheShotFlagThenEveryRestingBallOnePerFrame) {
    OnlineTable o;
    RecordingTransport* transport = RecordSends(o);
    ServerMessenger* messenger = o.t.holder->gameObject().GetComponent<ServerMessenger>();
    o.t.Lay(Vec3(0.0f, R, 2.0f), {{5, Vec3(3.0f, R, 2.0f)}});
    // Holds the routine back by hand, so that what is sent at once can be told from what waits for
    // the balls.
    o.t.cue->allIsSleeping = false;
    messenger->RequestOnResumeData();
    ASSERT_NE(transport->Last("SendNoShotedClient"), nullptr);
    // True because no shot has been made on this table yet; the flag goes out inside the call,
    // before any frame.
    EXPECT_TRUE(std::get<bool>(transport->Last("SendNoShotedClient")->args.at(0)));
    o.t.h.StepFrames(3, 0.02);
    EXPECT_EQ(transport->Last("OnChanghAllIsSleepingClient"), nullptr) << "waits for the balls to rest";
    o.t.cue->allIsSleeping = true;
    o.t.h.StepFrames(1, 0.02);
    EXPECT_NE(transport->Last("OnChanghAllIsSleepingClient"), nullptr);
    // One ball a frame with one frame to spare: Lay left the cue ball and ball 5, so three frames.
    o.t.h.StepFrames(static_cast<int>(o.t.cue->BallsInPlay.size()) + 1, 0.02);
    std::vector<int> rested;
    for (const auto& sent : transport->sent)
        if (sent.message == "SetBallSleepingClient") rested.push_back(std::get<int>(sent.args.at(0)));
    std::vector<int> inPlay;
    for (BallController* ball : o.t.cue->BallsInPlay)
        inPlay.push_back(ball->id);
    // Compares the order as well as the ids, so a ball missed, repeated or sent out of turn fails.
    EXPECT_EQ(rested, inPlay);
}
