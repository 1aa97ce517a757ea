/*
 * Checks the layout and display helpers on small canvases built with the UI test kit. Most tests
 * create their widgets, set the helper's fields and step frames so that layout and start-up code
 * can run, then read back sizes, positions, indices or alpha. Helpers that read their fields on
 * activation are built on an inactive object, which is switched on last. MakeSnap does this for
 * the scroll snap tests.
 */
#include "../../engine/ui/UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/uikit/CustomContentFitter.h"
#include "foundation/uikit/ListOperations.h"
#include "foundation/uikit/RenderQueueModifier.h"
#include "foundation/uikit/ResizeByGrid.h"
#include "foundation/uikit/UIButtonAlpha.h"
#include "foundation/uikit/UIScrollSnap.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uitest;

TEST(CustomContentFitter, SizesToTheActiveChildrenAndTheBaseSize) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* box = MakeRect("Box", canvas, Vec2(0), Vec2(10, 10));
    auto* fitter = box->gameObject().AddComponent<Korvane::UI::CustomContentFitter>();
    fitter->_baseSize = Vec2(100, 50);
    MakeRect("A", box, Vec2(0, -10), Vec2(200, 40));
    MakeRect("B", box, Vec2(0, -70), Vec2(200, 40));
    // Inactive, so it must not count; otherwise the box would grow to 900 wide and 540 high.
    MakeRect("C", box, Vec2(0, -500), Vec2(900, 40))->gameObject().SetActive(false);
    h.StepFrames(1);
    fitter->RefreshSize();
    h.StepFrames(1);
    // The children decide here because they exceed the base size of 100 by 50: width 200, and
    // height 70 + 40 = 110 down to the lower edge of B.
    EXPECT_EQ(box->size(), Vec2(200, 110));
}

TEST(ResizeByGrid, CellsPerLineAndLines) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* rt = MakeRect("Grid", canvas, Vec2(0), Vec2(10, 10));
    rt->gameObject().SetActive(false);
    auto* grid = rt->gameObject().AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = Vec2(100.7f, 50);
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    auto* resize = rt->gameObject().AddComponent<ResizeByGrid>();
    for (int i = 0; i < 6; ++i)
        MakeRect("C", rt, Vec2(0), Vec2(1));
    rt->gameObject().SetActive(true);
    h.StepFrames(2);
    // Six cells in four columns need two lines. The cell width is cut to whole units before it is
    // multiplied, so the result is 4 * 100 = 400 and not 402.8; the height is 2 * 50 = 100.
    EXPECT_EQ(rt->size(), Vec2(400, 100));
    grid->constraint = ui::GridLayoutGroup::Constraint::Flexible;
    resize->Resize();
    h.StepFrames(1);
    // Without a constraint the cells count as a single line: 6 * 100 wide and one cell high.
    EXPECT_EQ(rt->size(), Vec2(600, 50));
}

namespace {
struct SnapRig {
    UIScrollSnap* snap;
    ui::ScrollRect* view;
    ui::Button* prev;
};
// Builds five cards of 100 in a viewport one card wide, so card i is in view when the content
// stands at x = -100 * i. The previous button sits apart at (0, 900), where a click cannot hit the
// view.
SnapRig MakeSnap(testsupport::Harness& h, bool loop, float range) {
    auto* canvas = MakeCanvas();
    auto* prev = MakeImage("Prev", canvas, Vec2(0, 900), Vec2(50, 50))->gameObject().AddComponent<ui::Button>();
    auto* viewRt = MakeRect("View", canvas, Vec2(100, 100), Vec2(100, 100));
    viewRt->gameObject().SetActive(false);
    auto* view = viewRt->gameObject().AddComponent<ui::ScrollRect>();
    view->vertical = false;
    auto* content = MakeRect("Content", viewRt, Vec2(0), Vec2(500, 100));
    auto* grid = content->gameObject().AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = Vec2(100, 100);
    for (int i = 0; i < 5; ++i)
        MakeRect("Card", content, Vec2(0), Vec2(1));
    view->content = content;
    auto* snap = viewRt->gameObject().AddComponent<UIScrollSnap>();
    snap->m_loop = loop;
    snap->m_snapRange = range;
    snap->m_prevButton = prev;
    viewRt->gameObject().SetActive(true);
    // Gives layout and the snap's start-up a frame before a test touches the index or the content.
    h.StepFrames(1);
    return {snap, view, prev};
}
} // namespace

TEST(UIScrollSnap, StopsOnTheNearestCard) {
    struct Case {
        float range;
        int from;
        float x;
        int expect;
    };
    // At x = -260 the view is 2.6 cards along. From card 0 that is nearest to 3; from card 2 it is
    // 0.6 further on, past the range of 0.25, so also 3. At -20 it is 0.2 along, which leads from
    // card 1 back to 0.
    for (const Case c : {Case{0.5f, 0, -260, 3}, Case{0.25f, 2, -260, 3}, Case{0.5f, 1, -20, 0}}) {
        testsupport::Harness h;
        SnapRig rig = MakeSnap(h, false, c.range);
        rig.snap->m_index = c.from;
        rig.view->content->anchoredPosition.x = c.x;
        rig.snap->OnDragStopped();
        EXPECT_EQ(rig.snap->index(), c.expect) << c.x;
        // Without looping there is nothing before card 0, so the button is usable from card 1 on.
        EXPECT_EQ(rig.prev->interactable, c.expect > 0);
        // The index changes at once but the content springs to its place, so the position is read
        // after the spring has ended.
        h.RunUntil([&] { return !rig.view->springing(); }, 3.0);
        EXPECT_FLOAT_EQ(rig.view->content->anchoredPosition.x, -100.0f * c.expect);
        EXPECT_NEAR(rig.snap->relativeOffset(), 0.0f, 1e-5f);
    }
}

TEST(UIScrollSnap, LoopWrapsBothWaysAndButtonsStep) {
    testsupport::Harness h;
    SnapRig rig = MakeSnap(h, true, 0.5f);
    rig.snap->PreviousCard();
    EXPECT_EQ(rig.snap->index(), 4);
    rig.snap->NextCard();
    EXPECT_EQ(rig.snap->index(), 0);
    Pointer p(h);
    // The centre of the 50 by 50 button at (0, 900). The index is 0 before the click, so the step
    // wraps to the last card, 4.
    p.Click(Vec2(25, 925));
    EXPECT_EQ(rig.snap->index(), 4) << "the previous button";
}

TEST(UIScrollSnap, DisablesItselfWithoutAGrid) {
    testsupport::Harness h;
    engine::LogCapture log;
    auto* rt = MakeRect("View", MakeCanvas(), Vec2(0), Vec2(10));
    rt->gameObject().AddComponent<ui::ScrollRect>();
    // The check for a grid happens while the component is being added, so the log capture has to
    // be open by now and no frame is needed.
    auto* snap = rt->gameObject().AddComponent<UIScrollSnap>();
    EXPECT_FALSE(snap->enabled());
    EXPECT_TRUE(log.Contains("Grid component is missing. Scroll Snap needs a grid to work;"));
}

TEST(ListOperations, DistinctDrawsAndTooManyAsked) {
    testsupport::Harness h;
    std::vector<int> r = ListOperations::CreateRandomIntArray(3, 3, false);
    // The draw order is random; sorting leaves just the question whether each of 0, 1 and 2 came
    // up once.
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r, (std::vector<int>{0, 1, 2}));
    engine::LogCapture log;
    // Only two distinct numbers exist below 2, so the result is cut to two entries and a log line
    // tells of the shortfall.
    EXPECT_EQ(ListOperations::CreateRandomIntArray(2, 5, true).size(), 2u);
    EXPECT_TRUE(log.Contains("Asked for 5 distinct numbers of 2"));
}

TEST(UIButtonAlpha, FadesInOnHoverAndBackWhenDisabled) {
    testsupport::Harness h;
    auto* img = MakeImage("Glow", MakeCanvas(), Vec2(0), Vec2(100, 100));
    auto* fade = img->gameObject().AddComponent<UIButtonAlpha>();
    h.StepFrames(1);
    auto* group = img->gameObject().GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Pointer p(h);
    p.Move(Vec2(50, 50));
    h.StepFrames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    p.Move(Vec2(500, 500));
    h.StepFrames(20);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    p.Move(Vec2(50, 50));
    // Starts a new fade in. No frame follows the disabling, so alpha has to drop to 0 within that
    // call instead of fading out.
    h.StepFrames(3);
    fade->SetEnabled(false);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST(RenderQueueModifier, RenderersSitNextToTheWidgetsCanvas) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    canvas->sortOrder = 5;
    auto* img = MakeImage("Widget", canvas, Vec2(0), Vec2(10));
    GameObject* model = GameObject::Create("Model");
    model->SetActive(false);
    // The renderer sits on a child, so the modifier has to look below its own object to find it.
    auto* mesh = GameObject::Create("Mesh", &model->transform())->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>();
    mesh->sharedMaterial = shared;
    auto* mod = model->AddComponent<RenderQueueModifier>();
    mod->m_target = img;
    mod->m_type = RenderQueueModifier::RenderType::BACK;
    model->SetActive(true);
    h.StepFrames(3, 0.02);
    EXPECT_EQ(mesh->material().renderQueue, 3004);
    // The queue is written to the renderer's own material, so other users of the shared one keep
    // their drawing order.
    EXPECT_EQ(shared->renderQueue, -1) << "the shared material is left alone";
}
