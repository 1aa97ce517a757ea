/*
 * Builds a practice or match table through TableFixture and checks how the cue gets ready for a
 * turn: when it wakes, where it first aims, which camera and cloth it shows, and how far touch
 * sensibility is clamped. Match cases create a holder and a referee inside the fixture's setup
 * callback and then read what those fakes recorded. The later tests cover the pocket's point label
 * and the tutorial step that a formation may set. Expected values sit in small case tables where
 * one rule has several outcomes.
 */
#include "MatchFakes.h"
#include "TableFixture.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"
#include "table/HoleController.h"
#include "table/TutorialSteps.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Vec3;
using tabletest::RecordingHolder;
using tabletest::RecordingInterface;
using tabletest::RecordingReferee;
using tabletest::TableFixture;
namespace VM = engine::VectorMath;

namespace {

// The smallest angle, in degrees, between the cue's aim and the way to one of these balls.
float AimOffBalls(CueController& cue, const std::vector<BallController*>& balls) {
    // Height is dropped from both directions, so the angle is measured in the plane of the table
    // and a tilted cue does not add to it.
    const Vec3 aim = VM::Normalized(Vec3(cue.cuePivot->forward().x, 0.0f, cue.cuePivot->forward().z));
    // 180 is the largest angle two directions can make, so an empty list returns 180 and fails a
    // check such as "less than 0.5".
    float best = 180.0f;
    for (BallController* ball : balls) {
        const Vec3 d = ball->transform().position() - cue.cuePivot->position();
        best = std::min(best, VM::Angle(aim, VM::Normalized(Vec3(d.x, 0.0f, d.z))));
    }
    return best;
}

} // namespace

// Runs twice, as a plain match and as a tutorial. The first half checks the waiting state;
// enabling the cue and its state machine by hand then stands in for the match start.
TEST(CueStart, InAMatchTheCueWaitsForTheMatchStartThenShowsTheTurnAndTurnsToABall) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "match");
        RecordingInterface popups;
        RecordingHolder* holder = nullptr;
        RecordingReferee* referee = nullptr;
        // The callback fills both pointers while the fixture is being constructed, so they must be
        // declared before it and can be read right after.
        TableFixture t([&] {
            holder = engine::GameObject::Create("Holder")->AddComponent<RecordingHolder>();
            holder->AICueID = "cue_007";
            MatchStateHolder::SetServerController(holder);
            referee = engine::GameObject::Create("Referee")->AddComponent<RecordingReferee>();
        });
        // Set while the cue is still disabled, so the flag is in place before the start sequence
        // runs.
        MenuControllerGenerator::controller()->tutorial = tutorial;
        auto* loader = t.cue().gameObject().AddComponent<CueLoader>();
        EXPECT_FALSE(t.cue().enabled());
        EXPECT_FALSE(t.cue().fsm->enabled()) << "the state machine waits for the match start too";
        // Exactly one message may be shown while waiting. The ASSERT keeps the next line from
        // indexing an empty vector.
        ASSERT_EQ(referee->infos.size(), 1u);
        EXPECT_EQ(referee->infos[0], "Waiting for the opponent...");
        EXPECT_TRUE(referee->clockStarts.empty());

        t.cue().SetEnabled(true);
        t.cue().fsm->SetEnabled(true);
        t.StepPhysics(3);
        // At least one, because hiding the message more than once does no harm to what is tested.
        EXPECT_GE(referee->infoHidden, 1);
        ASSERT_FALSE(referee->clockStarts.empty());
        EXPECT_FLOAT_EQ(referee->clockStarts[0], t.cue().CueTime);
        // The turn popup appears once in a match, with true, and not at all in the tutorial.
        EXPECT_EQ(popups.queueShown, tutorial ? std::vector<bool>{} : std::vector<bool>{true});
        // Half a degree from the nearest of the player's balls is enough; the test does not fix
        // which ball is picked.
        EXPECT_LT(AimOffBalls(t.cue(), t.cue().PlayerBalls()), 0.5f);
        EXPECT_EQ(loader->OtherCueID(), "cue_007") << "the opponent's cue comes from the match";
    }
}

// Covers both branches of the first focus: the ball named by the formation while it is in play,
// then the fallback once that ball is out.
TEST(CueStart, TheFirstTurnGoesToTheFormationsFirstBallWhileItIsInPlay) {
    TableFixture t;
    auto* formation = engine::GameObject::Create("Formation")->AddComponent<Korvane::Rackline::BallManager>();
    formation->firstToFocus = &t.ball(5);
    t.cue().ballManager = formation;
    t.cue().FocusOnFirstOrRandom(false);
    t.StepPhysics(2);
    EXPECT_LT(AimOffBalls(t.cue(), {&t.ball(5)}), 0.5f);

    // Once it is out, a ball the player may aim at: none in practice, so the cue stays.
    t.ball(5).BallIsOut = true;
    // Taken after the cue has turned to ball 5, so the later comparison shows that the second call
    // left that aim alone.
    const Vec3 before = t.cue().cuePivot->forward();
    t.cue().FocusOnFirstOrRandom(false);
    t.StepPhysics(2);
    EXPECT_LT(VM::Distance(t.cue().cuePivot->forward(), before), 1e-4f);
}

// The stored preference is a wish: 1 asks for the 3D view, but the cue falls back to the top view
// when it has no 3D camera. Lights follow the view really shown, not the preference.
TEST(CueStart, TheChosenViewShowsItsCameraAndTheLightsOnlyIn3D) {
    struct Case {
        int preference;
        bool has3D;
        bool on2D, on3D, lights;
    };
    const std::vector<Case> cases = {
        {0, true, true, false, false},
        {1, true, false, true, true},
        {1, false, true, false, false}, // no 3D camera in the scene: the top view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preference " << c.preference << (c.has3D ? " with" : " without") << " 3D");
        TableFixture t;
        auto* top = engine::GameObject::Create("Camera2D")->AddComponent<engine::Camera>();
        auto* view = engine::GameObject::Create("Camera3D")->AddComponent<engine::Camera>();
        engine::GameObject* lights = engine::GameObject::Create("Lights");
        // Must be written before ApplyCameras, which takes the choice from the preference store.
        engine::PreferenceStore::Current().SetInt("Current Camera", c.preference);
        t.cue().camera2D = top;
        t.cue().camera3D = c.has3D ? view : nullptr;
        t.cue().lights = lights;
        t.cue().ApplyCameras();
        EXPECT_EQ(t.cue().Is3D(), c.on3D);
        EXPECT_EQ(top->enabled(), c.on2D);
        // Without a 3D camera the cue was never given this one, so its enabled state says nothing
        // about the cue.
        if (c.has3D) {
            EXPECT_EQ(view->enabled(), c.on3D);
        }
        EXPECT_EQ(lights->activeSelf(), c.lights);
        EXPECT_EQ(t.cue().currentCamera, c.on3D ? view : top);
    }
}

// The same name is both setter and getter: tableIndex(1) stores the index and swaps the texture,
// tableIndex() reads the index back.
TEST(CueStart, TheTableIndexPutsThatTablesClothOnTheMaterial) {
    TableFixture t;
    auto cloth = std::make_shared<engine::Material>();
    auto first = std::make_shared<engine::Texture>(2, 2);
    auto second = std::make_shared<engine::Texture>(2, 2);
    t.cue().m_tableMaterial = cloth;
    t.cue().tableTextures = {first, second};
    // The index counts from zero, so 1 selects the second of the two textures.
    t.cue().tableIndex(1);
    EXPECT_EQ(t.cue().tableIndex(), 1);
    EXPECT_EQ(cloth->mainTexture, second);
    t.cue().tableIndex(5); // a table without a cloth of its own keeps the last one
    EXPECT_EQ(t.cue().tableIndex(), 5);
    EXPECT_EQ(cloth->mainTexture, second);
}

// Values are clamped to the range 0.1 to 1: 0 becomes 0.1, 0.5 passes unchanged and 3 becomes 1.
TEST(CueStart, TouchSensibilityStaysBetweenATenthAndOne) {
    TableFixture t;
    // Sensibility is shared by the whole program, so it is put back at the end. The loop uses
    // EXPECT, which does not leave the test early, so the restore is reached after a failed check
    // too.
    const float saved = Consts::Sensibility;
    for (const auto& [set, expected] : std::vector<std::pair<float, float>>{{0.0f, 0.1f}, {0.5f, 0.5f}, {3.0f, 1.0f}}) {
        Consts::Sensibility = set;
        EXPECT_FLOAT_EQ(t.cue().TouchSensibility(), expected) << set;
    }
    Consts::Sensibility = saved;
}

TEST(Pockets, ThePointLabelShowsThePocketsPointsOnlyInAPointsMatch) {
    RecordingHolder* holder = nullptr;
    TableFixture t([&] {
        holder = engine::GameObject::Create("Holder")->AddComponent<RecordingHolder>();
        MatchStateHolder::SetServerController(holder);
    });
    auto* label = engine::GameObject::Create("Points")->AddComponent<engine::ui::Text>();
    // The label's initial text is the format, with {0} as the place for the points.
    label->SetText("x{0}");
    HoleController& hole = t.hole(1);
    hole.pointLabel = label;
    hole.UpdatePointLabel(3);
    EXPECT_EQ(label->text, "x3");
    // The text is filled in even while the label is hidden; visibility depends on the match having
    // a points target.
    EXPECT_FALSE(label->gameObject().activeSelf()) << "no points target";

    holder->PointsTarget = 10;
    hole.UpdatePointLabel(4);
    // Had the format been read again from the label, it would now be "x3", with no placeholder
    // left, and the label would stay at 3.
    EXPECT_EQ(label->text, "x4") << "the first text stays the format";
    EXPECT_TRUE(label->gameObject().activeSelf());
    hole.EnableForbidden();
    hole.UpdatePointLabel(4);
    // A forbidden pocket gets an empty value in the placeholder, so 4 points leave just the "x".
    EXPECT_EQ(label->text, "x");
}

namespace {
// Stands in as the current tutorial for as long as it lives: the constructor registers it and the
// destructor clears the registration.
class StepRecorder : public TutorialSteps {
public:
    int step = -1;
    std::vector<int> set;
    StepRecorder() { SetInstance(this); }
    ~StepRecorder() override { SetInstance(nullptr); }
    int Step() const override { return step; }
    void SetStep(int value) override {
        // Each call is logged, even one that repeats the present step, so a needless write can be
        // told from no write.
        set.push_back(value);
        step = value;
    }
};
} // namespace

// A formation may push the tutorial forward but not back. From 3 a formation step of 5 gives 5;
// from 6 it leaves 6.
TEST(Formations, TheTutorialMovesOnToTheFormationsStepOnlyWhenItIsBehind) {
    struct Case {
        int present, formation, after;
    };
    for (const Case& c : std::vector<Case>{{3, 5, 5}, {6, 5, 6}, {5, 5, 5}, {-1, -1, -1}}) {
        testsupport::Harness h;
        StepRecorder tutorial;
        tutorial.step = c.present;
        auto* formation = engine::GameObject::Create("Formation")->AddComponent<Korvane::Rackline::BallManager>();
        // Has to be set before the frame below, in which the formation compares it with the
        // present step.
        formation->setTutorialStepIfGretter = c.formation;
        h.StepFrames(1, 0.02);
        EXPECT_EQ(tutorial.step, c.after) << c.present << " / " << c.formation;
        // Checks the number of writes as well as the result: with 5 and 5 the step would look
        // right even after a superfluous SetStep.
        EXPECT_EQ(tutorial.set.size(), c.after != c.present ? 1u : 0u);
    }
}
