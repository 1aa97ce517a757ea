/*
 * Checks the UI layout pass by building small canvases in code, stepping the engine and comparing
 * the resulting rectangles with hand-computed numbers. Settings are written straight to public
 * fields, and positions are read only after StepFrames, which gives the layout a chance to run.
 * Corners converts a rectangle's local min and max to canvas space, where y grows upward, so the
 * expected values already include anchors, pivots and parents. The cases cover canvas scaling,
 * vertical and horizontal groups, the grid, and the fitter that resizes a container around its
 * children.
 */
#include "UiTestKit.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Canvas corners of a rectangle: bottom-left and top-right.
std::pair<Vec2, Vec2> Corners(const ui::RectTransform& rt) {
    return {rt.LocalToCanvas(rt.rect().min()), rt.LocalToCanvas(rt.rect().max())};
}

} // namespace

TEST(UiLayout, AnchorsFollowTheScreenAtTwoSizes) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(1920, 1080));
    canvas->referenceResolution = Vec2(1920, 1080);
    canvas->matchWidthOrHeight = 1.0f; // match height: canvas is 1080 tall on any screen

    // A top bar stretched across the top, 100 tall, inset 20 left and right.
    auto* bar = MakeRect("Bar", canvas, Vec2(0), Vec2(0));
    bar->anchorMin = Vec2(0, 1);
    bar->anchorMax = Vec2(1, 1);
    bar->pivot = Vec2(0.5f, 1);
    // With the anchors spread over the full width, sizeDelta.x is added to the parent's width:
    // 1920 - 40 = 1880, and the centred pivot splits the difference into 20 on each side. The y
    // anchors coincide, so 100 is the actual height.
    bar->sizeDelta = Vec2(-40, 100);
    bar->anchoredPosition = Vec2(0, 0);
    // A 200x80 button in the bottom-right corner, 10 from the edges.
    auto* corner = MakeRect("Corner", canvas, Vec2(0), Vec2(200, 80));
    corner->anchorMin = corner->anchorMax = Vec2(1, 0);
    corner->pivot = Vec2(1, 0);
    corner->anchoredPosition = Vec2(-10, 10);
    // Centred, rotated a quarter turn, scaled 2x: its local (0, 50) edge midpoint lands at the centre + (-100, 0).
    auto* spin = MakeRect("Spin", canvas, Vec2(0), Vec2(100, 100));
    // Anchors and pivot share the centre, so the rotation and scale turn about the canvas midpoint
    // and anchoredPosition zero keeps it there.
    spin->anchorMin = spin->anchorMax = spin->pivot = Vec2(0.5f);
    spin->anchoredPosition = Vec2(0);
    spin->transform().SetLocalEulerAngles({0, 0, 90});
    spin->transform().SetLocalScale({2, 2, 1});

    struct Case {
        Vec2 screen;
        float canvasWidth;
    };
    // The third screen has the shape of the first but is smaller: its scale is 720 / 1080 = 0.667,
    // and 1280 / 0.667 gives back a canvas 1920 wide. The second is wider at the same height, so
    // only the width changes, to 2400.
    for (const Case c : {Case{{1920, 1080}, 1920}, Case{{2400, 1080}, 2400}, Case{{1280, 720}, 1920}}) {
        SCOPED_TRACE(c.screen.x);
        h.engine().Service<ui::UiSystem>().SetScreenSize(c.screen);
        h.StepFrames(1);
        EXPECT_NEAR(canvas->scaleFactor(), c.screen.y / 1080.0f, 1e-4f);
        auto [bl, tr] = Corners(*bar);
        ExpectNear(bl, Vec2(20, 980));
        ExpectNear(tr, Vec2(c.canvasWidth - 20, 1080));
        std::tie(bl, tr) = Corners(*corner);
        ExpectNear(bl, Vec2(c.canvasWidth - 210, 10));
        ExpectNear(tr, Vec2(c.canvasWidth - 10, 90));
        // Scaling takes (0, 50) to (0, 100), then the quarter turn takes it to (-100, 0). At a
        // width of 2400 the point is therefore (1100, 540).
        ExpectNear(spin->LocalToCanvas(Vec2(0, 50)), Vec2(c.canvasWidth / 2 - 100, 540));
    }
}

TEST(UiLayout, MatchWidthOrHeightBlendsLogarithmically) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(2400, 1080));
    canvas->referenceResolution = Vec2(1920, 1080);
    canvas->matchWidthOrHeight = 0.5f;
    h.StepFrames(1);
    // The width ratio is 2400 / 1920 = 1.25 and the height ratio is 1. Halfway between their
    // logarithms is the square root of 1.25, about 1.118, where a plain average would give 1.125.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2400.0f / 1920.0f), 1e-4f);
    canvas->scaleMode = ui::Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.0f;
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

TEST(UiLayout, VerticalGroupStacksAndFitterGrowsTheContent) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* list = MakeRect("List", canvas, Vec2(100, 100), Vec2(300, 10));
    // A top-left pivot pins the top edge at y 100, so when the fitter changes the height the list
    // grows downward and the row positions below can be computed from that edge.
    list->pivot = Vec2(0, 1);
    auto* group = list->gameObject().AddComponent<ui::VerticalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 4;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    list->gameObject().AddComponent<ui::ContentSizeFitter>();
    int repositions = 0;
    group->onReposition.Add([&] { ++repositions; });
    ui::RectTransform* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = MakeRect("Row" + std::to_string(i), list, Vec2(0), Vec2(50, 40));
    // An inactive row must take neither a slot nor a gap, so the first pass lays out two rows with
    // one spacing between them.
    rows[1]->gameObject().SetActive(false);
    h.StepFrames(2);

    // This comes to 94, replacing the height of 10 the list was created with.
    EXPECT_FLOAT_EQ(list->size().y, 5 + 40 + 4 + 40 + 5);
    auto [bl0, tr0] = Corners(*rows[0]);
    // The left edge is the list's 100 plus 10 of padding. Width control stretches the row from 50
    // to 300 - 10 - 10 = 280, which puts its right edge at 390, while its height stays 40.
    ExpectNear(bl0, Vec2(110, 100 - 5 - 40));
    ExpectNear(tr0, Vec2(390, 100 - 5));
    auto [bl2, tr2] = Corners(*rows[2]);
    EXPECT_NEAR(tr2.y, bl0.y - 4, 0.01f);
    EXPECT_NEAR(tr2.x - bl2.x, 280, 0.01f);
    // Taken after the first layout has settled, so the initial placements do not count against the
    // idle frames that follow.
    const int before = repositions;
    h.StepFrames(3);
    EXPECT_EQ(repositions, before) << "a still layout reports no reposition";
    rows[1]->gameObject().SetActive(true);
    h.StepFrames(2);
    // The third row adds its 40 and one more gap of 4, so the height goes from 94 to 138.
    EXPECT_FLOAT_EQ(list->size().y, 5 + 3 * 40 + 2 * 4 + 5);
    EXPECT_GT(repositions, before);
}

TEST(UiLayout, HorizontalGroupAlignsAndExpands) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* row = MakeRect("Row", canvas, Vec2(0, 0), Vec2(500, 100));
    auto* group = row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = ui::TextAnchor::MiddleCenter;
    auto* a = MakeRect("A", row, Vec2(0), Vec2(100, 50));
    auto* b = MakeRect("B", row, Vec2(0), Vec2(100, 20));
    h.StepFrames(1);
    // 210 wide run centred in 500: starts at 145; each child centred vertically.
    ExpectNear(Corners(*a).first, Vec2(145, 25));
    // A ends at 145 + 100 = 245 and the gap of 10 puts B at 255. B is 20 tall in a row of 100,
    // which leaves 40 below it.
    ExpectNear(Corners(*b).first, Vec2(255, 40));

    // With control and expansion on both axes the children fill the row and their own sizes no
    // longer matter: A starts at the bottom-left corner and B ends at the top-right one.
    group->childControlWidth = group->childForceExpandWidth = true;
    group->childControlHeight = group->childForceExpandHeight = true;
    h.StepFrames(1);
    ExpectNear(Corners(*a).first, Vec2(0, 0));
    ExpectNear(Corners(*b).second, Vec2(500, 100));
}

TEST(UiLayout, GridFillsRowsAndReportsItsPreferredSize) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* grid = MakeRect("Grid", canvas, Vec2(0, 0), Vec2(1000, 10));
    // The grid's top edge sits at canvas y 0 and rows go down from there, so the cells have
    // negative y.
    grid->pivot = Vec2(0, 1);
    auto* g = grid->gameObject().AddComponent<ui::GridLayoutGroup>();
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 5);
    g->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    auto* fit = grid->gameObject().AddComponent<ui::ContentSizeFitter>();
    fit->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    ui::RectTransform* cells[6];
    for (int i = 0; i < 6; ++i)
        cells[i] = MakeRect("C" + std::to_string(i), grid, Vec2(0), Vec2(1));
    h.StepFrames(2);
    // The width counts the 4 fixed columns, 430 in all. Six cells need two rows, which makes the
    // height 105.
    EXPECT_FLOAT_EQ(grid->size().x, 4 * 100 + 3 * 10);
    EXPECT_FLOAT_EQ(grid->size().y, 2 * 50 + 5);
    // Cell 5 is row 1, column 1.
    ExpectNear(Corners(*cells[5]).first, Vec2(110, -55 - 50));
    // The cells were created 1x1, so this shows that cellSize replaces a child's own size.
    ExpectNear(cells[5]->size(), Vec2(100, 50));

    // Six cells in 4 columns still need 2 rows, but now a column is filled before the next begins:
    // 5 / 2 gives column 2, remainder row 1, and x = 2 * (100 + 10) = 220.
    g->startAxis = ui::GridLayoutGroup::Axis::Vertical;
    h.StepFrames(2);
    // Column-first with 4 columns of 2 rows: cell 5 is column 2, row 1.
    ExpectNear(Corners(*cells[5]).first, Vec2(220, -105));
}
