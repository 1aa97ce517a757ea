/*
 * Drives an Animator frame by frame and checks how an AnimationStateBehavior placed on a state
 * passes enter, update and exit calls to the controllers on the same object. Listener is such a
 * controller: it writes a line to a shared log for each call, so the tests can compare order as
 * well as content. The controllers must be on the object before the state is first entered,
 * because the list is looked up once and then kept. A last test covers the animator's integer
 * parameters alone.
 */
#include "foundation/framework/AnimationStateBehavior.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "foundation/framework/IAnimationController.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::ui::Animator;

namespace {

// Both log and tag have to be set before the first callback, since Note uses the log pointer
// without a check.
struct Listener : engine::Behaviour, Plimber::IAnimationController {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Note(const char* what, const Animator::StateInfo& info, int layer) {
        log->push_back(tag + " " + what + " " + std::string(info.name) + " " + std::to_string(layer));
    }
    void OnStateEnter(const Animator::StateInfo& info, int layer) override { Note("enter", info, layer); }
    void OnStateExit(const Animator::StateInfo& info, int layer) override { Note("exit", info, layer); }
    void OnStateUpdate(const Animator::StateInfo& info, int layer) override { Note("update", info, layer); }
};

} // namespace

TEST(AnimationStateBehavior, HandsEachStateCallbackToTheObjectsControllersInOrder) {
    testsupport::Harness h;
    std::vector<std::string> log;
    engine::GameObject* go = engine::GameObject::Create("Popup");
    // The object stays inactive until its listeners have their log and the states exist, so no
    // callback can come too early.
    go->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    for (const char* tag : {"a", "b"}) {
        auto* l = go->AddComponent<Listener>();
        l->log = &log;
        l->tag = tag;
    }
    auto forward = std::make_shared<Plimber::AnimationStateBehavior>();
    // Open lasts 0.05 s and then leads to Idle. One frame of 0.02 s is still inside it; four
    // frames make 0.08 s and are past it.
    animator->AddState("Open", 0.05f, "Idle").behaviours.push_back(forward);
    animator->AddState("Idle");
    go->SetActive(true);
    h.StepFrames(1, 0.02);
    EXPECT_TRUE(forward->cached());
    EXPECT_EQ(forward->controllersCount(), 2);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "a enter Open 0");
    EXPECT_EQ(log[1], "b enter Open 0");
    EXPECT_EQ(log[2], "a update Open 0");
    h.StepFrames(3, 0.02);
    // Idle has no behaviour attached, so nothing is logged after the two exits and they stay the
    // last lines.
    EXPECT_EQ(log[log.size() - 2], "a exit Open 0") << "an exit still sees the state it leaves";
    EXPECT_EQ(log.back(), "b exit Open 0");

    // The list is found once: a controller added later is not told, and a destroyed one is skipped.
    auto* late = go->AddComponent<Listener>();
    late->log = &log;
    late->tag = "late";
    // GetComponent gives the first listener, which is "a", so "b" is the one left to hear the next
    // entry.
    engine::Destroy(go->GetComponent<Listener>());
    h.StepFrames(1, 0.02);
    animator->AddTransition("again", "Open");
    animator->SetTrigger("again");
    log.clear();
    h.StepFrames(1, 0.02);
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("b ", 0), 0u) << line;
}

TEST(AnimationStateBehavior, WithNoControllersItForwardsNothing) {
    testsupport::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Plain");
    auto* animator = go->AddComponent<Animator>();
    auto forward = std::make_shared<Plimber::AnimationStateBehavior>();
    animator->AddState("Only").behaviours.push_back(forward);
    h.StepFrames(2, 0.02);
    // An empty result counts as cached too; the count of 0 is a finished lookup, not a pending
    // one.
    EXPECT_TRUE(forward->cached());
    EXPECT_EQ(forward->controllersCount(), 0);
}

TEST(Animator, IntsReadZeroUntilSetAndKeepTheirLastValue) {
    testsupport::Harness h;
    auto* animator = engine::GameObject::Create("A")->AddComponent<Animator>();
    EXPECT_EQ(animator->GetInteger("stars"), 0);
    animator->SetInteger("stars", 2);
    animator->SetInteger("stars", 3);
    animator->SetInteger("level", -1);
    EXPECT_EQ(animator->GetInteger("stars"), 3);
    EXPECT_EQ(animator->GetInteger("level"), -1);
    EXPECT_FALSE(animator->GetBool("stars")) << "ints and bools are kept apart";
}
