/*
 * Checks small event-raising components and helpers, mostly by attaching listeners that write to a
 * log and comparing that log, or the objects' active state, with what is expected. Components that
 * act on enable are added to an inactive object, wired up and then activated, so the first enable
 * already sees their listeners and settings. Several logs also pin down the order of events. The
 * rule source and the engine settings are reached through static calls and not through the scene,
 * so the tests that change them clear them again.
 */
#include "../../engine/ui/UiTestKit.h"
#include "engine/core/Settings.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/uikit/DovraEvents.h"
#include "foundation/uikit/EnableByRule.h"
#include "foundation/uikit/InternetChecker.h"
#include "foundation/uikit/MultipleToggle.h"
#include "foundation/uikit/RandomAudioClip.h"
#include "foundation/uikit/TimedEvent.h"
#include "foundation/uikit/ToggleGroupEvents.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <set>

using namespace uitest;
using Korvane::Core::BackManager;

TEST(DovraEvents, RegistersForBackWhileEnabled) {
    // Before the harness: tearing the scene down disables the popup, whose listener still writes here.
    std::string seen;
    testsupport::Harness h;
    auto* manager = GameObject::Create("Back")->AddComponent<BackManager>();
    GameObject* go = GameObject::Create("Popup");
    // Kept inactive so that backOrder and the listeners are in place before the enable that
    // registers the popup with the manager.
    go->SetActive(false);
    auto* d = go->AddComponent<Korvane::Core::DovraEvents>();
    d->backOrder = 5;
    d->onEnable.AddListener([&] { seen += "enable,"; });
    d->onDisable.AddListener([&] { seen += "disable,"; });
    d->onStart.AddListener([&] { seen += "start,"; });
    d->onBack.AddListener([&] { seen += "back,"; });
    go->SetActive(true);
    ASSERT_EQ(manager->ExecutionList().size(), 1u);
    EXPECT_EQ(manager->ExecutionList()[0]->Order, 5);
    h.StepFrames(1);
    // Back reaches onBack through the popup's entry in the list. Deactive then raises onDisable
    // and removes that entry.
    manager->Back();
    d->Deactive();
    EXPECT_TRUE(manager->ExecutionList().empty());
    EXPECT_EQ(seen, "enable,start,back,disable,");
    // Active switches the object on again and registers it anew; the list must end with one entry,
    // not two.
    d->Active();
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(manager->ExecutionList().size(), 1u);

    GameObject* plain = GameObject::Create("Plain");
    plain->SetActive(false);
    plain->AddComponent<Korvane::Core::DovraEvents>(); // backOrder -1
    plain->SetActive(true);
    // The count is still the popup's own entry: a component left at the default order of -1 does
    // not join the list.
    EXPECT_EQ(manager->ExecutionList().size(), 1u);
}

TEST(DovraEvents, KeepsOthersAtItsPosition) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("Anchor");
    auto* d = go->AddComponent<Korvane::Core::DovraEvents>();
    GameObject* follower = GameObject::Create("Follower");
    // The follower is not a child of the anchor; it gets there because a frame update copies the
    // anchor's world position to it.
    d->syncPosition.push_back(&follower->transform());
    go->transform().SetPosition({1, 2, 3});
    h.StepFrames(1);
    EXPECT_EQ(follower->transform().position(), engine::Vec3(1, 2, 3));
    engine::Destroy(follower);
    h.StepFrames(1); // a destroyed follower is skipped
}

TEST(EnableByRule, ShowsTheCurrentRulesObjectsAndHidesTheOthers) {
    testsupport::Harness h;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* holder = GameObject::Create("Rules");
    holder->SetActive(false);
    auto* e = holder->AddComponent<Korvane::Core::EnableByRule>();
    // SIMPLE is left out of activateWhen below, to cover a rule that no entry names.
    constexpr int STANDARD = 0, SOLO = 1, SIMPLE = 2;
    e->activateWhen = {{STANDARD, {true, {a}}}, {SOLO, {true, {b}}}};
    using Rule = Korvane::Core::EnableByRule::Rule;

    // An empty optional means that no rule is known yet, which is a different case from a rule
    // without an entry.
    Korvane::Core::EnableByRule::SetRuleSource([] { return std::optional<Rule>(); });
    holder->SetActive(true);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf()) << "no match held: nothing changes";

    e->RefreshRule({STANDARD, "Standard"});
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // A known rule that matches no entry hides the objects of both entries, whereas having no rule
    // at all left them as they were.
    e->RefreshRule({SIMPLE, "Simple"});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    Korvane::Core::EnableByRule::SetRuleSource([] { return std::optional<Rule>(Rule{1, "Solo"}); });
    // Going off and on makes the component ask the new source; RefreshRule is not called this
    // time.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // The source was set through a static call and would otherwise stay in place for later tests.
    Korvane::Core::EnableByRule::SetRuleSource(nullptr);
}

TEST(ToggleEvents, GroupReportsTheFirstOnToggleAndAllOff) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Group", &canvas->transform());
    go->SetActive(false);
    auto* group = go->AddComponent<ui::ToggleGroup>();
    group->allowSwitchOff = true;
    auto* events = go->AddComponent<ToggleGroupEvents>();
    ui::Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = MakeImage("T" + std::to_string(i), canvas, Vec2(0), Vec2(10))->gameObject().AddComponent<ui::Toggle>();
        t[i]->SetGroup(group);
    }
    std::vector<std::string> log;
    events->isAnyOn.AddListener([&](bool on) { log.push_back(on ? "any" : "none"); });
    events->onToggleChange.AddListener([&](ui::Toggle* x) { log.push_back(x ? x->name() : "null"); });
    // Switched on while the group is still inactive, so the report below comes from the state at
    // start and not from a change seen while running.
    t[0]->SetIsOn(true);
    go->SetActive(true);
    h.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"any", "T0"})) << "a group that starts on reports it";
    log.clear();
    // The choice moves from T0 to T1 while something stays on, so isAnyOn is silent, and T0 going
    // off gets no entry of its own.
    t[1]->SetIsOn(true);
    h.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"T1"}));
    log.clear();
    // With nothing left on, isAnyOn reports first, and the change event then passes a null toggle,
    // which the listener must accept.
    group->SetAllTogglesOff();
    h.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"none", "null"}));
}

TEST(ToggleEvents, MultipleToggleSaysWhetherAnyIsOn) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Multi");
    go->SetActive(false);
    auto* m = go->AddComponent<Korvane::UI::MultipleToggle>();
    ui::Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = MakeImage("T" + std::to_string(i), canvas, Vec2(0), Vec2(10))->gameObject().AddComponent<ui::Toggle>();
        m->toggles.push_back(t[i]);
    }
    std::vector<bool> reports;
    m->onAnyActive.AddListener([&](bool any) { reports.push_back(any); });
    go->SetActive(true);
    // There is a report for each toggle change, not just when the answer changes. T0 on, T1 on and
    // T0 off give three times true, because T1 is still on after the third.
    t[0]->SetIsOn(true);
    t[1]->SetIsOn(true);
    t[0]->SetIsOn(false);
    EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
    t[1]->SetIsOn(false);
    EXPECT_FALSE(reports.back());
    // The fourth report was the false from above; switching T2 on after the disable must not add a
    // fifth.
    go->SetActive(false);
    t[2]->SetIsOn(true);
    EXPECT_EQ(reports.size(), 4u) << "a disabled component no longer listens";
}

TEST(InternetChecker, ReachabilityFromTheSettings) {
    testsupport::Harness h;
    auto& s = engine::Settings::Get();
    using IC = Korvane::Core::InternetChecker;
    // The argument says whether a carrier connection counts: "carrier" passes with true and fails
    // with false, while "none" fails either way.
    s.Set("network", "none");
    EXPECT_FALSE(IC::IsInternetAvailable(true));
    EXPECT_FALSE(IC::IsInternetAvailable(false));
    s.Set("network", "carrier");
    EXPECT_TRUE(IC::IsInternetAvailable(true));
    EXPECT_FALSE(IC::IsInternetAvailable(false));
    s.Set("network", "lan");
    EXPECT_TRUE(IC::IsInternetAvailable(false));
    s.Clear();
    EXPECT_FALSE(IC::IsInternetAvailable(true)) << "offline by default";
}

TEST(TimedEventAndClips, EventsWhenPresentAndARandomPick) {
    Korvane::Core::TimedEvent plain;
    plain.Start();
    plain.End(); // nothing to raise
    int starts = 0;
    Korvane::Core::TimedEvent timed(0.5f, 2.0f, 1.0f);
    timed.AddOnStart([&] { ++starts; });
    timed.Start();
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(timed.Speed(), 2.0f);

    testsupport::Harness h;
    // An empty set has to return null instead of drawing an index from no clips.
    Korvane::UI::Inventory::RandomAudioClip set;
    EXPECT_EQ(set.GetRandom(), nullptr);
    for (int i = 0; i < 3; ++i)
        set.clips.push_back(engine::AudioClip::FromSamples("c" + std::to_string(i), std::vector<int16_t>(10), 22050));
    std::set<engine::AudioClip*> seen;
    // With even odds, the chance that 200 draws miss one of three clips is about 3 * (2/3)^200, so
    // a failure here points to the pick and not to bad luck.
    for (int i = 0; i < 200; ++i)
        seen.insert(set.GetRandom().get());
    EXPECT_EQ(seen.size(), 3u);
}
