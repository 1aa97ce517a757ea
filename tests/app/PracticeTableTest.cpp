// The practice table as a player meets it: the "Game" scene with its look and controls, played
// through the real input path (scripted pointer frames read by the engine's input).
#include "PictureFile.h"
#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"
#include "support/ScreenPixels.h"
#include "table/BallController.h"
#include "table/BallInHand.h"
#include "table/CueAimInput.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using engine::Vec2;
using engine::Vec3;

using apptest::Brightness;
using apptest::IsCloth;
using apptest::Picture;

namespace {

// The screen and the window share this size, so a point from OnScreen can be used directly as a
// pixel position in a saved picture.
constexpr int W = 1280, H = 720;

// Holds the running scene and the helpers that turn table positions into pointer input. Open comes
// first in a test; cue and camera are null before it. Input is queued on the script and takes
// effect as frames are stepped.
class PracticeTable : public ::testing::Test {
protected:
    // Without a window the screen size alone is set, which is enough for pointer and camera maths.
    // If a window is asked for and can't be opened, this returns before the scene is loaded, so a
    // caller that passes true must check m_window before it uses cue or camera.
    void Open(bool window) {
        auto& render = h.engine().Service<engine::RenderSystem>();
        render.SetScreenSize(W, H);
        if (window) {
            m_window = render.OpenWindow("practice", W, H, false);
            if (!m_window) return;
            render.presentFrames = false;
        }
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3);
        cue = h.engine().FindObjectOfType<CueController>();
        ASSERT_NE(cue, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
    }

    engine::ScriptedInput& script() { return engine::Input::Get().script(); }
    Vec2 OnScreen(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }
    // Steps until the queued pointer frames are used up. It adds no release of its own: a script
    // that ends with the pointer down leaves it held, which the carrying and camera pad tests rely
    // on.
    void RunScript() {
        while (!script().empty())
            h.StepFrames(1);
    }
    // Only the cue ball and `keep` stay on the table.
    void KeepOnly(int keep) {
        // Walks a copy of the list, because the erase below changes BallsInPlay and would upset a
        // loop over the list itself.
        for (BallController* b : std::vector<BallController*>(cue->BallsInPlay)) {
            if (b == cue->whiteBall || b->id == keep) continue;
            b->gameObject().SetActive(false);
            std::erase(cue->BallsInPlay, b);
        }
    }
    // Null when no ball in play has that id, for instance after KeepOnly has taken it off.
    BallController* Ball(int id) const {
        for (BallController* b : cue->BallsInPlay)
            if (b->id == id) return b;
        return nullptr;
    }
    // Presses the power slider at its top and pulls it down by `fraction` of its travel.
    void PullPower(float fraction) {
        engine::GameObject* track = h.engine().Find("CueForce");
        ASSERT_NE(track, nullptr);
        auto& rt = engine::ui::RectTransform::Of(*track);
        const float scale = rt.canvas()->scaleFactor();
        // Both ends lie 2 units inside the track, so the press lands on it. The points go from the
        // track's own space to the canvas and are then scaled to screen pixels. A fraction of 0.6
        // lets go 60% of the way from top to bottom.
        const Vec2 top = rt.LocalToCanvas(Vec2(0.0f, rt.rect().max().y - 2.0f)) * scale;
        const Vec2 bottom = rt.LocalToCanvas(Vec2(0.0f, rt.rect().min().y + 2.0f)) * scale;
        script().Drag(top, top + (bottom - top) * fraction, 8);
        RunScript();
    }

    testsupport::Harness h;
    CueController* cue = nullptr;
    engine::Camera* camera = nullptr;
    bool m_window = false;
};

// The cue is turned by a drag first and the balls are then laid along whatever aim came out, so
// the test doesn't depend on the exact angle. The shot itself goes through the power slider.
TEST_F(PracticeTable, AWholeShotThroughTheScreenPotsABall) {
    Open(false);
    KeepOnly(1);
    // Start aiming across the table, then turn the cue with a drag on the cloth.
    cue->cuePivot->SetEulerAngles(Vec3(0.0f, 0.0f, 0.0f));
    h.StepFrames(2);
    const Vec3 before = cue->cuePivot->forward();
    const Vec2 pivot = OnScreen(cue->whiteBall->transform().position());
    // Runs 200 pixels sideways, 120 above the cue ball. The drag has to pass beside the pivot at a
    // distance, since the turn is made about it.
    script().Drag(pivot + Vec2(-60.0f, 120.0f), pivot + Vec2(140.0f, 120.0f), 12);
    RunScript();
    const Vec3 after = cue->cuePivot->forward();
    const float turned = engine::VectorMath::Angle(before, after);
    ASSERT_GT(turned, 1.0f) << "a drag on the table turns the cue";
    ASSERT_LT(turned, 90.0f) << "at the stored sensitivity (0.5 unless the player set one)";
    EXPECT_EQ(cue->cueDisplacement, 0.0f);

    // Lay the shot along the new aim into the side pocket ahead of it.
    const Vec3 d = glm::normalize(Vec3(after.x, 0.0f, after.z));
    HoleController* side = nullptr;
    // Takes the pocket whose direction from the table's origin lies closest to the aim, by the
    // largest dot product of unit vectors.
    for (HoleController* hole : cue->holes)
        if (!side || glm::dot(glm::normalize(hole->transform().position()), d) >
                         glm::dot(glm::normalize(side->transform().position()), d))
            side = hole;
    ASSERT_NE(side, nullptr);
    const Vec3 mouth = side->transform().position();
    const float r = cue->ballRadius;
    // Walks back from the pocket against the aim until the ball is 3 from the middle line in z.
    // With mouth.z 8 and d.z 0.8 the step is (8 - 3) / 0.8 = 6.25, which moves z by 5 and leaves
    // it at 3. The cue ball goes 7 further back on the same line, so a straight shot leads to the
    // pocket.
    const Vec3 objectSpot = Vec3(mouth.x, r, mouth.z) - d * ((std::abs(mouth.z) - 3.0f) / std::abs(d.z));
    const Vec3 cueSpot = objectSpot - d * 7.0f;
    BallController* target = Ball(1);
    ASSERT_NE(target, nullptr);
    target->ResetPosition(objectSpot, true);
    cue->whiteBall->ResetPosition(cueSpot, true);
    h.StepFrames(3);
    // Checked before the strike, so a wrong layout shows up here and not as a missed pot.
    ASSERT_EQ(cue->currentHitBallController.Get(), target) << "the guide sees the ball ahead";

    PullPower(0.6f);
    EXPECT_FALSE(cue->allIsSleeping) << "releasing the slider strikes";
    EXPECT_TRUE(h.RunUntil([&] { return target->BallIsOut; }, 20.0))
        << "potted; turned " << turned << " mouth " << mouth.x << "," << mouth.z << " object " << objectSpot.x << ","
        << objectSpot.z << " now " << target->transform().position().x << "," << target->transform().position().z;
}

// The slider is pressed and released as for a real shot, but pulled by 0.5% of its travel. On a
// track 400 pixels long that is 2 pixels, which must count as no shot.
TEST_F(PracticeTable, ATinyPullStrikesNothingAndArmsNothing) {
    Open(false);
    PullPower(0.005f);
    h.StepFrames(5);
    EXPECT_TRUE(cue->allIsSleeping);
    EXPECT_FALSE(cue->shotingInProgress);
    // The slider went back without re-arming: a drag on the table turns the cue again at once.
    const Vec3 before = cue->cuePivot->forward();
    const Vec2 pivot = OnScreen(cue->whiteBall->transform().position());
    script().Drag(pivot + Vec2(-60.0f, 120.0f), pivot + Vec2(140.0f, 120.0f), 12);
    RunScript();
    EXPECT_GT(engine::VectorMath::Angle(before, cue->cuePivot->forward()), 1.0f);
}

// Ball in hand, through the pointer: pick the cue ball up, carry it, let go.
TEST_F(PracticeTable, BallInHandRefusesAnOverlapAndKeepsTheBallInItsArea) {
    Open(false);
    KeepOnly(1);
    const float r = cue->ballRadius;
    BallController* other = Ball(1);
    other->ResetPosition(Vec3(4.0f, r, 2.0f), true);
    const Vec3 pickUp(-8.0f, r, 0.0f);
    struct Case {
        const char* what;
        Vec3 pointer;  // where the finger lets go, on the cloth
        bool accepted; // the put-down stands
    };
    // The second pointer is exactly where the other ball lies, and the third is at z 14, far past
    // the 7.8 limit checked below. In both, the ball has to end somewhere other than under the
    // finger and still be accepted.
    const Case cases[] = {
        {"open cloth", Vec3(2.0f, r, -3.0f), true},
        // The carried ball stops short of another ball under the finger.
        {"onto another ball", Vec3(4.0f, r, 2.0f), true},
        {"beyond the long cushion", Vec3(-3.0f, r, 14.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the same spot and state, so where the last one left the ball
        // doesn't matter.
        cue->whiteBall->ResetPosition(pickUp, true);
        cue->isFirstTime = false;
        cue->fsm->setMoveInTable();
        h.StepFrames(3);
        const Vec2 from = OnScreen(pickUp);
        const Vec2 to = OnScreen(c.pointer);
        // The press gets a frame to itself, then ten moves cover the way in equal tenths. No
        // release is queued here, so the ball is still in hand when its height and limits are
        // checked.
        script().Press(from).NextFrame();
        for (int i = 1; i <= 10; ++i)
            script().MoveTo(from + (to - from) * (static_cast<float>(i) / 10.0f)).NextFrame();
        // Plays the press frame alone, to show that the touch picks the ball up before any
        // movement.
        h.StepFrames(1);
        ASSERT_TRUE(cue->fsm->moveBall()) << "the touch picked the cue ball up";
        RunScript();
        h.StepFrames(1);
        EXPECT_TRUE(cue->whiteBall->BallIsSelected);
        // Held over the cloth, inside the bed.
        const Vec3 held = cue->whiteBall->transform().position();
        // The limit is for the ball's centre, so a radius is taken off to keep its edge inside
        // too; 0.01 allows for rounding.
        EXPECT_LE(std::abs(held.z), 7.8f - r + 0.01f);
        EXPECT_LE(std::abs(held.x), 15.55f - r + 0.01f);
        // A ball lying on the cloth has its centre at r and its top at 2r, so the carried ball's
        // centre is above the tops of the others.
        EXPECT_GT(held.y, 2.0f * r);
        script().Release().NextFrame();
        RunScript();
        h.StepFrames(30);
        EXPECT_FALSE(cue->whiteBall->BallIsSelected);
        EXPECT_TRUE(cue->fsm->moveInTable());
        const Vec3 p = cue->whiteBall->rigidbody()->position();
        if (c.accepted) {
            EXPECT_GT(engine::VectorMath::Distance(p, pickUp), 3.0f) << "the ball stays where it was put";
            // Two balls touch when their centres are 2r apart. Resting against the other ball is
            // allowed, overlapping isn't.
            EXPECT_GT(engine::VectorMath::Distance(p, other->rigidbody()->position()), 2.0f * r - 0.01f);
        } else {
            EXPECT_LT(engine::VectorMath::Distance(Vec3(p.x, 0, p.z), Vec3(pickUp.x, 0, pickUp.z)), 0.05f)
                << "a refused put-down goes back to the pick-up spot";
        }
        EXPECT_LE(std::abs(p.z), 7.8f - r + 0.01f);
        EXPECT_NEAR(p.y, r, 0.05f);
    }

    // Let go right above another ball: refused, back to the pick-up spot.
    cue->whiteBall->ResetPosition(pickUp, true);
    h.StepFrames(2);
    auto* hand = cue->gameObject().GetComponent<BallInHand>();
    ASSERT_NE(hand, nullptr);
    // Calls the component directly, because a ball carried by the pointer stops short of another
    // one and would never reach this spot. The ball is set 2.5r above the other and 0.1 to the
    // side; let down from there, its centre would be far less than 2r away, so the place must be
    // refused.
    hand->MoveWhiteBall(pickUp);
    cue->whiteBall->transform().SetPosition(other->transform().position() + Vec3(0.1f, 2.5f * r, 0.0f));
    hand->OnUnselectBall();
    h.StepFrames(30);
    EXPECT_FALSE(hand->hitCanvas);
    const Vec3 back = cue->whiteBall->rigidbody()->position();
    EXPECT_LT(engine::VectorMath::Distance(Vec3(back.x, 0, back.z), Vec3(pickUp.x, 0, pickUp.z)), 0.05f);
}

// The screen's spin selector and camera pad, dragged with the pointer.
TEST_F(PracticeTable, TheSpinSelectorMovesTheTipAndThePadTurnsTheView) {
    Open(false);
    engine::GameObject* spin = h.engine().Find("Spin");
    ASSERT_NE(spin, nullptr);
    auto& spinRect = engine::ui::RectTransform::Of(*spin);
    const float scale = spinRect.canvas()->scaleFactor();
    const Vec2 centre = spinRect.CanvasCenter() * scale;
    // Drag the thumb down and left: draw with left side spin.
    script().Press(centre).NextFrame();
    // Six moves end at (-36, -48) from the centre, a pull of 60 pixels. That is past the
    // selector's edge, so the marker's length must equal its radius while the direction stays down
    // and left.
    for (int i = 1; i <= 6; ++i)
        script().MoveTo(centre + Vec2(-6.0f, -8.0f) * static_cast<float>(i)).NextFrame();
    script().Release().NextFrame();
    // The drag is queued but no frame has played it yet, so this is still the aim from before.
    const Vec3 pivotBefore = cue->cuePivot->forward();
    RunScript();
    h.StepFrames(2);
    EXPECT_LT(cue->spinMarker.x, 0.0f);
    EXPECT_LT(cue->spinMarker.y, 0.0f);
    EXPECT_NEAR(glm::length(cue->spinMarker), cue->spinMarkerRadius, 1e-3f) << "pulled past its edge, it stays on it";
    EXPECT_LT(cue->rotationDisplacement.y, 0.0f);
    EXPECT_LT(cue->cueRotation->localPosition().y, 0.0f) << "the tip moves below the centre";
    EXPECT_LT(engine::VectorMath::Angle(pivotBefore, cue->cuePivot->forward()), 0.01f) << "the spin drag aims nothing";

    engine::GameObject* pad = h.engine().Find("CameraPad");
    ASSERT_NE(pad, nullptr);
    auto& padRect = engine::ui::RectTransform::Of(*pad);
    // Uses the scale read from the spin selector's canvas, so the pad has to be drawn at the same
    // canvas scale.
    const Vec2 padCentre = padRect.CanvasCenter() * scale;
    const Vec3 viewBefore = camera->transform().forward();
    script().Press(padCentre).NextFrame();
    for (int i = 1; i <= 4; ++i)
        script().MoveTo(padCentre + Vec2(20.0f, 0.0f) * static_cast<float>(i)).NextFrame();
    // The pointer stays 80 pixels to the right for twenty more frames without moving. The pad
    // turns the view for as long as it is held off centre, so the time held counts as well as the
    // distance.
    for (int i = 0; i < 20; ++i)
        script().MoveTo(padCentre + Vec2(80.0f, 0.0f)).NextFrame();
    RunScript();
    const Vec3 viewAfter = camera->transform().forward();
    // Both directions are flattened first, so this measures the turn about the vertical axis
    // alone; the tilt is checked by itself on the next line.
    EXPECT_GT(engine::VectorMath::Angle(Vec3(viewBefore.x, 0, viewBefore.z), Vec3(viewAfter.x, 0, viewAfter.z)), 5.0f)
        << "held to the right, the pad turns the view round the table";
    EXPECT_NEAR(viewAfter.y, viewBefore.y, 1e-3f) << "a level pull keeps the tilt";
    script().Release().NextFrame();
    RunScript();
    h.StepFrames(2);
    const Vec3 settled = camera->transform().forward();
    // Two frames after the release are allowed for settling. Any turn in the ten that follow would
    // mean the pad still acts with no finger on it.
    h.StepFrames(10);
    EXPECT_LT(engine::VectorMath::Angle(settled, camera->transform().forward()), 1e-3f) << "let go, the view stays";
    // The cue can be turned again at once.
    const Vec3 aim = cue->cuePivot->forward();
    const Vec2 p = OnScreen(cue->whiteBall->transform().position());
    script().Drag(p + Vec2(-60.0f, 120.0f), p + Vec2(140.0f, 120.0f), 12);
    RunScript();
    EXPECT_GT(engine::VectorMath::Angle(aim, cue->cuePivot->forward()), 1.0f);
}

// ---- Pictures -------------------------------------------------------------------------------------

class PracticeTablePicture : public PracticeTable {
protected:
    // Asks for the capture, then steps two frames so that it can be drawn and written before the
    // file is read. Needs a scene opened with a window. A file that can't be read is reported as a
    // failure by LoadPicture.
    Picture Shoot(const std::string& name) {
        const std::string path = testsupport::ArtifactsDir() + "/" + name;
        // Removes a picture left by an earlier run, which would otherwise be read as this run's
        // result if the capture failed.
        std::filesystem::remove(path);
        engine::RenderSystem::Get().CaptureScreenshot(path);
        h.StepFrames(2);
        return apptest::LoadPicture(path);
    }
};

TEST_F(PracticeTablePicture, AtRestTheCueTheGhostBallAndTheGuideAreDrawn) {
    Open(true);
    // Has to come before any use of cue, which Open leaves null when there is no window.
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    h.StepFrames(5);
    const Picture pic = Shoot("practice-rest.png");
    ASSERT_EQ(pic.width, W);
    const Vec3 white = cue->whiteBall->transform().position();
    const Vec3 ghost = cue->ghostPosition;
    ASSERT_GT(engine::VectorMath::Distance(white, ghost), 5.0f) << "the guide reaches down the table";
    // The ghost ball and the line to it are lighter than the cloth round them.
    EXPECT_FALSE(IsCloth(pic.At(OnScreen(ghost)))) << "ghost ball";
    // Samples nine points, at tenths of the way from the cue ball to the ghost ball. Brightness is
    // the sum of three channels, 765 at most, so 420 means an average of 140. Six of the nine must
    // pass, which leaves room for gaps in the line.
    int lit = 0;
    for (int i = 1; i < 10; ++i) {
        const Vec3 p = white + (ghost - white) * (static_cast<float>(i) / 10.0f);
        lit += Brightness(pic.At(OnScreen(p))) > 420;
    }
    EXPECT_GE(lit, 6) << "points of the first guide line";
    // Behind the cue ball lies the cue.
    const Vec3 back = white - cue->cueDirection * 6.0f + Vec3(0.0f, 0.45f, 0.0f);
    const auto wood = pic.At(OnScreen(back));
    EXPECT_FALSE(IsCloth(wood)) << wood[0] << "," << wood[1] << "," << wood[2];
    EXPECT_GT(wood[0], wood[2]) << "the cue's wood";
}

TEST_F(PracticeTablePicture, AfterAFoulTheCueBallIsHeldForPlacement) {
    Open(true);
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    KeepOnly(1);
    // Pot the cue ball: a foul, and the ball comes back in hand.
    HoleController* corner = cue->holes.front();
    const Vec3 mouth = corner->transform().position();
    const Vec3 in = glm::normalize(Vec3(mouth.x, 0.0f, mouth.z));
    // `in` points from the middle of the table out to the pocket, so subracting it sets the ball 4
    // short of the mouth on that line. For a mouth at (16, 8) the unit vector is about (0.89,
    // 0.45) and the ball goes to about (12.4, 6.2).
    cue->whiteBall->ResetPosition(Vec3(mouth.x, cue->ballRadius, mouth.z) - in * 4.0f, true);
    h.StepFrames(2);
    cue->LookAt(Vec3(mouth.x, 0.0f, mouth.z));
    h.StepFrames(2);
    PullPower(0.5f);
    // Waits for all three at once: the balls at rest, the state that allows placing, and the cue
    // ball back from the pocket. Picking the ball up below needs them together.
    ASSERT_TRUE(h.RunUntil([&] { return cue->allIsSleeping && cue->fsm->moveInTable() && !cue->ballIsOut; }, 25.0));
    h.StepFrames(10);
    // Pick it up and carry it towards the middle of the table.
    const Vec3 spot = cue->whiteBall->transform().position();
    const Vec2 from = OnScreen(spot);
    const Vec2 to = OnScreen(Vec3(-4.0f, cue->ballRadius, -2.0f));
    // No release is queued until the end of the test, so the ball is still held while the picture
    // is taken.
    script().Press(from).NextFrame();
    for (int i = 1; i <= 8; ++i)
        script().MoveTo(from + (to - from) * (static_cast<float>(i) / 8.0f)).NextFrame();
    RunScript();
    h.StepFrames(1);
    ASSERT_TRUE(cue->whiteBall->BallIsSelected);
    const Picture pic = Shoot("practice-ball-in-hand.png");
    const Vec3 held = cue->whiteBall->transform().position();
    const auto c = pic.At(OnScreen(held));
    EXPECT_GT(Brightness(c), 500) << "the held cue ball under the pointer";
    EXPECT_FALSE(cue->cueRotation->gameObject().activeSelf()) << "no cue while the ball is held";
    EXPECT_FALSE(cue->collisionSphere->gameObject().activeSelf()) << "no guide while the ball is held";
    script().Release().NextFrame();
    RunScript();
}

} // namespace

namespace {

TEST_F(PracticeTable, ANewDragDoesNotCarryTheLastDragsTurn) {
    Open(false);
    const Vec2 pivot = OnScreen(cue->whiteBall->transform().position());
    // A flick that ends while still moving fast, then a short slow drag the other way.
    script().Drag(pivot + Vec2(-60.0f, 120.0f), pivot + Vec2(240.0f, 120.0f), 5);
    // The first drag covers 300 pixels in 5 steps, 60 a step, and the second goes back 40 in 10,
    // or 4 a step. Turn left over from the first would easily outweigh the second and show up as a
    // turn the wrong way.
    RunScript();
    h.StepFrames(2);
    const Vec3 before = cue->cuePivot->forward();
    const Vec2 from = pivot + Vec2(100.0f, 120.0f), to = pivot + Vec2(60.0f, 120.0f);
    script().Drag(from, to, 10);
    RunScript();
    const Vec3 after = cue->cuePivot->forward();
    // The y part of the cross product carries the sign of the turn about the vertical axis.
    // DragTarget gives the sign that one slow step should have by itself, and a positive product
    // means the two agree, whichever way counts as positive.
    const float turn = glm::cross(before, after).y;
    const float slowAlone = CueAimInput::DragTarget(pivot, from, (to - from) / 10.0f, 2.1f, 1.0f / 60.0f);
    ASSERT_NE(slowAlone, 0.0f);
    EXPECT_GT(turn * slowAlone, 0.0f) << "the slow drag turns its own way";
}

TEST_F(PracticeTable, AutoAimTurnsTheCueOntoTheBallsShotLine) {
    Open(false);
    KeepOnly(1);
    const float r = cue->ballRadius;
    BallController* target = Ball(1);
    ASSERT_NE(target, nullptr);
    target->ResetPosition(Vec3(6.0f, r, 3.0f), true);
    cue->whiteBall->ResetPosition(Vec3(-6.0f, r, -2.0f), true);
    // The line to the target runs (12, 0, 5), 13 long, well away from this starting aim, so the
    // check at the end can't pass unless the cue has turned.
    cue->cuePivot->SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    h.StepFrames(3);
    auto* aim = cue->gameObject().GetComponent<CueAimInput>();
    ASSERT_NE(aim, nullptr);
    aim->AutoAim(target, 0.0f, 0.0f);
    h.StepFrames(20);
    const Vec3 toBall = glm::normalize(target->transform().position() - cue->whiteBall->transform().position());
    const Vec3 f = cue->cuePivot->forward();
    // The cue aims at the point where the cue ball should touch, not at the target's centre, so
    // the two directions may differ a little; 6.0 covers that.
    EXPECT_LT(engine::VectorMath::Angle(glm::normalize(Vec3(f.x, 0.0f, f.z)), Vec3(toBall.x, 0.0f, toBall.z)), 6.0f)
        << "aimed near the ball, at its ghost-ball point";
    EXPECT_FALSE(cue->MecanicalMoviment) << "the turn has ended";
}

TEST_F(PracticeTable, DragsTurnAtTheStoredSensitivity) {
    // Sensibility is static and outlives a test. Clearing it shows that the value comes from the
    // stored preference, which has to be written before Open loads the scene.
    Consts::Sensibility = 0.0f;
    h.prefs().SetFloat(PrefKeys::SENSITIVITY, 0.8f);
    Open(false);
    EXPECT_FLOAT_EQ(Consts::Sensibility, 0.8f);
}

TEST_F(PracticeTable, DragsTurnAtTheDefaultSensitivityWhenNoneIsStored) {
    // Cleared here as well, so a value left by an earlier test can't be mistaken for the default.
    Consts::Sensibility = 0.0f;
    Open(false);
    EXPECT_FLOAT_EQ(Consts::Sensibility, Consts::DEFAULT_SENSIBILITY);
}

} // namespace
