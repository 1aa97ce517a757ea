/*
 * Plays taps, typed text, keys and input method composition through the scripted input and checks
 * an input field's value, displayed text, caret, focus and callbacks. The fixture builds a field
 * with a text and a placeholder label, and collects reported changes and finished edits in two
 * vectors. Its helpers queue input and then step the harness, so the field has reacted by the time
 * they return. Typing only has an effect while the field is focused, so tests call Focus first.
 */
#include "engine/ui/InputField.h"
#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// A field at (100,100)-(500,160) of a pixel canvas, driven through the engine's real input.
class Field : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        auto* back = MakeImage("Field", canvas, Vec2(100, 100), Vec2(400, 60));
        field = back->gameObject().AddComponent<ui::InputField>();
        field->targetGraphic = back;
        auto* textRect = MakeRect("Text", back, Vec2(10, 0), Vec2(380, 60));
        text = textRect->gameObject().AddComponent<ui::Text>();
        text->alignment = ui::TextAnchor::MiddleLeft;
        text->fontSize = 24;
        auto* placeRect = MakeRect("Placeholder", back, Vec2(10, 0), Vec2(380, 60));
        placeholder = placeRect->gameObject().AddComponent<ui::Text>();
        placeholder->text = "Type here";
        // Both labels lie over the field's image, so they are taken out of raycasts to let a tap
        // hit the field itself.
        placeholder->raycastTarget = false;
        text->raycastTarget = false;
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
        h.StepFrames(1);
    }
    engine::ScriptedInput& script() { return engine::Input::Get().script(); }
    void Tap(Vec2 p) {
        // Press and release are queued on separate input frames, so two harness frames are stepped
        // to play both. Key does the same for down and up.
        script().Press(p).NextFrame().Release().NextFrame();
        h.StepFrames(2);
    }
    void Type(const std::string& s) {
        script().Type(s).NextFrame();
        h.StepFrames(1);
    }
    void Key(engine::KeyCode k) {
        script().KeyDown(k).NextFrame().KeyUp(k).NextFrame();
        h.StepFrames(2);
    }
    // The middle of the field. This is an ordinary tap, so a field that refuses focus stays
    // unfocused.
    void Focus() { Tap(Vec2(300, 130)); }

    // Before the harness: a field still editing when the harness tears down ends its edit into them.
    std::vector<std::string> changes, ends;
    testsupport::Harness h;
    ui::Canvas* canvas = nullptr;
    ui::InputField* field = nullptr;
    ui::Text* text = nullptr;
    ui::Text* placeholder = nullptr;
};

} // namespace

TEST_F(Field, ATapFocusesItAndTypedTextArrivesThroughTheInput) {
    EXPECT_FALSE(field->isFocused());
    Type("ignored"); // nothing is typed into a field that is not editing
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(engine::Input::Get().textInputActive());
    Type("Nice ");
    Type("table, ça va");
    EXPECT_EQ(field->text(), "Nice table, ça va");
    EXPECT_EQ(text->text, "Nice table, ça va");
    // One report per typed chunk, carrying the whole value so far and not just the new part.
    EXPECT_EQ(changes, (std::vector<std::string>{"Nice ", "Nice table, ça va"}));
    EXPECT_FALSE(placeholder->enabled()) << "the placeholder shows only while the field is empty";
    EXPECT_TRUE(ends.empty());
}

TEST_F(Field, TheCaretStandsAfterTheLastCharacterAndBlinks) {
    Focus();
    ASSERT_NE(field->caret(), nullptr);
    // Positions are compared with the empty field's caret, so the test doesn't depend on where the
    // text starts.
    const float emptyX = field->caret()->rectTransform().anchoredPosition.x;
    Type("abc");
    const float afterText = field->caret()->rectTransform().anchoredPosition.x;
    EXPECT_GT(afterText, emptyX + 20.0f);
    Type("  ");
    EXPECT_GT(field->caret()->rectTransform().anchoredPosition.x, afterText + 5.0f) << "trailing blanks move it too";
    EXPECT_TRUE(field->caret()->gameObject().activeSelf());
    // Three frames of 0.2 make 0.6 seconds, which ends in a hidden phase of the blink. A different
    // total could land in a visible one.
    h.StepFrames(3, 0.2); // past one blink period
    EXPECT_FALSE(field->caret()->gameObject().activeSelf());
    Type("d"); // a change shows it at once
    EXPECT_TRUE(field->caret()->gameObject().activeSelf());
}

TEST_F(Field, BackspaceRemovesOneWholeCharacter) {
    struct Case {
        std::string typed;
        int backspaces;
        std::string left;
    };
    const Case cases[] = {
        {"abc", 1, "ab"}, {"añ", 1, "a"}, // two bytes
        {"5€", 1, "5"},                   // three bytes
        {"ok😀", 1, "ok"},                 // four bytes
        {"é€😀", 2, "é"},  {"x", 3, ""},   // past the start: nothing more to remove
    };
    Focus();
    for (const Case& c : cases) {
        // Empties the value between cases. The field keeps its focus, so one Focus before the loop
        // is enough.
        field->SetText("");
        Type(c.typed);
        for (int i = 0; i < c.backspaces; ++i)
            Key(engine::KeyCode::Backspace);
        EXPECT_EQ(field->text(), c.left) << c.typed;
    }
    EXPECT_TRUE(placeholder->enabled()) << "empty again: the placeholder is back";
}

TEST_F(Field, TheLimitCountsCharactersAndDropsLineBreaks) {
    struct Case {
        int limit;
        std::string typed;
        std::string kept;
    };
    // A limit of 0 means no limit. In the last case the line break and the tab are dropped, which
    // leaves 7 characters, below the limit of 10, so nothing is cut.
    const Case cases[] = {
        {5, "abcdefgh", "abcde"},
        {3, "ééééé", "ééé"}, // characters, not bytes
        {2, "a😀b", "a😀"},
        {0, "no limit at all", "no limit at all"},
        {10, "one\nline\t", "oneline"},
    };
    Focus();
    for (const Case& c : cases) {
        field->characterLimit = c.limit;
        field->SetText("");
        Type(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    field->characterLimit = 3;
    field->SetText("abc");
    // Forgets what the earlier cases reported, so only the rejected "d" could add an entry.
    changes.clear();
    Type("d");
    EXPECT_TRUE(changes.empty()) << "a full field reports no change";
}

TEST_F(Field, EnterOrATapElsewhereEndsTheEdit) {
    Focus();
    Type("first");
    Tap(Vec2(300, 130)); // on the field itself: still editing
    EXPECT_TRUE(field->isFocused());
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine::Input::Get().textInputActive());
    // Tapping the field while editing has not ended the edit, so there is a single entry, sent by
    // Return.
    EXPECT_EQ(ends, (std::vector<std::string>{"first"}));
    Type(" more");
    EXPECT_EQ(field->text(), "first");
    EXPECT_FALSE(field->caret()->gameObject().activeSelf());

    Focus();
    Type("!");
    Tap(Vec2(900, 700)); // empty canvas
    EXPECT_FALSE(field->isFocused());
    // The second edit went on from the kept text, and the callback gets the full value, not just
    // the "!" added in that edit.
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "first!"}));
}

TEST_F(Field, ComposedTextShowsButIsNotTheValueUntilCommitted) {
    Focus();
    Type("ab");
    // Composed text is appended on display only: the label shows "abc" while the value stays "ab".
    script().Compose("c").NextFrame();
    h.StepFrames(1);
    EXPECT_EQ(text->text, "abc");
    EXPECT_EQ(field->text(), "ab");
    Key(engine::KeyCode::Backspace); // the input method owns Backspace while composing
    EXPECT_EQ(field->text(), "ab");
    Type("ç");
    // The committed text takes the place of the composed "c"; appending it instead would give
    // "abcç".
    EXPECT_EQ(field->text(), "abç");
    EXPECT_EQ(text->text, "abç");
}

TEST_F(Field, ANonInteractableFieldTakesNoFocus) {
    field->interactable = false;
    Focus();
    EXPECT_FALSE(field->isFocused());
}
