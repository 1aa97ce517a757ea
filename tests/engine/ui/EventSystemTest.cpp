/*
 * Sends scripted pointer moves, presses, drags and clicks at small canvases and checks which
 * object reacts and in what order. Most tests lay out overlapping rectangles at known pixel
 * positions, attach a recorder or click counters, and then act through a pointer bound to the
 * harness. Positions count from the bottom-left with y going up, so expected hits can be worked
 * out from the rectangles. Pointer state carries over between steps, so the order of moves within
 * a test matters. The world canvas test asks the UI system directly instead.
 */
#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/ScrollRect.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Records every pointer event an object receives, as "Name:kind".
struct Recorder {
    std::vector<std::string> log;
    // The listeners hold this recorder's address and a copy of the object's name. Don't copy or
    // move a Recorder after attaching it: the listeners would go on writing to the old one.
    // Several objects may share one recorder, which gives a single order across them.
    void Attach(GameObject* go) {
        auto* l = go->AddComponent<ui::PointerListener>();
        const std::string n = go->name();
        l->onEnter.AddListener([this, n](auto&) { log.push_back(n + ":enter"); });
        l->onExit.AddListener([this, n](auto&) { log.push_back(n + ":exit"); });
        l->onDown.AddListener([this, n](auto&) { log.push_back(n + ":down"); });
        l->onUp.AddListener([this, n](auto&) { log.push_back(n + ":up"); });
        l->onClick.AddListener([this, n](auto&) { log.push_back(n + ":click"); });
        l->onBeginDrag.AddListener([this, n](auto&) { log.push_back(n + ":begindrag"); });
        l->onDrag.AddListener([this, n](auto&) {
            // A run of drag events on one object is logged once, so an expected log doesn't depend
            // on how many frames a drag takes.
            if (log.empty() || log.back() != n + ":drag") log.push_back(n + ":drag");
        });
        l->onEndDrag.AddListener([this, n](auto&) { log.push_back(n + ":enddrag"); });
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST(UiEvents, TopMostTargetGetsEventsInOrder) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* back = MakeImage("Back", canvas, Vec2(0, 0), Vec2(400, 400));
    auto* front = MakeImage("Front", canvas, Vec2(100, 100), Vec2(100, 100));
    Recorder rec;
    rec.Attach(&back->gameObject());
    rec.Attach(&front->gameObject());
    Pointer p(h);

    // Only Back covers (50, 50). Front spans 100 to 200 on both axes, so (150, 150) lies in both
    // and Front wins. The two are siblings, so Back gets an exit, unlike a parent whose child is
    // hovered.
    p.Move(Vec2(50, 50));
    p.Move(Vec2(150, 150));
    p.Press(Vec2(150, 150));
    p.Release(Vec2(150, 150));
    p.Move(Vec2(1000, 1000));
    EXPECT_EQ(rec.log,
              (Log{"Back:enter", "Back:exit", "Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
    EXPECT_FALSE(p.ui().IsPointerOverUi());
}

TEST(UiEvents, ChildEventsBubbleToTheNearestHandlerAndHoverKeepsTheParent) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* panel = MakeImage("Panel", canvas, Vec2(0, 0), Vec2(400, 400));
    auto* label = MakeImage("Label", panel, Vec2(10, 10), Vec2(50, 50));
    Recorder rec;
    rec.Attach(&panel->gameObject());
    Pointer p(h);
    p.Move(Vec2(100, 100));
    p.Move(Vec2(20, 20)); // onto the child: the parent stays hovered
    // Label has no listener of its own, so the press climbs to Panel and is logged under that
    // name.
    p.Click(Vec2(20, 20));
    EXPECT_EQ(rec.log, (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
    // Hover reports the object actually hit, not the ancestor that handled the events.
    EXPECT_EQ(p.ui().hovered(), &label->gameObject());
}

TEST(UiEvents, PressHereReleaseThereIsNoClick) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* a = MakeImage("A", canvas, Vec2(0, 0), Vec2(100, 100))->gameObject().AddComponent<ui::Button>();
    auto* b = MakeImage("B", canvas, Vec2(200, 0), Vec2(100, 100))->gameObject().AddComponent<ui::Button>();
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    Pointer p(h);
    // A spans x 0 to 100 and B spans 200 to 300, so the press lands on A and the release on B. The
    // sum of both counters shows that neither end of the gesture counts as a click.
    p.Press(Vec2(50, 50));
    p.Move(Vec2(250, 50));
    p.Release(Vec2(250, 50));
    EXPECT_EQ(clicksA + clicksB, 0);
    p.Click(Vec2(250, 50));
    EXPECT_EQ(clicksB, 1);
}

TEST(UiEvents, CanvasGroupGatesClicksAndRaycasts) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    // Under fills 0 to 300 and Button covers 50 to 150 above it, so (100, 100) hits both. The two
    // counters show which one got the click.
    auto* under = MakeImage("Under", canvas, Vec2(0, 0), Vec2(300, 300))->gameObject().AddComponent<ui::Button>();
    auto* panel = MakeRect("Panel", canvas, Vec2(0, 0), Vec2(300, 300));
    auto* group = panel->gameObject().AddComponent<ui::CanvasGroup>();
    auto* button = MakeImage("Button", panel, Vec2(50, 50), Vec2(100, 100))->gameObject().AddComponent<ui::Button>();
    int underClicks = 0, clicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    button->onClick.AddListener([&] { ++clicks; });
    Pointer p(h);

    group->interactable = false; // the button still catches the pointer, but does nothing
    p.Press(Vec2(100, 100));
    EXPECT_TRUE(p.ui().IsPointerOverUi());
    p.Release(Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 0);
    // Only the group's flag was changed, yet the button reports Disabled: its state takes the
    // group above it into account.
    EXPECT_EQ(button->state(), ui::Selectable::State::Disabled);

    group->blocksRaycasts = false; // now the pointer falls through to the button beneath
    p.Click(Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 1);

    // With both flags back, Button catches the click again and Under stays at the one click it got
    // while the group let the pointer through.
    group->interactable = group->blocksRaycasts = true;
    p.Click(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 1);
}

TEST(UiEvents, PointerOverUiBlocksTheWorldWhileAPressStartedOnUi) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    MakeImage("Bar", canvas, Vec2(0, 0), Vec2(100, 100));
    auto* ghost = MakeImage("Ghost", canvas, Vec2(500, 500), Vec2(100, 100));
    ghost->raycastTarget = false;
    Pointer p(h);
    p.Move(Vec2(550, 550));
    EXPECT_FALSE(p.ui().IsPointerOverUi()) << "a graphic that is no raycast target does not block";
    p.Press(Vec2(50, 50));
    EXPECT_TRUE(p.ui().IsPointerOverUi());
    p.Move(Vec2(800, 800)); // dragged off the UI: still the UI's press
    EXPECT_TRUE(p.ui().IsPointerOverUi());
    p.Release(Vec2(800, 800));
    // The release still belongs to the UI although (800, 800) is empty, so a world handler that
    // asks on that frame won't take it for its own. The next move without a press clears it.
    EXPECT_TRUE(p.ui().IsPointerOverUi());
    p.Move(Vec2(800, 800));
    EXPECT_FALSE(p.ui().IsPointerOverUi());
    p.Press(Vec2(800, 800)); // a press on the world stays the world's
    p.Move(Vec2(50, 50));
    EXPECT_TRUE(p.ui().IsPointerOverUi()) << "hovering the UI still counts";
}

TEST(UiEvents, DragInsideAScrollViewScrollsAndCancelsTheClick) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* view = MakeImage("View", canvas, Vec2(0, 400), Vec2(200, 300)); // spans y 400..700
    view->gameObject().AddComponent<ui::Mask>();
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    auto* content = MakeRect("Content", view, Vec2(0, 0), Vec2(200, 1000));
    // Anchors and pivot both sit at the top-left, so the content's top edge starts at the view's
    // top, y 700, and anchoredPosition.y reads directly as the distance scrolled.
    content->anchorMin = content->anchorMax = Vec2(0, 1);
    content->pivot = Vec2(0, 1);
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content stays where the drag leaves it, so the offset can be checked
    // exactly.
    scroll->inertia = false;
    const auto topItem = [&](const std::string& name, float y) {
        auto* img = MakeImage(name, content, Vec2(0, y), Vec2(200, 100));
        img->rectTransform().anchorMin = img->rectTransform().anchorMax = Vec2(0, 1);
        return img;
    };
    auto* item = topItem("Item", -100)->gameObject().AddComponent<ui::Button>(); // y 600..700
    auto* hidden = topItem("Hidden", -400);                                      // y 300..400: clipped
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    Pointer p(h);
    h.StepFrames(1);
    // Hidden covers y 300 to 400, but the masked view starts at 400, so y 350 is inside the item
    // and outside the mask.
    p.Move(Vec2(100, 350));
    EXPECT_EQ(p.ui().hovered(), nullptr) << "the mask clips the pointer too";

    Recorder rec;
    rec.Attach(&view->gameObject());
    // The drag goes up by 690 - 610 = 80. The content is 1000 tall in a view of 300, which leaves
    // 700 to scroll, so the 80 is not cut short at an edge. It starts on the button, which is why
    // the view's log has no down or up.
    p.Drag(Vec2(100, 610), Vec2(100, 690));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 80.0f, 0.01f);
    EXPECT_EQ(rec.log, (Log{"View:enter", "View:begindrag", "View:drag", "View:enddrag"}));
    // Scrolled by 80, Hidden now spans 380 to 480, so y 450 hits it inside the view.
    p.Move(Vec2(100, 450)); // the hidden item scrolled into view
    EXPECT_EQ(p.ui().hovered(), &hidden->gameObject());
    // Item has moved to 680 to 780, and only 680 to 700 is still inside the mask, so the tap at
    // 695 falls on that strip.
    p.Click(Vec2(100, 695));
    EXPECT_EQ(clicks, 1) << "a tap without a drag still clicks inside the scroll view";
}

TEST(UiEvents, ElasticScrollSpringsBackAfterOverscroll) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* view = MakeImage("View", canvas, Vec2(0, 0), Vec2(200, 300));
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    auto* content = MakeRect("Content", view, Vec2(0, 0), Vec2(200, 600));
    content->anchorMin = content->anchorMax = Vec2(0, 1);
    content->pivot = Vec2(0, 1);
    scroll->content = content;
    scroll->horizontal = false;
    Pointer p(h);
    h.StepFrames(1);
    p.Drag(Vec2(100, 200), Vec2(100, 100), 10); // pull the top edge down: over-scroll
    const float pulled = content->anchoredPosition.y;
    // Zero is the resting offset at the top, so a negative value means the content was pulled
    // below its edge. A rigid edge would give 0 and a free one -100.
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f) << "the elastic edge gives less than the finger moved";
    h.StepFrames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);
}

TEST(UiEvents, WorldCanvasIsHitAndDrawnThroughItsCamera) {
    testsupport::Harness h;
    auto& uiSys = h.engine().Service<ui::UiSystem>();
    uiSys.SetScreenSize(Vec2(1280, 720));
    // A camera that maps world x, y straight to pixels.
    uiSys.SetWorldCamera(glm::ortho(0.0f, 1280.0f, 0.0f, 720.0f, -10.0f, 10.0f));
    GameObject* go = GameObject::Create("WorldCanvas");
    // Kept inactive until the render mode, size and position are set, so the canvas first becomes
    // active as a world-space one.
    go->SetActive(false);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::Canvas::RenderMode::WorldSpace;
    ui::RectTransform::Of(*go).sizeDelta = Vec2(200, 100);
    go->transform().SetPosition({300, 200, 0});
    go->SetActive(true);
    auto* panel = MakeImage("Panel", canvas, Vec2(0), Vec2(0));
    // The panel is made with zero size and takes the canvas's size by stretching.
    panel->rectTransform().Stretch();
    h.StepFrames(1);
    // The canvas is 200 by 100 around (300, 200), so it covers x 200 to 400 and y 150 to 250: x
    // 320 is inside, x 450 is past the right edge.
    EXPECT_EQ(uiSys.Raycast(Vec2(320, 210)), &panel->gameObject());
    EXPECT_EQ(uiSys.Raycast(Vec2(450, 210)), nullptr);
    // The panel's bottom-left corner (world 200, 150) lands at pixel (200, 720 - 150).
    const ImDrawVert& v = uiSys.drawData()->CmdLists[0]->VtxBuffer[0];
    EXPECT_NEAR(v.pos.x, 200.0f, 0.01f);
    EXPECT_NEAR(v.pos.y, 570.0f, 0.01f);
}
