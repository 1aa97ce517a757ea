/*
 * Plays a real shot on a match table and checks what the end of the shot does with the flags the
 * referee's rules left behind. MakeMatch builds the recording holder and referee inside the
 * fixture's callback. PlayOneShot then rolls the cue ball, lets the case set flags while the shot
 * is running, and steps until the shot has ended. One test compares local outcomes over a table of
 * cases; the other checks the calls sent to a connected peer.
 */
#include "MatchFakes.h"
#include "TableFixture.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"

#include "engine/core/GameObject.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

#include <gtest/gtest.h>

using engine::Vec3;
using tabletest::RecordingHolder;
using tabletest::RecordingReferee;
using tabletest::TableFixture;

namespace {

constexpr float R = TableFixture::R;

// Plain pointers for the checks; the struct does not own the components and must not outlive the
// table's scene.
struct Match {
    RecordingHolder* holder;
    RecordingReferee* referee;
};

// Registers the holder as the server controller, so it belongs in the fixture's setup callback.
// The rule is written to holder and referee because each keeps its own copy.
Match MakeMatch(GameRule rule) {
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<RecordingHolder>();
    holder->rule = rule;
    MatchStateHolder::SetServerController(holder);
    auto* referee = engine::GameObject::Create("Referee")->AddComponent<RecordingReferee>();
    referee->gameRule = rule;
    referee->ShotCurrentTime = 30.0f;
    referee->isFirstShot = false;
    return {holder, referee};
}

// A plain cue-ball roll on a match table; `rules` sets what the referee's rules decided during the shot.
void PlayOneShot(TableFixture& t, const std::function<void(RecordingReferee&)>& rules, RecordingReferee& referee) {
    t.cue().SetEnabled(true); // the match start enables the cue and its state
    t.cue().fsm->SetEnabled(true);
    t.StepPhysics(2);
    // With no numbered ball left the roll can touch none, so what happens to the turn comes from
    // the flags set below and not from real contacts or pots.
    t.KeepOnly({});
    t.Place(0, Vec3(-5.0f, R, 0.0f));
    t.Shoot(Vec3(0.0f, R, 0.0f), 0.2f);
    // A failed ASSERT here leaves this helper only; the calling test goes on with its own checks.
    ASSERT_TRUE(t.cue().shotingInProgress);
    // The flags must be set between the stroke and the end of the shot: the end-of-shot handling
    // reads them and then resets them.
    rules(referee);
    ASSERT_TRUE(t.RunToEndOfShot(40.0));
}

} // namespace

TEST(EndOfShotInAMatch, TurnHandlingFollowsTheRefereesFlags) {
    // The defaults describe the common row: the player's own shot, no foul text and no further
    // computer shot.
    struct Case {
        const char* name;
        GameRule rule;
        std::function<void(RecordingReferee&)> rules;
        bool changed, continued, ballInHand, queueSwitched;
        int misses;
        bool computersTurn = false;
        const char* error = "";
        int aiShots = 0;
    };
    // Each lambda changes just the flags that differ from a fresh referee. With none changed, the
    // turn passes and ball in hand is given, as in the first row; clearing SetMoveInTable in the
    // second takes away only the ball in hand.
    const std::vector<Case> cases = {
        {"miss passes the turn with ball in hand", GameRule::Standard, [](RecordingReferee&) {}, true, false, true,
         true, 1},
        {"a legal contact keeps no ball in hand", GameRule::Standard,
         [](RecordingReferee& r) { r.SetMoveInTable = false; }, true, false, false, true, 1},
        {"a black in a pocket switches nothing", GameRule::Standard,
         [](RecordingReferee& r) { r.BlackBallInHolle = true; }, true, false, true, false, 1},
        {"solo continues and counts the miss", GameRule::Solo, [](RecordingReferee& r) { r.NeedToChangeQueue = false; },
         false, true, false, false, 1},
        {"the cue ball and the black: the foul text", GameRule::Standard,
         [](RecordingReferee& r) {
             // It takes both flags to get the text: the row above with the black alone expects no
             // error.
             r.BlackBallInHolle = true;
             r.MainBallIsOut = true;
         },
         true, false, true, false, 1, false, "You potted the cue ball with the black"},
        {"after the computer's shot it is asked to shoot again", GameRule::Standard,
         [](RecordingReferee& r) { r.NeedToChangeQueue = false; }, false, true, false, false, 0, true, "", 1},
    };
    for (const Case& c : cases) {
        // Declared before the fixture because the callback assigns it during the fixture's
        // construction.
        Match m{};
        TableFixture t([&] { m = MakeMatch(c.rule); });
        // The computer's turn needs both settings, and they must be made before the shot. That row
        // expects no miss to be counted for the player and one request for another computer shot.
        if (c.computersTurn) {
            m.holder->IsMyQueue = false;
            MenuControllerGenerator::controller()->playWithAI = true;
        }
        t.cue().fsm->setInMove();
        PlayOneShot(t, c.rules, *m.referee);
        EXPECT_EQ(!m.referee->turnChanged.empty(), c.changed) << c.name;
        EXPECT_EQ(!m.referee->turnContinued.empty(), c.continued) << c.name;
        EXPECT_EQ(t.cue().fsm->moveInTable(), c.ballInHand) << c.name;
        EXPECT_EQ(!m.holder->changes.empty(), c.queueSwitched) << c.name;
        EXPECT_EQ(t.cue().MissCount, c.misses) << c.name;
        EXPECT_EQ(m.referee->pointChecks, 1) << c.name;
        EXPECT_EQ(m.holder->aiShots, c.aiShots) << c.name;
        // An empty string means no foul text is expected, so its first character, the terminator,
        // selects the else branch.
        if (*c.error) {
            ASSERT_EQ(m.referee->errors.size(), 1u) << c.name;
            EXPECT_EQ(m.referee->errors[0], c.error) << c.name;
        } else {
            EXPECT_TRUE(m.referee->errors.empty()) << c.name;
        }
        // The per-shot resets.
        EXPECT_TRUE(m.referee->NeedToChangeQueue) << c.name;
        // The second row cleared this flag during the shot, so true here shows that it was put
        // back for the next one.
        EXPECT_TRUE(m.referee->SetMoveInTable) << c.name;
        EXPECT_FALSE(m.referee->IsBallsInMove) << c.name;
        EXPECT_FALSE(m.referee->isFirstShot) << c.name;
    }
}

// With a connected opponent the consequences of a foul are split: the shooter sees the text about
// "You", while the peer receives the text with the shooter's name and the ball in hand.
TEST(EndOfShotInAMatch, OnlineTheFoulTextAndTheBallInHandGoToThePeer) {
    Match m{};
    TableFixture t([&] { m = MakeMatch(GameRule::Standard); });
    m.holder->opponentConnected = true;
    // This id must come back as the first argument of the calls addressed to the peer.
    m.holder->otherNetworkPlayer = 7;
    m.holder->myName = "Ann";
    t.cue().fsm->setInMove();
    PlayOneShot(
        t,
        [&](RecordingReferee& r) {
            r.BlackBallInHolle = true;
            r.MainBallIsOut = true;
            t.cue().networkAllIsSleeping = true; // the peer reports its table at rest
        },
        *m.referee);

    EXPECT_EQ(m.holder->shotCues, 1);
    EXPECT_EQ(m.holder->Count("ShotBall"), 1);
    // ASSERT, because the next line dereferences the recorded call. std::get also throws on
    // another type, so the argument's type is checked together with its value.
    ASSERT_EQ(m.holder->Count("SetMoveInTable"), 1);
    EXPECT_EQ(std::get<int>((*m.holder->First("SetMoveInTable"))[0]), 7);
    EXPECT_FALSE(t.cue().fsm->moveInTable()) << "the peer gets ball in hand, not the shooter";
    ASSERT_EQ(m.referee->errors.size(), 1u);
    EXPECT_EQ(m.referee->errors[0], "You potted the cue ball with the black");
    ASSERT_EQ(m.holder->Count("SetErrorText"), 1);
    const RpcArguments& text = *m.holder->First("SetErrorText");
    EXPECT_EQ(std::get<int>(text[0]), 7);
    EXPECT_EQ(std::get<std::string>(text[1]), "Ann potted the cue ball with the black");
    ASSERT_EQ(m.holder->cachedFlags.size(), 1u);
    EXPECT_EQ(m.holder->cachedFlags[0], std::make_pair(true, true));
    // The check is started and stopped once each, so none is left running after the shot.
    EXPECT_EQ(m.holder->checksStarted, 1);
    EXPECT_EQ(m.holder->checksStopped, 1);
}
