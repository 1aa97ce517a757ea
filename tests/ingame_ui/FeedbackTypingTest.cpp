// The rating popup played through the real input path: taps and typing go through the engine's
// input, the UI's pointer events and the suggestion field, as a player's would.
#include "PopupTestKit.h"
#include "support/ScreenPixels.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/AbsTweener.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"

#include <gtest/gtest.h>

using namespace popuptest;

namespace {

// Opens the offline rating once and gives tests the means to play it by hand: taps, typed text and
// backspaces are queued in the scripted input and take effect as frames are stepped.
class FeedbackTyping : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        engine::Settings::Get().Set(FeedbackPopup::ENDPOINT_SETTING, "https://forms.example/rate");
        FeedbackPopup::Post = [this](const std::string& url, const FeedbackPopup::Form& form,
                                     std::function<void(bool)> done) {
            // Success is reported from inside the send, so no test has to answer a callback. Only
            // the form is kept, as these tests are about what the player entered.
            posts.push_back(form);
            (void)url;
            done(true);
        };
        FeedbackPopup::StoreReview = [] {};
        man = PopupMan::Create();
        popup = FeedbackPopup::Attach(*man);
        ASSERT_NE(popup, nullptr);
        Step(1);
        man->ShowOfflineFeedback({});
        // Gives the popup time to settle before taps are aimed at the positions of its parts.
        Step(30);
        field = popup->gameObject()
                    .transform()
                    .Find("Frame/Panel/Suggestion")
                    ->gameObject()
                    .GetComponent<engine::ui::InputField>();
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override {
        // The hook captures this fixture, so it must not outlive it.
        FeedbackPopup::Post = nullptr;
        FeedbackPopup::StoreReview = nullptr;
        engine::Settings::Get().Set(FeedbackPopup::ENDPOINT_SETTING, "");
        PopupTest::TearDown();
    }
    engine::ScriptedInput& script() { return engine::Input::Get().script(); }
    void Tap(const engine::Component& c) {
        const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
        // Pointer input is in screen pixels and the rectangle in canvas units, so the centre is
        // multiplied by the scale: (400, 300) at scale 1.5 is pressed at (600, 450). Press and
        // release are put on separate frames for the UI to see both, and the three steps play them
        // out.
        script().Press(rt.CanvasCenter() * rt.canvas()->scaleFactor()).NextFrame().Release().NextFrame();
        Step(3);
    }
    void TapPath(const char* path) { Tap(popup->gameObject().transform().Find(path)->gameObject().transform()); }
    void Type(const std::string& s) {
        script().Type(s).NextFrame();
        Step(1);
    }
    void Backspaces(int n) {
        for (int i = 0; i < n; ++i)
            script().KeyDown(engine::KeyCode::Backspace).NextFrame().KeyUp(engine::KeyCode::Backspace).NextFrame();
        Step(2 * n);
    }

    PopupMan* man = nullptr;
    FeedbackPopup* popup = nullptr;
    engine::ui::InputField* field = nullptr;
    std::vector<FeedbackPopup::Form> posts;
};

} // namespace

TEST_F(FeedbackTyping, APlayerRatesTypesAndSendsTheSuggestion) {
    // The objects are named from 1, so Star3 gives a rating of 3.
    TapPath("Frame/Panel/Stars/Star3");
    EXPECT_EQ(popup->rate(), 3);
    TapPath("Frame/Panel/Suggestion");
    ASSERT_TRUE(field->isFocused());
    Type("More tables, ");
    // Typed in a second go, so it has to be added to the first text and not replace it. The
    // accented letter checks that characters outside ASCII pass through whole.
    Type("s'il vous plaît");
    EXPECT_FALSE(popup->m_suggestionLabel->enabled()) << "the placeholder gives way to the typed text";
    TapPath("Frame/Panel/Buttons/Send");
    EXPECT_FALSE(field->isFocused()) << "the tap on Send ended the edit";
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_EQ(posts[0].size(), 2u);
    EXPECT_EQ(posts[0][0].second, "3");
    // The report begins with details of its own, so only the blank line and the suggestion after
    // it are looked for.
    EXPECT_NE(posts[0][1].second.find("\n\nMore tables, s'il vous plaît"), std::string::npos) << posts[0][1].second;
}

TEST_F(FeedbackTyping, TextTypedAndErasedCountsAsNothingAndEveryShowStartsEmpty) {
    TapPath("Frame/Panel/Stars/Star5");
    TapPath("Frame/Panel/Suggestion");
    Type("né");
    // The accented letter takes two bytes in UTF-8, so the text is two characters but three bytes
    // long. Two backspaces empty it only if whole characters are removed.
    Backspaces(2);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(popup->m_suggestionLabel->enabled());
    TapPath("Frame/Panel/Buttons/Send");
    EXPECT_TRUE(posts.empty()) << "nothing typed: nothing is sent";
    // The first highlight belongs to the missing text. The rating was given, so the text is all
    // that holds the send back.
    EXPECT_TRUE(popup->m_tweens[0]->enabled()) << "the field is pointed at";

    TapPath("Frame/Panel/Suggestion");
    Type("Keep it");
    // Shows the popup again while it holds text and is still being edited. The new show must drop
    // both the text and the edit's hold on the placeholder.
    man->ShowOfflineFeedback({});
    Step(5);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(popup->m_suggestionLabel->text, engine::ui::Localization::Current().Get("GENERIC_INSERTSUGGESTION"));
}

namespace {
class FeedbackTypingScreenshot : public FeedbackTyping {
protected:
    void SetUp() override {
        FeedbackTyping::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would still run on a half-built fixture.
        if (HasFatalFailure()) return;
        render = &h.engine().Service<engine::RenderSystem>();
        if (!render->OpenWindow("feedback-typed", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
    }
    engine::RenderSystem* render = nullptr;
};
} // namespace

TEST_F(FeedbackTypingScreenshot, TheTypedSuggestionShowsInTheFieldWithItsCaret) {
    TapPath("Frame/Panel/Stars/Star4");
    TapPath("Frame/Panel/Suggestion");
    Type("Smoother cue, please");
    Step(2);
    testsupport::ScreenPixels px;
    ASSERT_TRUE(render->ReadPixels(px.rgba));
    engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/feedback_popup_typed.png", px.width, px.height,
                                   px.rgba);
    // The whole rectangle without an inset, since the left edge is needed below to place the
    // caret.
    const auto box = [](const engine::Component& c) {
        const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
        const auto& r = rt.rect();
        return std::pair{rt.LocalToCanvas(engine::Vec2(r.x, r.y)),
                         rt.LocalToCanvas(engine::Vec2(r.x + r.width, r.y + r.height))};
    };
    const engine::ui::Text* typed = field->textComponent.Get();
    ASSERT_NE(typed, nullptr);
    const auto [lo, hi] = box(*typed);
    const auto white = [](const engine::Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; };
    // Thin letters in a wide field cover very little of it, so half a percent is already enough.
    EXPECT_GT(px.Share(lo, hi, white), 0.005f) << "the typed text is written in the field";
    // Right of the text's end only the caret is drawn.
    const float caretX = lo.x + field->caret()->rectTransform().anchoredPosition.x;
    // The caret's position counts from the left edge of the text, so lo.x is added to reach canvas
    // space. The strip sampled around it is 4 units wide and 10 high at half height, narrow enough
    // for a thin caret to fill 40 percent.
    const float midY = (lo.y + hi.y) * 0.5f;
    EXPECT_GT(px.Share(engine::Vec2(caretX - 1, midY - 5), engine::Vec2(caretX + 3, midY + 5), white), 0.4f)
        << "the caret stands after the text";
    // Starts 8 units right of the caret to keep the caret itself out, and runs to the far edge of
    // the text box.
    EXPECT_LT(px.Share(engine::Vec2(caretX + 8, lo.y), hi, white), 0.005f) << "and nothing is written past it";
}
