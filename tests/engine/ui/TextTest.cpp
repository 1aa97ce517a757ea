/*
 * Checks how rich text becomes positioned glyphs, and how text and images become ImGui vertices.
 * The text tests set fields on a Text and read layout(), which reflects field changes without a
 * frame in between; best fit is checked after a frame. The draw tests step a frame and count
 * vertices in the UiSystem's ImDrawData, with four per plain image or letter. Expected numbers
 * rely on the default font size of 28 and on blanks producing no glyph.
 */
#include "engine/ui/Text.h"
#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiResources.h"

#include <gtest/gtest.h>
#include <imgui.h>

using namespace uitest;

namespace {
// Runs the layout directly after setting the text, so the rectangle is resolved without stepping a
// frame. It reaches the engine through Engine::Current(), so a Harness must already exist.
ui::Text* MakeText(engine::Component* parent, const std::string& text, Vec2 size) {
    auto* t = MakeRect("Text", parent, Vec2(0), size)->gameObject().AddComponent<ui::Text>();
    t->text = text;
    engine::Engine::Current().Service<ui::UiSystem>().UpdateLayout();
    return t;
}
} // namespace

TEST(UiText, RichTagsColourSizeAndSprites) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "<color=#FF000080>ab</color><b>c</b><size=56>d</size><sprite=Star><i>e</i>", {800, 100});
    const auto& l = t->layout();
    // The glyphs are a, b, c, d, the star and e: tags produce none, while a sprite counts as one.
    ASSERT_EQ(l.glyphs().size(), 6u);
    EXPECT_TRUE(l.glyphs()[0].hasColor);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(l.glyphs()[0].color.a, 128.0f / 255.0f);
    EXPECT_FALSE(l.glyphs()[2].hasColor);
    const auto height = [](const ui::TextLayout::Glyph& g) { return g.bottomRight.y - g.topLeft.y; };
    EXPECT_GT(height(l.glyphs()[3]), height(l.glyphs()[2]) * 1.5f) << "size=56 doubles the letter";
    ASSERT_NE(l.glyphs()[4].sprite, nullptr);
    EXPECT_EQ(l.glyphs()[4].sprite->name, "Star");
    // The sprite comes after the closing size tag, so it takes the normal text size of 28 and not
    // 56.
    EXPECT_NEAR(height(l.glyphs()[4]), 28.0f, 0.01f);
    EXPECT_NEAR(l.size().y, 56.0f, 0.01f) << "one line as tall as its largest size";
}

TEST(UiText, UnknownTagsAndBrokenTagsStayAsText) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* plain = MakeText(canvas, "abc", {800, 100});
    auto* t = MakeText(canvas, "a<u>b</u><color=nope>c<", {800, 100});
    // The string has no blanks, so when no tag is recognised each of its 23 characters must give
    // one glyph, including the lone final bracket.
    const size_t expected = std::string("a<u>b</u><color=nope>c<").size();
    EXPECT_EQ(t->layout().glyphs().size(), expected);
    // With rich text off even a valid tag is drawn: "<b>x</b>" is 8 characters.
    t->richText = false;
    t->text = "<b>x</b>";
    EXPECT_EQ(t->layout().glyphs().size(), 8u);
    EXPECT_EQ(plain->layout().glyphs().size(), 3u);
}

TEST(UiText, WrapsAtBlanksAndAlignsLines) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "one two three four five six", {150, 400});
    t->fontSize = 28;
    const float lineWidth = t->layout().size().x;
    EXPECT_LE(lineWidth, 150.0f);
    // Taller than two lines of 28, so the text really broke into at least three.
    EXPECT_GT(t->layout().size().y, 28.0f * 2);
    t->wrap = false;
    EXPECT_GT(t->layout().size().x, 150.0f);
    EXPECT_NEAR(t->layout().size().y, 28.0f, 0.01f);
    t->text = "a\nb\n";
    EXPECT_NEAR(t->layout().size().y, 28.0f * 3, 0.01f) << "a final break opens an empty line";

    t->text = "hi";
    t->alignment = ui::TextAnchor::UpperRight;
    const auto& g = t->layout().glyphs();
    // The last letter's visible edge may stop slightly short of the line's end, hence the wide
    // tolerance of 3.
    EXPECT_NEAR(g.back().bottomRight.x, 150.0f, 3.0f);
}

// A sprite added once the atlas is built rebuilds it on next use, freeing every glyph; labels laid
// out before must point into the new atlas, not the old one.
TEST(UiText, ALayoutMadeBeforeTheAtlasRebuildsIsMadeAgain) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "Ab", {400, 60});
    auto& res = engine::Engine::Current().Service<ui::UiResources>();
    // Reading the layout here fills it with glyph pointers from the current atlas; without this
    // there would be nothing stale to detect later.
    ASSERT_EQ(t->layout().glyphs().size(), 2u);
    const Vec2 measured = t->PreferredSize(400.0f);
    res.AddSprite("Late", "Dot", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    res.Build();
    // Fetched after Build so that the comparison uses the new atlas; a font pointer taken earlier
    // could refer to the freed one.
    const ImFont* font = res.Font(t->fontStyle, t->fontSize);
    ASSERT_NE(font, nullptr);
    const auto& glyphs = t->layout().glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].glyph, font->FindGlyph('A')) << "a glyph of the freed atlas";
    EXPECT_EQ(glyphs[1].glyph, font->FindGlyph('b'));
    // The font and size are the same as before, so measuring against the new atlas must give the
    // same result.
    EXPECT_EQ(t->PreferredSize(400.0f), measured);
    h.StepFrames(1);
}

TEST(UiText, BestFitShrinksToTheRectangle) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "A fairly long label that must fit", {200, 40});
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 60;
    h.StepFrames(1);
    const float fitted = t->appliedSize();
    EXPECT_LT(fitted, 40.0f);
    EXPECT_GE(fitted, 8.0f);
    EXPECT_LE(t->layout().size().y, 40.0f);
    // The rectangle now has far more room than the text needs, so maxSize becomes the limit and
    // the size stops at 60.
    t->rectTransform().sizeDelta = Vec2(2000, 400);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(t->appliedSize(), 60.0f);
}

TEST(UiText, LinksAreFoundUnderThePointer) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "See <link=\"https://example.org/help\">help</link> or <link=mailto:a@b.c>mail</link>",
                       {1000, 60});
    h.StepFrames(1);
    const auto& l = t->layout();
    ASSERT_EQ(l.linkIds().size(), 2u);
    ASSERT_EQ(l.linkBoxes().size(), 2u);
    const ui::Rect box = l.linkBoxes()[1].box;
    // Canvas point inside the second link: text top is at the rectangle's top (y 60), y down inside.
    const Vec2 inside(box.center().x, 60 - box.center().y);
    EXPECT_EQ(t->FindLinkAt(inside), 1);
    EXPECT_EQ(t->LinkId(1), "mailto:a@b.c");
    // This point lies on the word "See", before the first link; -1 means no link.
    EXPECT_EQ(t->FindLinkAt(Vec2(2, 30)), -1);
    // An index beyond the two links gives an empty string instead of reading out of range.
    EXPECT_EQ(t->LinkId(7), "");
}

TEST(UiText, LayoutIsCachedUntilSomethingChanges) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* t = MakeText(canvas, "Score 10", {300, 50});
    const ui::TextLayout* first = &t->layout();
    // The address of the glyph storage is compared after three idle frames, so a layout that
    // allocates new storage shows up even when its contents are equal.
    const auto* glyph0 = first->glyphs().data();
    h.StepFrames(3);
    EXPECT_EQ(t->layout().glyphs().data(), glyph0);
    t->SetText("Score 11");
    EXPECT_EQ(t->layout().glyphs().size(), 7u) << "blanks draw nothing";
}

TEST(UiDraw, CanvasBuildsOneDrawListFromTheUiTexture) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(800, 600));
    auto* img = MakeImage("Img", canvas, Vec2(0, 0), Vec2(100, 50));
    img->SetSprite("UI/Circle");
    img->greyscale = true;
    MakeText(canvas, "Hi", {200, 50})->rectTransform().anchoredPosition = Vec2(300, 300);
    h.StepFrames(1);
    // The same pointer is read again after later frames, so the test relies on the system
    // refilling one ImDrawData.
    ImDrawData* d = h.engine().Service<ui::UiSystem>().drawData();
    ASSERT_TRUE(d->Valid);
    ASSERT_EQ(d->CmdListsCount, 1);
    // One quad for the image and one for each letter of "Hi": 12 vertices.
    EXPECT_EQ(d->TotalVtxCount, 4 * 3);
    // The image's bottom-left (canvas 0,0) is the screen's bottom-left pixel row (y down).
    const ImDrawVert& v0 = d->CmdLists[0]->VtxBuffer[0];
    EXPECT_FLOAT_EQ(v0.pos.x, 0.0f);
    EXPECT_FLOAT_EQ(v0.pos.y, 600.0f);
    // Greyscale is chosen through texture coordinates, so the grey image can share a draw list and
    // texture with the rest.
    EXPECT_FLOAT_EQ(v0.uv.x, img->sprite->greyUv0.x);

    img->type = ui::Image::Type::Filled;
    img->fillMethod = ui::Image::FillMethod::Radial360;
    img->fillAmount = 0.3f;
    h.StepFrames(1);
    // A fill of 0.3 sweeps 108 degrees, enough to pass one corner of the box but not a second. The
    // two letters add 8 vertices to the fan's 4.
    EXPECT_EQ(d->TotalVtxCount, 4 * 2 + 1 + 3) << "centre, start, one corner, end";
    img->fillAmount = 0.0f;
    h.StepFrames(1);
    // An empty fill emits no vertices, which leaves only the two letters.
    EXPECT_EQ(d->TotalVtxCount, 4 * 2);
}

TEST(UiDraw, PreserveAspectSlicedBordersAndGroupAlpha) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(800, 600));
    auto* group = canvas->gameObject().AddComponent<ui::CanvasGroup>();
    group->alpha = 0.5f;
    auto* img = MakeImage("Img", canvas, Vec2(0, 0), Vec2(200, 100));
    img->SetSprite("UI/Circle"); // square sprite in a 2:1 box
    img->preserveAspect = true;
    h.StepFrames(1);
    ImDrawData* d = h.engine().Service<ui::UiSystem>().drawData();
    ASSERT_EQ(d->TotalVtxCount, 4);
    // This raw pointer is only good until the next frame rebuilds the buffer; the sliced check
    // below goes through d again.
    const ImDrawVert* v = d->CmdLists[0]->VtxBuffer.Data;
    // The largest square in a 200x100 box has a side of 100, leaving (200 - 100) / 2 = 50 on
    // either side.
    EXPECT_FLOAT_EQ(v[0].pos.x, 50.0f) << "centred square: 100 wide";
    EXPECT_FLOAT_EQ(v[1].pos.x, 150.0f);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ((v[0].col >> IM_COL32_A_SHIFT) & 0xFF, 128u) << "the group halves the alpha";

    img->preserveAspect = false;
    img->SetSprite("UI/Rounded");
    img->type = ui::Image::Type::Sliced;
    h.StepFrames(1);
    // Slicing cuts the image into a 3x3 grid of quads, 36 vertices.
    EXPECT_EQ(d->TotalVtxCount, 9 * 4);
    // The left column keeps the 16-pixel border.
    EXPECT_FLOAT_EQ(d->CmdLists[0]->VtxBuffer[1].pos.x, 16.0f);
    group->alpha = 0.0f;
    h.StepFrames(1);
    EXPECT_EQ(d->TotalVtxCount, 0) << "an invisible group draws nothing";
}
