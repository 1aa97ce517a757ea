/*
 * Exercises the 3D menu widgets: two kinds of slider and two kinds of folding option list. The
 * widgets are built on an inactive object, given their references and ranges, and then activated,
 * so their start-up code finds the fields filled in. After that the tests place a knob, set a
 * value or fire a button event by hand and step frames, because scaling and folding show up over
 * later frames. The current MenuHost is a global registration, so the test that sets a fake host
 * also clears it.
 */
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "foundation/uikit/Button3D.h"
#include "foundation/uikit/Enum3D.h"
#include "foundation/uikit/EnumMessenger.h"
#include "foundation/uikit/MenuHost.h"
#include "foundation/uikit/Slider3D.h"
#include "foundation/uikit/TextureSlider.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace Rackline::CustomMenu;
using engine::GameObject;
using engine::Vec3;

namespace {
// Gives fixed answers except for firstRun, which decides whether a slider takes up its stored knob
// position.
struct FakeHost final : MenuHost {
    bool firstRun = false;
    bool isPaused() const override { return false; }
    void SetCanRotateCue(bool) override {}
    bool IsFirstTimeStarted() const override { return firstRun; }
    void SetGuiCamera(engine::Camera*) override {}
};

// A slider object with a knob child, built inactive and started by the caller.
Slider3D* MakeSlider(GameObject*& root) {
    root = GameObject::Create("Volume");
    root->SetActive(false);
    GameObject* knob = GameObject::Create("Knob", &root->transform());
    auto* s = root->AddComponent<Slider3D>();
    s->slideObject = &knob->transform();
    s->text = root->AddComponent<engine::TextMesh>();
    // Knob travel 0..2 maps linearly onto values 10..20, so one unit of travel is worth 5 and a
    // knob at x 1 reads 15.
    s->minMove = 0;
    s->maxMove = 2;
    s->minValue = 10;
    s->maxValue = 20;
    s->sendOnStart = true;
    return s;
}
} // namespace

TEST(MenuSlider, KnobPositionMapsToTheValueAndIsHeldAtTheEnds) {
    testsupport::Harness h;
    GameObject* root = nullptr;
    Slider3D* s = MakeSlider(root);
    root->SetActive(true);
    s->slideObject->SetLocalPosition({1, 0, 0});
    s->Move();
    EXPECT_FLOAT_EQ(s->Value, 15.0f);
    // Beyond the end at 2, Move has to cap the value and also pull the knob itself back.
    s->slideObject->SetLocalPosition({3, 0, 0});
    s->Move();
    EXPECT_FLOAT_EQ(s->Value, 20.0f);
    EXPECT_FLOAT_EQ(s->slideObject->localPosition().x, 2.0f);
    // With no travel left, a slope would mean dividing by zero; CalculateAB has to give 0 for both
    // factors instead.
    s->minMove = s->maxMove = 1;
    s->CalculateAB();
    EXPECT_FLOAT_EQ(s->a, 0.0f);
    EXPECT_FLOAT_EQ(s->b, 0.0f);
}

TEST(MenuSlider, StoredKnobComesBackExceptInTheFirstRun) {
    testsupport::Harness h;
    FakeHost host;
    GameObject* life = GameObject::Create("Controller");
    MenuHost::SetCurrent(&host, life);
    GameObject* root = nullptr;
    Slider3D* s = MakeSlider(root);
    root->SetActive(true);
    // Puts a knob position of 1.5 in the store by hand. The next slider finds it because, built in
    // the same way under the same object name, it uses the same key.
    h.prefs().SetFloat(s->KestleId + "_X", 1.5f);
    engine::Destroy(root);
    h.StepFrames(1);

    Slider3D* again = MakeSlider(root);
    root->SetActive(true);
    // 10 + 1.5 * 5 = 17.5. Value and label are both filled in by activation; the test makes no
    // Move call here.
    EXPECT_FLOAT_EQ(again->Value, 17.5f);
    EXPECT_EQ(again->text->text, "17.5");

    // From here the knob has to start at 0, although a position was stored under this key before.
    host.firstRun = true;
    engine::Destroy(root);
    h.StepFrames(1);
    Slider3D* first = MakeSlider(root);
    root->SetActive(true);
    EXPECT_FLOAT_EQ(first->slideObject->localPosition().x, 0.0f);
    // The host is a local declared after the harness and so is destroyed before it; the
    // registration must go while the pointer is still valid.
    MenuHost::SetCurrent(nullptr, nullptr);
}

TEST(TextureSlider, ShowsTheValueInTheNextFrameAndResets) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("Bar");
    GameObject* pivot = GameObject::Create("Pivot", &go->transform());
    go->SetActive(false);
    auto* t = go->AddComponent<TextureSlider>();
    t->pivot = &pivot->transform();
    t->startValue = 0.8f;
    go->SetActive(true);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, 0.8f);
    // SetValue leaves the pivot alone at first: the scale still reads 0.8 until a frame has run.
    t->SetValue(0.25f);
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, 0.8f);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, 0.25f);
    t->Resset();
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, 0.8f);
}

namespace {
// The caption doubles as object name, ButtonName and label text, so a test can recognise a choice
// by its text.
Button3D* Option(GameObject* parent, const std::string& caption) {
    GameObject* go = GameObject::Create(caption, &parent->transform());
    auto* b = go->AddComponent<Button3D>();
    b->ButtonName = caption;
    b->text = go->AddComponent<engine::TextMesh>();
    b->text->text = caption;
    return b;
}
} // namespace

TEST(MenuEnum, UnfoldsOneOptionAtATimeAndIgnoresASecondTap) {
    testsupport::Harness h;
    GameObject* root = GameObject::Create("List");
    root->SetActive(false);
    Button3D* fold = Option(root, "Fold");
    std::vector<Button*> options;
    for (int i = 0; i < 4; ++i)
        options.push_back(Option(root, "Opt" + std::to_string(i)));
    auto* list = root->AddComponent<Enum3D>();
    list->enumButtonRef = fold;
    list->buttons = options;
    root->SetActive(true);
    h.StepFrames(2);
    EXPECT_EQ(options[0]->transform().localScale(), Vec3(0.0f));

    list->OnDown(fold);
    EXPECT_TRUE(list->isOpened());
    list->OnDown(fold); // while unfolding: ignored
    EXPECT_TRUE(list->isOpened());
    // Four frames of about 0.01885 s make 0.0754 s, just past one 0.075 s step: the first option
    // is out and the second is still folded.
    h.StepFrames(4, 0.075 / 4 + 1e-4); // one step's wait
    EXPECT_EQ(options[0]->transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(options[1]->transform().localScale(), Vec3(0.0f));
    h.RunUntil([&] { return !list->inProcess; }, 1.0);
    // The fourth option comes to rest at -2.1, which is three spacings of 0.7 below zero.
    EXPECT_NEAR(options[3]->transform().localPosition().y, 4 * -0.7f + 0.7f, 1e-4f);

    // A choice puts the option's caption on the fold button at once, but the folding takes frames,
    // so isOpened is checked after inProcess ends.
    options[2]->ButtonDown.Fire(options[2]); // the player picks option 2
    EXPECT_EQ(list->curentButton, options[2]);
    EXPECT_EQ(fold->text->text, "Opt2");
    h.RunUntil([&] { return !list->inProcess; }, 1.0);
    EXPECT_FALSE(list->isOpened());
    EXPECT_EQ(options[3]->transform().localScale(), Vec3(0.0f));
}

TEST(MenuEnum, QuickMessageIsSentAndTheListHidesAfterAFraction) {
    // Declared before the harness, so it is destroyed after it and outlives the list that holds
    // its address.
    struct Sink final : QuickMessageSink {
        std::vector<std::string> sent;
        void ShowAndSendMessage(const std::string& t) override { sent.push_back(t); }
    } sink;
    testsupport::Harness h;
    GameObject* root = GameObject::Create("Chat");
    root->SetActive(false);
    GameObject* wall = GameObject::Create("Wall");
    Button3D* fold = Option(root, "Fold");
    Button3D* hello = Option(root, "Hello!");
    auto* list = root->AddComponent<EnumMessenger>();
    list->enumButtonRef = fold;
    list->buttons = {hello};
    list->MessengerWall = wall;
    list->profileMessenger = &sink;
    root->SetActive(true);
    EXPECT_FALSE(wall->activeSelf());
    h.StepFrames(2);
    list->OnDown(fold);
    EXPECT_TRUE(wall->activeSelf());
    h.StepFrames(2);
    hello->ButtonDown.Fire(hello);
    EXPECT_EQ(sink.sent, (std::vector<std::string>{"Hello!"}));
    EXPECT_FALSE(wall->activeSelf());
    // Ten frames of 0.02 s are 0.2 s, short of the 0.3 s wait; ten more bring it to 0.4 s. The
    // wall, by contrast, is hidden as soon as the choice is made.
    h.StepFrames(10, 0.02);
    EXPECT_TRUE(list->isOpened()) << "the list folds 0.3 s after the choice";
    h.StepFrames(10, 0.02);
    EXPECT_FALSE(list->isOpened());
}
