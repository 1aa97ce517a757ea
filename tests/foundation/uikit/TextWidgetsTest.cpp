/*
 * Tests the text helpers on real labels in a canvas: placeholder replacement, localization,
 * clickable links and a counting delay. They share one idea, that the label's first text is kept
 * as a template and later output is built from that, not from what is currently shown. Links are
 * clicked through a simulated pointer, and time passes only as the harness steps frames. The URL
 * opener is set through a static call, so its test resets it.
 */
#include "../../engine/ui/UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/DelayAction.h"
#include "foundation/uikit/QuickLocalize.h"
#include "foundation/uikit/RxtLinkListenter.h"
#include "foundation/uikit/UIText.h"
#include "foundation/uikit/UrlOpener.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {
ui::Text* Label(engine::Component* parent, const std::string& text, Vec2 pos = Vec2(0), Vec2 size = Vec2(600, 60)) {
    auto* t = MakeRect("Label", parent, pos, size)->gameObject().AddComponent<ui::Text>();
    t->text = text;
    return t;
}
} // namespace

TEST(UIText, FormatIsTheFirstTextAndStays) {
    testsupport::Harness h;
    auto* label = Label(MakeCanvas(), "Level {0}");
    Korvane::UI::UIText ui(label);
    ui.ApplyText("7", "{0}");
    EXPECT_EQ(label->text, "Level 7");
    // "{0}" is no longer in the label after the first call; the second works because the
    // replacement starts from the stored format.
    ui.ApplyText("8", "{0}");
    EXPECT_EQ(label->text, "Level 8");
    EXPECT_EQ(ui.Format(), "Level {0}");
    ui.ApplyText("plain");
    EXPECT_EQ(ui.ToString(), "plain");

    label->text = "{0} vs {1}";
    Korvane::UI::UIText pairs(label);
    pairs.ApplyText({{"{0}", "A"}, {"{1}", "B"}});
    EXPECT_EQ(label->text, "A vs B");
    // A pair with an empty key replaces the whole text, so the "A" put in by the pair before it is
    // lost.
    pairs.ApplyText({{"{0}", "A"}, {"", "whole"}});
    EXPECT_EQ(label->text, "whole");
    pairs.ApplyText(std::vector<std::pair<std::string, std::string>>{});
    EXPECT_EQ(label->text, "whole") << "no pairs leave the label as it is";

    // Without a label, calls do nothing and the text reads as empty.
    Korvane::UI::UIText none;
    none.ApplyText("x", "{0}");
    EXPECT_EQ(none.ToString(), "");
    EXPECT_EQ(none.Dovra(), nullptr);
    engine::Destroy(&label->gameObject());
    h.StepFrames(1);
    EXPECT_EQ(ui.ToString(), "") << "a destroyed label reads as none";
}

TEST(QuickLocalize, ReplacesKnownKeysAndKeepsThemForALanguageChange) {
    testsupport::Harness h;
    auto& loc = ui::Localization::Current();
    // The columns are key, en, fr, pt and es. Only OK has a row, so {NOPE} must stay as written,
    // braces included.
    loc.LoadFromText("key,en,fr,pt,es\nOK,OK,D'accord,,\n");
    auto* label = Label(MakeCanvas(), "Press {OK} or {NOPE}");
    auto* q = label->gameObject().AddComponent<Korvane::UI::Inventory::QuickLocalize>();
    EXPECT_EQ(label->text, "Press OK or {NOPE}");
    h.StepFrames(1); // Start
    loc.SetLanguage("fr");
    // The language change alone is not relied on: re-enabling redoes the text. It starts from the
    // original string, since "{OK}" is gone from the label by then.
    q->SetEnabled(false);
    q->SetEnabled(true);
    EXPECT_EQ(label->text, "Press D'accord or {NOPE}");
    EXPECT_EQ(q->OriginalString(), "Press {OK} or {NOPE}");
}

TEST(RxtLinkListenter, OpensOnlyWebAndMailLinks) {
    testsupport::Harness h;
    std::vector<std::string> opened;
    // The opener holds a reference to the local vector, so it has to be reset before this test
    // returns.
    Korvane::UI::UrlOpener::SetOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    auto* canvas = MakeCanvas();
    auto* label = Label(canvas,
                        "<link=\"HTTPS://Example.org/A\">web</link>    <link=\"ftp://x.org\">ftp</link>    "
                        "<link=\"file:///etc?x=http://a\">file</link>",
                        Vec2(0, 0), Vec2(1200, 60));
    label->gameObject().AddComponent<Korvane::UI::RxtLinkListenter>();
    h.StepFrames(1);
    Pointer p(h);
    engine::LogCapture log;
    // Layout boxes measure y downwards from the label's top and the pointer measures it upwards,
    // hence 60, the label's height, minus y.
    for (const auto& box : label->layout().linkBoxes())
        p.Click(Vec2(box.box.center().x, 60 - box.box.center().y));
    // Still on the label but to the right of the links, which is logged as index -1.
    p.Click(Vec2(1100, 30));
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://Example.org/A"}));
    EXPECT_TRUE(log.Contains("index 0"));
    EXPECT_TRUE(log.Contains("index -1"));
    // The bare word without its colon is not a link, letter case does not matter, and a line break
    // inside the address rules it out.
    EXPECT_FALSE(Korvane::UI::UrlOpener::IsAllowed("mailto"));
    EXPECT_TRUE(Korvane::UI::UrlOpener::IsAllowed("MailTo:a@b.c"));
    EXPECT_FALSE(Korvane::UI::UrlOpener::IsAllowed("https://a\n--flag"));
    Korvane::UI::UrlOpener::SetOpener(nullptr);
}

TEST(DelayAction, CountsWholeSecondsThenRaisesItsEvent) {
    testsupport::Harness h;
    auto* label = Label(MakeCanvas(), "Wait {DELAY}");
    auto* d = label->gameObject().AddComponent<Korvane::Core::DelayAction>();
    d->delay = 2.5f;
    d->delayText = label;
    int ended = 0;
    d->onDelayReachEnd.AddListener([&] { ++ended; });
    std::vector<std::string> shown;
    // The cap of 200 frames is 10 s, so a delay that never ends fails the test instead of hanging
    // it.
    for (int i = 0; i < 200 && !ended; ++i) {
        h.StepFrames(1, 0.05);
        if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Wait 0", "Wait 1", "Wait 2"}));
    EXPECT_EQ(ended, 1);

    // 75 s counts to 59, then from 0 again; StartCount(-1) waits `delay`.
    d->delay = 75.0f;
    std::vector<std::string> shown2;
    bool done = false;
    d->StartCount([&] { done = true; }, -1.0f);
    for (int i = 0; i < 800 && !done; ++i) {
        h.StepFrames(1, 0.1);
        if (shown2.empty() || shown2.back() != label->text) shown2.push_back(label->text);
    }
    ASSERT_TRUE(done);
    // 60 texts from 0 to 59 and 15 more from 0 to 14 make 75. Only changes of the label are
    // recorded, so a second that spans many frames counts once.
    ASSERT_EQ(shown2.size(), 75u);
    EXPECT_EQ(shown2[59], "Wait 59");
    EXPECT_EQ(shown2[60], "Wait 0");
    EXPECT_EQ(shown2.back(), "Wait 14");
}
