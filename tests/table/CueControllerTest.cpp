/*
 * Tests the table's rules and physics together: strokes, respots, racks, gutters, formations and
 * the balls each side aims at. Each test builds its own TableFixture and then sets the state of
 * the table's parts directly. Whatever the table reads while it is being built has to be in place
 * earlier, through the fixture's callback or a global such as StrokeEquipment::SetCurrent. The
 * stroke tests then run the manual clock until shotingInProgress drops and look at the resulting
 * speed.
 */
#include "MatchFakes.h"
#include "TableFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"
#include "table/StrokeEquipment.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec3;
using tabletest::TableFixture;
namespace VM = engine::VectorMath;

namespace {
constexpr float R = TableFixture::R;
}

TEST(CheckShotCue, ThePullDecidesTheForceAndTinyPullsDoNotShoot) {
    struct Case {
        float pull;
        bool shoots;
        float force;
    };
    // The force is the pull divided by 9 and capped at 1, so 4.5 gives 0.5 and 20 gives 1. A pull
    // of 0.098 is still too small and 0.1 shoots; when nothing is shot the force reads 1.
    for (const Case c : {Case{0.09f, false, 1.0f}, Case{0.098f, false, 1.0f}, Case{0.1f, true, 0.1f / 9.0f},
                         Case{4.5f, true, 0.5f}, Case{9.0f, true, 1.0f}, Case{20.0f, true, 1.0f}}) {
        // A new table for each pull, since a stroke under way would carry over into the next case.
        TableFixture t;
        t.StepPhysics(2);
        CueController& cue = t.cue();
        cue.cueDisplacement = c.pull;
        cue.CheckShotCue();
        EXPECT_EQ(cue.shotingInProgress, c.shoots) << "pull " << c.pull;
        EXPECT_NEAR(cue.cueForceValue, c.force, 1e-5f) << "pull " << c.pull;
        if (!c.shoots) {
            // A refused pull puts the cue back at its rest position.
            EXPECT_EQ(cue.cueRotation->localPosition(), cue.cueRotationStrLocalPosition);
        }
    }
}

TEST(Stroke, SpinOffsetSlowsTheStrokeAndTheSpeedCapKeepsTheDirection) {
    TableFixture t;
    // With no object balls kept, nothing stands in the way of the stroke and the speed depends on
    // the cue alone.
    t.KeepOnly({});
    t.Place(0, Vec3(-10.0f, R, 0.0f));
    CueController& cue = t.cue();
    t.Shoot(Vec3(10.0f, R, 2.0f), 1.0f, Vec2(1.0f, 0.0f)); // the largest side offset: |offset| = CueSpin > 0.25
    t.harness().RunUntil([&] { return !cue.shotingInProgress; }, 2.0, 0.02);
    // A full stroke without spin is worth 168 * CuePower; the large offset leaves three quarters
    // of that.
    const float expected = 0.75f * 168.0f * cue.CuePower;
    EXPECT_NEAR(VM::Magnitude(cue.ballShotVelocity), expected, 1e-3f);

    TableFixture strong;
    strong.KeepOnly({});
    strong.Place(0, Vec3(-10.0f, R, 0.0f));
    strong.cue().CuePower = 5.0f; // a stroke far past the cap
    strong.Shoot(Vec3(10.0f, R, 2.0f), 1.0f);
    CueController& c2 = strong.cue();
    strong.harness().RunUntil([&] { return !c2.shotingInProgress; }, 2.0, 0.02);
    const Vec3 v = strong.ball(0).rigidbody()->velocity();
    // Uncapped, this stroke would ask for 168 * 5 = 840. A speed between 150 and 168 shows that
    // the cap was reached and that little was lost after it.
    EXPECT_LE(VM::Magnitude(v), 168.0f + 1e-2f);
    EXPECT_GT(VM::Magnitude(v), 150.0f);
    // The ball's vertical speed is dropped first, so the angle compares its course along the table
    // with the intended one.
    EXPECT_LT(VM::Angle(Vec3(v.x, 0, v.z), c2.ballShotVelocity), 0.5f);
}

TEST(Respot, ABlockedSpotSearchesAlongTheTableAndStaysOnTheBed) {
    TableFixture t;
    t.KeepOnly({1, 2});
    const float edge = TableFixture::HALF_X - 1.0f;
    t.Place(1, Vec3(edge, R, 0.0f));
    // The search moves in steps of 3R. Ball 1 holds the wanted spot and ball 2 the first step
    // back, so edge - 6R is the first free place.
    t.Place(2, Vec3(edge - 3 * R, R, 0.0f));
    t.StepPhysics(2);
    // Set beforehand so that the check after the respot can show that ResetPosition leaves the
    // moving state as it was.
    t.cue().fsm->setInMove();
    t.ball(0).ResetPosition(Vec3(edge, R, 0.0f), false);
    const Vec3 p = t.ball(0).rigidbody()->position();
    EXPECT_NEAR(p.x, edge - 6 * R, 1e-3f); // +X ran out at once, then two steps the other way
    EXPECT_TRUE(t.cue().fsm->moveInTable());

    // A free spot is taken as given, without any search.
    t.ball(0).ResetPosition(Vec3(0.0f, R, 3.0f), true);
    EXPECT_NEAR(t.ball(0).rigidbody()->position().z, 3.0f, 1e-4f);
}

TEST(GeneratedRack, SmallMatchRacksTakeTheBuiltInOffsetsInCreationOrder) {
    for (int count : {4, 5, 6, 9, 12, 15}) {
        TableFixture t(count);
        // An odd count is rounded down to the next even one: 5 gives 4 balls, 9 gives 8 and 15
        // gives 14, while 4, 6 and 12 stay.
        const int even = count - count % 2;
        EXPECT_EQ(static_cast<int>(t.cue().BallsInPlay.size()), even) << count;
        // Every created ball stands on its own spot.
        for (BallController* a : t.cue().BallsInPlay)
            for (BallController* b : t.cue().BallsInPlay)
                if (a != b) {
                    // Centres more than two radii apart mean that the balls do not even touch.
                    EXPECT_GT(VM::Distance(a->transform().position(), b->transform().position()), 2 * R);
                }
        EXPECT_NE(t.cue().whiteBall, nullptr);
        EXPECT_NE(t.cue().BlackBall, nullptr);
    }
}

TEST(Pocket, FreeGutterLengthStaysWithinTheGutter) {
    TableFixture t;
    HoleController& hole = t.hole(2);
    const float full = hole.BaseSplineLength;
    // Three more than the ball widths that fit in the gutter, so the decreases run past empty and
    // the length has to stop at exactly 0.
    const int slots = static_cast<int>(full / (2 * R)) + 3;
    for (int i = 0; i < slots; ++i)
        hole.DecreaseSplineLength();
    EXPECT_EQ(hole.SplineLength, 0.0f);
    EXPECT_GE(hole.SplinePosition, 0.0f);
    // More increases than there were decreases, so the length would pass its full value if it were
    // not held there.
    for (int i = 0; i < slots + 3; ++i)
        hole.IncreaseSplineLength();
    EXPECT_EQ(hole.SplineLength, full);
}

TEST(BallManager, AFormationStringReplacesEveryChildInEntryOrder) {
    TableFixture t;
    // The formation names "Cube", which is created from a template, so the template has to be
    // registered before the string is read.
    engine::Templates::Get().Register(
        "Cube", [](engine::Transform* parent) { return engine::GameObject::Create("Cube", parent); });
    engine::GameObject* root = engine::GameObject::Create("Formation");
    engine::GameObject* old = engine::GameObject::Create("Old obstacle", &root->transform());
    auto* manager = root->AddComponent<Korvane::Rackline::BallManager>();
    // Entries are parted by # and their fields by |: name, local position, scale and turn about
    // the vertical axis in degrees. The cube thus lands at (1, 0, 2) with scale 2, turned by 90.
    manager->InsertBallsStr("Ball (11)|0,0.5,8|1|0#Cube|1,0,2|2|90#Ball (3)|1,0,2|2|90");
    // Children from before the string are switched off, not merged with the new ones.
    EXPECT_FALSE(old->activeSelf());
    ASSERT_EQ(manager->balls.size(), 2u);
    // The id is the number in brackets. The cube between the two balls takes no place in `balls`.
    EXPECT_EQ(manager->balls[0]->id, 11);
    EXPECT_EQ(manager->balls[1]->id, 3);
    const engine::Transform* cube = nullptr;
    for (engine::Transform* c : root->transform().children())
        if (c->gameObject().name() == "Cube") cube = c;
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->localPosition(), Vec3(1, 0, 2));
    EXPECT_EQ(cube->localScale(), Vec3(2.0f));
    EXPECT_NEAR(engine::Rotation::ToEuler(cube->localRotation()).y, 90.0f, 1e-3f);
    // Ball (3) carries the same 90 as the cube, yet a ball keeps the identity rotation.
    EXPECT_NEAR(engine::Rotation::Angle(manager->balls[1]->transform().localRotation(), engine::Quat(1, 0, 0, 0)), 0.0f,
                1e-3f);
    t.StepPhysics(1);
    ASSERT_EQ(manager->OriginalPositions.size(), 2u);
    const Vec3 added(3.0f, R, 3.0f);
    manager->AddBall("Ball (5)", added);
    ASSERT_EQ(manager->balls.size(), 3u);
    // A ball added later has its own original position, the one passed to AddBall.
    EXPECT_EQ(manager->GetOriginalPosition(*manager->balls[2]), added);
}

namespace {
// The least a match needs to supply a formation: standard rules, with turn changes and sleep
// reports ignored.
class FormationHolder : public MatchStateHolder {
public:
    GameRule gameRule() const override { return GameRule::Standard; }
    void ChangeQueue(bool) override {}
    void OnChanghAllIsSleeping(int) override {}
};
} // namespace

TEST(FormationPath, TheMatchFormationStringMakesTheBallSetInEntryOrder) {
    tabletest::RecordingReferee* referee = nullptr;
    // The template, the holder and the referee must all exist before the table makes its balls, so
    // they are set up in the callback.
    TableFixture t([&] {
        engine::Templates::Get().Register("Test Formation", [](engine::Transform* parent) {
            engine::GameObject* root = engine::GameObject::Create("Test Formation", parent);
            root->AddComponent<Korvane::Rackline::BallManager>();
            return root;
        });
        auto* holder = engine::GameObject::Create("Holder")->AddComponent<FormationHolder>();
        holder->BallFormation = "Test Formation";
        holder->FormationText = "Ball (3)|0,0,2|1|0#Ball (0)|0,0,-12|1|0#Ball (0)|0,0,-10|1|0#Ball (8)|1,0,0|1|0";
        holder->ballsInPlay = 12;
        MatchStateHolder::SetServerController(holder);
        referee = engine::GameObject::Create("Referee")->AddComponent<tabletest::RecordingReferee>();
        // Starts as false, so the true found below can only have been set while the table was
        // built.
        referee->isFirstShot = false;
    });
    CueController& cue = t.cue();
    ASSERT_EQ(cue.BallsInPlay.size(), 4u);
    EXPECT_EQ(cue.BallsInPlay[0]->id, 3);
    EXPECT_EQ(cue.whiteBall, cue.BallsInPlay[1]); // the first of the two cue balls
    EXPECT_EQ(cue.BlackBall, cue.BallsInPlay[3]);
    EXPECT_EQ(cue.gameManager.Get(), referee);
    EXPECT_TRUE(referee->isFirstShot); // more than ten balls in the match
    // Of the balls 3, 0, 0 and 8 only the 3 is a normal one. The next count adds the black and
    // leaves out both cue balls, which gives 2.
    EXPECT_EQ(cue.NormalBallsInPlayCount(), 1);
    EXPECT_EQ(cue.BallsInPlayCount(), 2);
    EXPECT_TRUE(cue.CheckBallInGame(8));
    EXPECT_FALSE(cue.CheckBallInGame(5));
}

namespace {
// Equipment whose cue reports zero power, the value that has to trigger the fallback.
class PowerlessCue : public StrokeEquipment {
public:
    CueValues LoadedCue() const override {
        CueValues cue;
        cue.power = 0.0f;
        return cue;
    }
};
} // namespace

TEST(Stroke, ACueWithoutPowerFallsBackToTheStarterPowerAndStillStrikes) {
    PowerlessCue equipment;
    // The cue is read while the fixture is built, so the global is needed only around that line.
    // It is cleared at once because it points at a local object.
    StrokeEquipment::SetCurrent(&equipment);
    TableFixture t;
    StrokeEquipment::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(t.cue().CuePower, 0.21f);
    t.KeepOnly({});
    t.Shoot(Vec3(0.0f, R, 0.0f), 1.0f);
    t.harness().RunUntil([&] { return !t.cue().shotingInProgress; }, 2.0, 0.02);
    // A full stroke at the fallback power is worth 168 * 0.21 = 35.28, checked here to within 1.
    EXPECT_NEAR(VM::Magnitude(t.ball(0).rigidbody()->velocity()), 168.0f * 0.21f, 1.0f);
}

TEST(CueController, EachSideAimsAtItsGroupTheBlackOnceClearedOrAnyColourWhileOpen) {
    TableFixture t;
    auto* referee = engine::GameObject::Create("Referee")->AddComponent<tabletest::RecordingReferee>();
    CueController& cue = t.cue();
    cue.gameManager = referee;
    // Ball 3 counts as potted, which is why it is missing from every list below.
    cue.PottedBalls.push_back(&t.ball(3));
    const std::vector<int> anyColour = {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<int> solids = {1, 2, 4, 5, 6, 7};
    const std::vector<int> stripes = {9, 10, 11, 12, 13, 14, 15};
    const std::vector<int> anyButCue = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    struct Case {
        const char* what;
        GameRule rule;
        BallType group;
        bool blackLeft, otherBlackLeft;
        std::vector<int> player, enemy;
    };
    // Each flag acts on one side: blackLeft turns the player's list into the 8 alone,
    // otherBlackLeft the enemy's. In the solo row blackLeft is set too but changes nothing, as
    // both sides may aim at any ball except the cue ball. A group of White means that the table is
    // still open.
    const Case cases[] = {
        {"solo", GameRule::Solo, BallType::Solid, true, false, anyButCue, anyButCue},
        {"open table", GameRule::Standard, BallType::White, false, false, anyColour, anyColour},
        {"solids", GameRule::Standard, BallType::Solid, false, false, solids, stripes},
        {"solids cleared", GameRule::Standard, BallType::Solid, true, false, {8}, stripes},
        {"stripes, other cleared", GameRule::Standard, BallType::Stripe, false, true, stripes, {8}},
    };
    // Keeps the order of the balls, so the comparisons below check the order as well as the
    // contents.
    auto ids = [](const std::vector<BallController*>& balls) {
        std::vector<int> out;
        for (const BallController* b : balls)
            out.push_back(b->id);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        referee->gameRule = c.rule;
        referee->ballType = c.group;
        referee->RemainedBlackBall = c.blackLeft;
        referee->OtherRemainedBlackBall = c.otherBlackLeft;
        EXPECT_EQ(ids(cue.PlayerBalls()), c.player);
        EXPECT_EQ(ids(cue.EnemyBalls()), c.enemy);
    }
}
