/*
 * Steps an animator state machine through the harness with chosen frame lengths and checks
 * callback order, pose range and trigger use. The one test builds two states joined by a trigger,
 * and a recorder behaviour writes into a vector that the test body reads back. Later checks depend
 * on what earlier steps left in that vector and in the animator.
 */
#include "engine/ui/Animator.h"
#include "engine/core/GameObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::Animator;

struct Recorder : engine::ui::StateMachineBehaviour {
    std::string tag;
    std::vector<std::string>* log;
    Recorder(std::string t, std::vector<std::string>* l) : tag(std::move(t)), log(l) {}
    void OnStateEnter(Animator&) override { log->push_back(tag + " enter"); }
    void OnStateUpdate(Animator&) override { log->push_back(tag + " update"); }
    void OnStateExit(Animator&) override { log->push_back(tag + " exit"); }
};

} // namespace

TEST(Animator, TriggersTimedStatesAndTheirBehaviours) {
    testsupport::Harness h;
    auto* anim = engine::GameObject::Create("Anim")->AddComponent<Animator>();
    std::vector<std::string> log;
    std::vector<float> poses;
    anim->AddState("Idle");
    auto& open = anim->AddState("Open", 0.1f, "Idle");
    open.pose = [&](float t) { poses.push_back(t); };
    open.behaviours.push_back(std::make_shared<Recorder>("open", &log));
    anim->AddTransition("Go", "Open");

    // Idle was given no length, so it holds for as many frames as pass without a trigger.
    h.StepFrames(2);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("Go");
    anim->SetBool("Flag", true);
    h.StepFrames(1, 0.05);
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_FALSE(anim->IsTriggerSet("Go")) << "a fired trigger is used up";
    EXPECT_TRUE(anim->GetBool("Flag"));
    EXPECT_FALSE(anim->GetBool("Unset"));
    // Two steps of 0.05 add up to Open's length of 0.1, so the step that fired the trigger already
    // counts towards it.
    h.StepFrames(1, 0.05);
    EXPECT_EQ(anim->currentState(), "Idle") << "its length ran: on to the next state";
    EXPECT_EQ(log, (std::vector<std::string>{"open enter", "open update", "open update", "open exit"}));
    ASSERT_FALSE(poses.empty());
    EXPECT_FLOAT_EQ(poses.front(), 0.0f);
    EXPECT_FLOAT_EQ(poses.back(), 1.0f);

    // A trigger with no transition waits; one for the running state is used up without re-entering.
    anim->SetTrigger("Nowhere");
    h.StepFrames(1);
    EXPECT_TRUE(anim->IsTriggerSet("Nowhere"));
    anim->SetTrigger("Go");
    h.StepFrames(1, 0.01);
    anim->SetTrigger("Go");
    h.StepFrames(1, 0.01);
    // The first enter came from the timed run above, the second from the Go just before. The last
    // Go arrives 0.01 into a state that lasts 0.1, so Open is still running and adds no third.
    EXPECT_EQ(std::count(log.begin(), log.end(), "open enter"), 2);
}
