/*
 * Checks the reconnect record in two stages: first its JSON text alone, written, read back or
 * refused, then its effect once ServerMessenger::CheckMatchStatus takes it in a running engine.
 * The table tests give the holder and the balls a known state, hand over the text from ToJson and
 * step frames before looking at the outcome. The last test loads no match scene, so the same call
 * has to give up by itself.
 */
#include "MatchTable.h"

#include "engine/core/Log.h"
#include "match/InGameServerController.h"
#include "match/MatchStatusJson.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace matchtest;

TEST(MatchStatusJson, WritesTheRecordsKeysInOrderAndReadsThemBack) {
    const MatchStatusJson record(true, false, false, true, false, true, MatchStatusJson::OtherSideGroup(-1), {3, 11},
                                 {{0, Vec3(0.5f, 0.25f, -2.0f)}, {8, Vec3(-1.0f, 0.25f, 1.5f)}});
    const std::string text = record.ToJson();
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // check. bT is 1 because OtherSideGroup(-1) was stored; the second position is checked after
    // parsing instead.
    EXPECT_EQ(text.rfind("{\"oQ\":true,\"fP\":false,\"fS\":false,\"fT\":true,\"tO\":false,\"mIT\":true,\"bT\":1,"
                         "\"pB\":[3,11],\"bC\":2,\"bPI\":[0,8],\"bP\":[{\"x\":0.5,",
                         0),
              0u)
        << text;
    const auto back = MatchStatusJson::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->otherQueue());
    EXPECT_TRUE(back->firstTime());
    EXPECT_TRUE(back->moveInTable());
    EXPECT_EQ(back->ballType(), 1);
    EXPECT_EQ(back->potedBall(), (std::vector<int>{3, 11}));
    EXPECT_EQ(back->ballPositionID(), (std::vector<int>{0, 8}));
    ASSERT_EQ(back->ballsCount(), 2);
    testsupport::ExpectNear(back->ballPositions()[1], Vec3(-1.0f, 0.25f, 1.5f));

    // The groups flip sides; an open table stays open.
    EXPECT_EQ(MatchStatusJson::OtherSideGroup(1), -1);
    EXPECT_EQ(MatchStatusJson::OtherSideGroup(-1), 1);
    EXPECT_EQ(MatchStatusJson::OtherSideGroup(0), 0);

    // A count past its lists, or text that is no record, moves nothing.
    const auto overcounted = MatchStatusJson::Parse(R"({"bC":5,"bPI":[1],"bP":[]})");
    // bC says 5, bPI holds one id and bP is empty. The text still parses, but the count drops to
    // 0, so a loop up to ballsCount() runs past neither list.
    ASSERT_TRUE(overcounted);
    EXPECT_EQ(overcounted->ballsCount(), 0);
    engine::LogCapture log;
    EXPECT_FALSE(MatchStatusJson::Parse("{not json"));
    EXPECT_FALSE(MatchStatusJson::Parse(R"({"pB":"three"})"));
}

TEST(MatchStatusJson, ARecordWithValuesNoTableCanHoldIsRejected) {
    // Each entry breaks one rule: 1e39 is beyond a float, 2000 fits a float but no table, 1.5 is
    // no whole number, 99999999999 does not fit a 32-bit int. Absent keys are not what fails them,
    // since the test above parses a record with just three keys.
    const char* records[] = {
        R"({"bC":1,"bPI":[5],"bP":[{"x":1e39,"y":0.35,"z":0}]})",
        R"({"bC":1,"bPI":[5],"bP":[{"x":2000,"y":0.35,"z":0}]})",
        R"({"bC":1,"bPI":[5],"bP":[{"x":1,"y":-1e300,"z":0}]})",
        R"({"bC":1,"bPI":[5],"bP":[{"x":"1","y":0.35,"z":0}]})",
        R"({"bC":1,"bPI":[5],"bP":[7]})",
        R"({"bP":{"x":1}})",
        R"({"bT":2})",
        R"({"bT":8})",
        R"({"bT":1.5})",
        R"({"bT":99999999999})",
        R"({"pB":[3,1e10]})",
        R"({"pB":[18446744073709551615]})",
        R"({"bPI":[2.5]})",
        R"({"bC":"2"})",
        R"({"oQ":1})",
        R"([1,2])",
    };
    for (const char* text : records) {
        SCOPED_TRACE(text);
        // A fresh capture for each record, so a message logged for an earlier one cannot satisfy
        // the check.
        engine::LogCapture log;
        EXPECT_FALSE(MatchStatusJson::Parse(text));
        EXPECT_TRUE(log.Contains("[MatchStatusJson]")) << log.Text();
    }
    // The counterpart: negative coordinates within range and group -1 pass, so the parser does not
    // simply refuse everything of this shape.
    const auto fine = MatchStatusJson::Parse(R"({"bT":-1,"bC":1,"bPI":[5],"bP":[{"x":-15.2,"y":0.35,"z":7.5}]})");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->ballType(), -1);
    testsupport::ExpectNear(fine->ballPositions()[0], Vec3(-15.2f, 0.35f, 7.5f));
}

TEST(ServerMessenger, AReconnectRecordTakesOverTurnGroupPotsAndRestingBalls) {
    MatchTable t([](ServerController& h) { h.hasDetails = true; });
    t.menu->playWithAI = false;
    t.holder->otherNetworkPlayer = 2;
    ServerMessenger* messenger = t.holder->gameObject().GetComponent<ServerMessenger>();
    t.MarkPotted({4});
    const size_t pottedBefore = t.cue->PottedBalls.size();
    const Vec3 rest(2.0f, R, -1.0f);
    // Ball 4 is already potted here and 99 is no ball: both are skipped.
    const MatchStatusJson record(true, true, false, false, false, false, -1, {4, 6, 99}, {{5, rest}, {99, Vec3(0.0f)}});
    // Starts opposite to the record's first flag, so the change to true below has to come from the
    // record.
    t.holder->IsMyQueue = false;
    engine::LogCapture log;
    messenger->CheckMatchStatus(record.ToJson());
    t.h.StepFrames(10, 0.02);
    EXPECT_TRUE(t.holder->IsMyQueue);
    EXPECT_TRUE(t.holder->isFirstPlayer);
    EXPECT_FALSE(t.referee->isFirstShot);
    EXPECT_FALSE(t.referee->TableIsOpened);
    EXPECT_EQ(t.referee->ballType, BallType::Stripe);
    EXPECT_TRUE(t.ball(6).BallIsOut);
    // MarkPotted already listed ball 4 once; taking it from the record too would leave two
    // entries.
    EXPECT_EQ(std::count(t.cue->PottedBalls.begin(), t.cue->PottedBalls.end(), &t.ball(4)), 1);
    EXPECT_GE(t.cue->PottedBalls.size(), pottedBefore);
    testsupport::ExpectNear(t.ball(5).transform().position(), rest, 1e-3f);
    EXPECT_TRUE(t.cue->enabled());
    EXPECT_TRUE(t.cue->fsm && t.cue->fsm->inMove());
}

TEST(ServerMessenger, AReconnectPositionOffTheTableLeavesThatBallWhereItIs) {
    MatchTable t([](ServerController& h) { h.hasDetails = true; });
    t.menu->playWithAI = false;
    t.holder->otherNetworkPlayer = 2;
    ServerMessenger* messenger = t.holder->gameObject().GetComponent<ServerMessenger>();
    const Vec3 before = t.ball(5).transform().position();
    const Vec3 rest(2.0f, R, -1.0f);
    // Ball 5 at x = 100 is refused on its own, and ball 7 from the same record is still placed.
    const MatchStatusJson record(true, true, false, false, true, false, 0, {}, {{5, Vec3(100.0f, R, 0.0f)}, {7, rest}});
    engine::LogCapture log;
    messenger->CheckMatchStatus(record.ToJson());
    t.h.StepFrames(10, 0.02);
    EXPECT_TRUE(log.Contains("ball 5 would rest off the table")) << log.Text();
    testsupport::ExpectNear(t.ball(5).transform().position(), before, 1e-3f);
    testsupport::ExpectNear(t.ball(7).transform().position(), rest, 1e-3f);
}

TEST(ServerMessenger, AReconnectWithoutAMatchTableGivesUp) {
    testsupport::Harness h;
    engine::GameObject* server = engine::GameObject::Create("Server");
    server->AddComponent<MasterServerGUI>();
    server->AddComponent<ServerController>();
    ServerMessenger* messenger = server->AddComponent<ServerMessenger>();
    h.StepFrames(1, 0.02);
    engine::LogCapture log;
    messenger->CheckMatchStatus(MatchStatusJson().ToJson());
    // 600 frames of 0.02 s are 12 s of engine time, which has to outlast the messenger's wait for
    // a table.
    h.StepFrames(600, 0.02);
    EXPECT_TRUE(log.Contains("timed out"));
}
