/*
 * Plays whole shots on a match table and checks how the referee rules on them. Most rulings are
 * rows of a Case list: RunShots builds a new table for each row, sets the rule, lays the balls,
 * shoots and hands the table to the row's checks, so no state passes between rows. The break, the
 * shot clock and the modified pockets have tests of their own. Throughout, moveInTable stands for
 * ball in hand and menuButtonsIsActive for a match that has ended.
 */
#include "MatchTable.h"

#include "table/TargetsAI.h"

#include <gtest/gtest.h>

using namespace matchtest;

namespace {

// A straight shot along +Z into the side pocket 2 (at z = 7.8) or, with the object ball on the
// other side, into pocket 5.
const Vec3 kCue(0.0f, R, 2.0f);
// On the line x = 0 from the cue ball at z = 2 to the pocket at z = 7.8, with 1.6 left to roll, so
// a full hit sends the ball straight in.
const Vec3 kNearPocket2(0.0f, R, 6.2f);
// Aimed at directly when the cue ball itself is meant to drop.
const Vec3 kPocket2(0.0f, R, 7.8f);
// A soft shot along +X to a ball that stops well short of any pocket.
const Vec3 kAside(3.0f, R, 2.0f);

// One shot and its expected ruling. The match callback may be left empty, since RunShots tests it
// before the call; before and expect are called without a test, and an empty one would throw.
struct Case {
    const char* name;
    GameRule rule;
    std::function<void(ServerController&)> match; // the definition before the scene loads
    std::function<void(MatchTable&)> before;      // the table and the referee before the shot
    Vec3 aim;
    float power;
    std::function<void(const MatchTable&)> expect;
};

// The ASSERT checks return from this function, so a missing referee or a refused shot also skips
// the rows after it. Failed EXPECT checks let the list go on.
void RunShots(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchTable t([&](ServerController& holder) {
            holder.rule = c.rule;
            // Rule and details flag are set before the row's own callback, which can therefore
            // override them.
            holder.hasDetails = true;
            if (c.match) c.match(holder);
        });
        ASSERT_NE(t.referee, nullptr);
        // Takes the shot out of the break rules. It comes before the row's setup, so a row could
        // switch them on again.
        t.referee->isFirstShot = false;
        c.before(t);
        ASSERT_TRUE(t.Shoot(c.aim, c.power));
        // No frames run between the shot and the checks, so Shoot must return with the ruling
        // already made.
        c.expect(t);
    }
}

// The 3 on the straight line into pocket 2, for rows where the player's ball is to drop.
void PotThree(MatchTable& t) {
    t.Lay(kCue, {{3, kNearPocket2}});
}

} // namespace

TEST(StandardRules, WholeShots) {
    RunShots({
        {"a pot on the open table gives the group and keeps the turn",
         GameRule::Standard,
         {},
         PotThree,
         kNearPocket2,
         0.35f,
         [](const MatchTable& t) {
             // The 3 belongs to the solids, so potting it on an open table makes that the player's
             // group and closes the table.
             EXPECT_EQ(t.referee->GetBallType(), BallType::Solid);
             EXPECT_FALSE(t.referee->TableIsOpened);
             EXPECT_TRUE(t.holder->IsMyQueue);
             EXPECT_FALSE(t.holder->menuButtonsIsActive);
         }},
        {"a legal first contact without a pot passes the turn without ball in hand",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             // The 3 lies three units along +X and the shot is soft, so it is touched but reaches
             // no pocket.
             t.Lay(kCue, {{3, kAside}});
         },
         kAside,
         0.12f,
         [](const MatchTable& t) {
             EXPECT_FALSE(t.holder->IsMyQueue);
             EXPECT_FALSE(t.cue->fsm->moveInTable());
             EXPECT_EQ(t.cue->MissCount, 1);
         }},
        {"the black first on an open table is illegal: ball in hand",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             // The 3 lies away from the line of the shot, which leaves the black as the first ball
             // touched.
             t.Lay(kCue, {{8, kAside}, {3, Vec3(5.0f, R, 0.0f)}});
         },
         kAside,
         0.12f,
         [](const MatchTable& t) {
             EXPECT_FALSE(t.holder->IsMyQueue);
             EXPECT_TRUE(t.cue->fsm->moveInTable());
         }},
        {"a scratch with no undo loses",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             // Nothing lies on the 2.3 units between the cue ball and the pocket, so the cue ball
             // drops without touching a ball.
             t.Lay(Vec3(0.0f, R, 5.5f), {{3, Vec3(5.0f, R, 0.0f)}});
         },
         kPocket2,
         0.3f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_FALSE(t.referee->IsWinner);
             EXPECT_EQ(t.gui.postMatches, 1);
         }},
        {"an early black on a closed table loses",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             // The 3 is still on the table and the player has the solids, so the black falls too
             // early.
             t.Lay(kCue, {{8, kNearPocket2}, {3, Vec3(5.0f, R, 0.0f)}});
             t.CloseTableAs(BallType::Solid);
         },
         kNearPocket2,
         0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.referee->BlackBallInHolle);
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_FALSE(t.referee->IsWinner);
         }},
        {"the black as the last ball wins",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             t.Lay(kCue, {{8, kNearPocket2}, {9, Vec3(5.0f, R, 0.0f)}});
             // With 1 to 7 marked as potted, the black is the player's last ball; the 9 left on
             // the table is the opponent's. The two flags below are set by hand because no earlier
             // shots were played to raise them.
             t.MarkPotted({1, 2, 3, 4, 5, 6, 7});
             t.CloseTableAs(BallType::Solid);
             t.referee->RemainedBlackBall = t.referee->AfterRemainedBlackBall = true;
         },
         kNearPocket2,
         0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_TRUE(t.referee->IsWinner);
             EXPECT_FALSE(t.cue->enabled());
         }},
        {"an opponent's ball potted on the player's shot loses",
         GameRule::Standard,
         {},
         [](MatchTable& t) {
             // The 12 is a stripe while the player has the solids, so the straight pot sinks a
             // ball of the other group.
             t.Lay(kCue, {{12, kNearPocket2}, {3, Vec3(5.0f, R, 0.0f)}});
             t.CloseTableAs(BallType::Solid);
         },
         kNearPocket2,
         0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_FALSE(t.referee->IsWinner);
         }},
    });
}

TEST(OtherRules, WholeShots) {
    auto points = [](ServerController& h) {
        h.PointsTarget = 10;
        // Pocket 2 is listed twice, so one ball there scores 4 + 1 = 5. That stays under the
        // target of 10 and the match goes on; the 3 points of pocket 5 must not be added.
        h.PointsPerHole = {{2, 4}, {2, 1}, {5, 3}};
    };
    RunShots({
        {"Simple: both entries of the pocket add to the player's points, the turn stays", GameRule::Simple, points,
         PotThree, kNearPocket2, 0.35f,
         [](const MatchTable& t) {
             EXPECT_EQ(t.referee->PlayerPoints, 5);
             EXPECT_EQ(t.referee->OtherPoints, 0);
             EXPECT_TRUE(t.holder->IsMyQueue);
             EXPECT_FALSE(t.holder->menuButtonsIsActive);
         }},
        {"Simple: reaching the points target wins", GameRule::Simple,
         [](ServerController& h) {
             // One ball in pocket 2 gives 4 points, exactly the target, so reaching it is enough.
             h.PointsTarget = 4;
             h.PointsPerHole = {{2, 4}};
         },
         [](MatchTable& t) {
             // The 5 stays on the table, so the win cannot come from clearing it.
             t.Lay(kCue, {{3, kNearPocket2}, {5, Vec3(5.0f, R, 0.0f)}});
         },
         kNearPocket2, 0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_TRUE(t.referee->IsWinner);
         }},
        {"Simple without a target: clearing the table wins",
         GameRule::Simple,
         {},
         [](MatchTable& t) {
             PotThree(t);
             // The numbers other than 3 are marked as potted, so the shot removes the last object
             // ball.
             t.MarkPotted({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
         },
         kNearPocket2,
         0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->menuButtonsIsActive);
             EXPECT_TRUE(t.referee->IsWinner);
         }},
        {"Solo: a valid shot keeps the turn and uses a shot", GameRule::Solo,
         [](ServerController& h) { h.maxShots = 3; },
         [](MatchTable& t) {
             // The 5 remains, which keeps the pot from clearing the table and ending the match.
             t.Lay(kCue, {{3, kNearPocket2}, {5, Vec3(5.0f, R, 0.0f)}});
         },
         kNearPocket2, 0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->IsMyQueue);
             // The count runs downwards: 3 shots allowed, one played, 2 left.
             EXPECT_EQ(t.referee->ShotsCount(), 2);
         }},
        {"Solo: a miss never passes the turn", GameRule::Solo, [](ServerController& h) { h.maxShots = 3; },
         [](MatchTable& t) {
             t.Lay(kCue, {{3, kAside}});
         },
         kAside, 0.08f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.holder->IsMyQueue);
             // The miss is still counted, although here, unlike in the Standard rule, it does not
             // cost the turn.
             EXPECT_EQ(t.cue->MissCount, 1);
         }},
        {"Simple: the black after a legal contact is an ordinary pot and keeps the turn", GameRule::Simple, {},
         [](MatchTable& t) {
             // The black is the first ball touched and the one potted. The 5 stays behind so that
             // the table is not cleared.
             t.Lay(kCue, {{8, kNearPocket2}, {5, Vec3(5.0f, R, 0.0f)}});
         },
         kNearPocket2, 0.35f,
         [](const MatchTable& t) {
             EXPECT_TRUE(t.ball(8).BallIsOut);
             EXPECT_TRUE(t.holder->IsMyQueue);
             EXPECT_FALSE(t.holder->menuButtonsIsActive);
         }},
        {"NoGuideLine: the black after a legal contact keeps the turn", GameRule::NoGuideLine, {},
         [](MatchTable& t) {
             // The 3 is hit first and knocks the black in.
             t.Lay(kCue, {{3, Vec3(0.0f, R, 4.0f)}, {8, Vec3(0.0f, R, 4.0f + 2.0f * R + 0.02f)},
                          {5, Vec3(5.0f, R, 0.0f)}});
         },
         Vec3(0.0f, R, 4.0f), 0.45f,
         [](const MatchTable& t) {
             // The black starts 2R + 0.02 beyond the 3 from centre to centre, a gap of 0.02, so
             // the 3 drives it on along +Z. Touching the 3 first is what makes the shot legal; the
             // next row touches the black first and loses the turn.
             EXPECT_TRUE(t.ball(8).BallIsOut);
             EXPECT_TRUE(t.holder->IsMyQueue);
             EXPECT_FALSE(t.holder->menuButtonsIsActive);
         }},
        {"NoGuideLine: no aim guide, the black first is illegal",
         GameRule::NoGuideLine,
         {},
         [](MatchTable& t) {
             // Checked before the shot, because the rule alone must switch the guide off as the
             // table loads.
             EXPECT_FALSE(t.referee->UseGuideline);
             t.Lay(kCue, {{8, kAside}, {3, Vec3(5.0f, R, 0.0f)}});
         },
         kAside,
         0.12f,
         [](const MatchTable& t) {
             EXPECT_FALSE(t.holder->IsMyQueue);
             EXPECT_TRUE(t.cue->fsm->moveInTable());
         }},
    });
}

TEST(StandardRules, AScratchOnTheBreakGivesBallInHandWhateverTheCushionCount) {
    MatchTable t([](ServerController& h) { h.hasDetails = true; });
    ASSERT_NE(t.referee, nullptr);
    // Unlike RunShots, this test needs the break rules, so the flag has to be set from the start.
    ASSERT_TRUE(t.referee->isFirstShot);
    // Without this the scratch could end the match, as it does in the scratch row of the Standard
    // list, instead of giving ball in hand.
    t.referee->loseIfPotWhiteBall = false;
    t.Lay(Vec3(0.0f, R, 6.2f), {{3, kAside}});
    // As if the break had already driven three balls to the cushions.
    t.referee->FirstShotHitCount = 3;
    // The cue ball starts 1.6 units from the pocket with a free path, so it drops without touching
    // the 3.
    ASSERT_TRUE(t.Shoot(kPocket2, 0.3f));
    EXPECT_FALSE(t.holder->IsMyQueue);
    EXPECT_TRUE(t.cue->fsm->moveInTable());
}

TEST(ShotClock, RunningOutPassesTheTurnEachWay) {
    MatchTable t([](ServerController& h) { h.hasDetails = true; });
    // 1650 frames of 0.02 are 33 seconds without a shot, enough for one turn to run out but not
    // two, or the turn would be back with the player.
    t.h.StepFrames(33 * 50, 0.02);
    EXPECT_FALSE(t.holder->IsMyQueue);
    EXPECT_FALSE(t.holder->menuButtonsIsActive);
    // The computer does not shoot here: its clock runs out as well and the player gets ball in hand.
    t.h.StepFrames(33 * 50, 0.02);
    EXPECT_TRUE(t.holder->IsMyQueue);
    EXPECT_TRUE(t.cue->fsm->moveInTable());
}

TEST(PocketModifiers, ForbiddenPocketsLeaveTheOpenPocketsAndCarryNoPointLabel) {
    MatchTable t([](ServerController& h) {
        h.hasDetails = true;
        h.holeTypes = HolesTypes::Forbidden;
        // The table has no pocket 9, so that entry must be ignored; the same goes for pocket 7 in
        // the points list.
        h.blockedHoles = {2, 5, 9};
        h.PointsTarget = 5;
        h.PointsPerHole = {{1, 3}, {2, 4}, {7, 1}};
    });
    EXPECT_TRUE(t.referee->FindHoleById(2)->Forbidden);
    EXPECT_TRUE(t.referee->FindHoleById(5)->Forbidden);
    EXPECT_FALSE(t.referee->FindHoleById(1)->Forbidden);
    // The marker is on the real table, so the open pockets leave them out.
    for (int id : {2, 5}) {
        const HoleController* hole = t.referee->FindHoleById(id);
        ASSERT_NE(hole->m_forbiddenSprite, nullptr);
        // The marker must be active together with its parents to be visible. For pocket 1 below,
        // its own switch being off is enough.
        EXPECT_TRUE(hole->m_forbiddenSprite->activeInHierarchy());
        EXPECT_TRUE(hole->IsForbiddden());
    }
    EXPECT_FALSE(t.referee->FindHoleById(1)->m_forbiddenSprite->activeSelf());
    std::vector<int> open;
    for (const HoleController* hole : t.referee->GetHoles(true))
        open.push_back(hole->HoleId());
    // Six pockets less 2 and 5. Comparing whole vectors also fixes the order in which they are
    // returned.
    EXPECT_EQ(open, (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(t.referee->PointLabel(1), "3");
    // No pocket has this number, so its entry in the points list yields an empty label.
    EXPECT_EQ(t.referee->PointLabel(7), "");
}

TEST(PocketModifiers, ABlockedPocketTurnsTheBallBackOnTheRealTable) {
    MatchTable t([](ServerController& h) {
        h.hasDetails = true;
        h.holeTypes = HolesTypes::Blocked;
        h.blockedHoles = {2, 5};
    });
    ASSERT_NE(t.referee, nullptr);
    for (int id : {2, 5}) {
        const HoleController* hole = t.referee->FindHoleById(id);
        ASSERT_NE(hole->m_blockerObject, nullptr);
        EXPECT_TRUE(hole->m_blockerObject->activeSelf());
        EXPECT_FALSE(hole->IsOpen());
    }
    EXPECT_TRUE(t.referee->FindHoleById(1)->IsOpen());
    EXPECT_FALSE(t.referee->FindHoleById(1)->m_blockerObject->activeSelf());

    // This test shoots without RunShots, so it has to leave the break rules itself.
    t.referee->isFirstShot = false;
    PotThree(t);
    // The same layout, aim and power as the first Standard row, where the 3 drops. The blocker in
    // pocket 2 is the difference, so the results below are its doing.
    ASSERT_TRUE(t.Shoot(kNearPocket2, 0.35f));
    const BallController& three = t.ball(3);
    EXPECT_FALSE(three.BallIsOut);
    EXPECT_TRUE(three.gameObject().activeSelf());
    EXPECT_LT(three.transform().position().z, kPocket2.z);
    EXPECT_TRUE(t.cue->PottedBalls.empty());
    // A legal contact without a pot: the turn passes, no ball in hand.
    EXPECT_FALSE(t.holder->IsMyQueue);
    // No ball dropped, so no group is given out and the table stays open.
    EXPECT_TRUE(t.referee->TableIsOpened);
}

TEST(PocketModifiers, TheComputerNeverAimsAtBlockedPocketsButMayAtForbiddenOnes) {
    for (HolesTypes type : {HolesTypes::Blocked, HolesTypes::Forbidden}) {
        // The final true gives the table a computer player, whose targets are examined below.
        MatchTable t(
            [&](ServerController& h) {
                h.hasDetails = true;
                h.holeTypes = type;
                h.blockedHoles = {2, 5};
            },
            true);
        ASSERT_NE(t.computer, nullptr);
        ASSERT_TRUE(t.computer->targetsAI);
        // Blocking 2 and 5 leaves 4 of the 6 pockets as targets, while forbidding them leaves the
        // full 6.
        EXPECT_EQ(t.computer->targetsAI->targets().size(), type == HolesTypes::Blocked ? 4u : 6u);
    }
}
