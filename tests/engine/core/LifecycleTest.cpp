/*
 * Pins down the order in which the engine calls component hooks, when destruction really happens,
 * and how frame time turns into physics steps. A recording component appends its id and the hook's
 * name to a list owned by the fixture and reached through a file-level pointer. The tests step the
 * harness by a chosen number of frames and compare the list, clearing it in between so that a
 * comparison covers one stretch of the run. The timing tests at the end use no fixture and read
 * the engine's time fields instead.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/FakeSystem.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the fixture's list only while a LifecycleTest runs. Hooks that fire at any other time
// find null and record nothing.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Behaviour {
public:
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(id + ":" + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // Runs before the members are destroyed, so hooks called while the harness shuts down no
    // longer write to the list.
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    testsupport::Harness h;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenPhysicsThenFrameThenLateFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    trace.clear();
    h.StepFrames(1, 0.02); // exactly one physics step
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadEmptyAfter) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    h.StepFrames(1);
    trace.clear();
    Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    h.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(trace.back(), "r:OnDestroy");
    EXPECT_EQ(trace[trace.size() - 2], "r:OnDisable");
    EXPECT_EQ(h.engine().Find("a"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    auto* rc = child->AddComponent<Recorder>();
    // AddComponent has already run Awake and OnEnable under the default id, so the new name only
    // shows from here on; the clear drops the two early entries.
    rc->id = "c";
    trace.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its parent is off, so switching the parent back on is
    // enough to enable the child again.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"c:OnDisable"}));
    trace.clear();
    h.StepFrames(2);
    EXPECT_TRUE(trace.empty()) << "an inactive object gets no frame callbacks";
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedToInactiveObjectAwakesOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, PhasesRunInCreationOrder) {
    for (const char* id : {"1", "2", "3"})
        GameObject::Create(id)->AddComponent<Recorder>()->id = id;
    // This frame uses up the Start calls, so the next one shows just the phases that repeat. Each
    // phase goes through all three objects before the next phase begins.
    h.StepFrames(1, 0.02);
    trace.clear();
    h.StepFrames(1, 0.02);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"1:FixedUpdate", "2:FixedUpdate", "3:FixedUpdate", "1:Update", "2:Update",
                                        "3:Update", "1:LateUpdate", "2:LateUpdate", "3:LateUpdate"}));
}

TEST_F(LifecycleTest, AFrameRunsTheSystemsBetweenThePhasesAndDestroysLast) {
    testsupport::FakeSystem sys(&trace);
    // The system is a local that dies before the fixture's harness does, so the test has to take
    // it out of the engine again at its end.
    h.engine().AddSystem(&sys);
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    trace.clear();
    h.StepFrames(1, 0.02);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"sys:BeginFrame", "r:Start", "r:FixedUpdate", "sys:FixedStep", "sys:Contacts",
                                        "r:Update", "r:LateUpdate", "sys:Render", "sys:EndFrame"}));
    trace.clear();
    // SetActive sends OnDisable at once, ahead of the frame. The destroy then adds only OnDestroy,
    // after the system's EndFrame, because the component is already disabled.
    go->SetActive(false);
    Destroy(go);
    h.StepFrames(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:OnDisable", "sys:BeginFrame", "sys:FixedStep", "sys:Contacts",
                                               "sys:Render", "sys:EndFrame", "r:OnDestroy"}));
    h.engine().RemoveSystem(&sys);
}

TEST_F(LifecycleTest, ABehaviourAddedDuringUpdateStartsOnTheNextFrameBeforeItsFirstUpdate) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            // Awake and OnEnable run inside this call, in the middle of the Update phase. Start,
            // Update and LateUpdate all wait for the next frame.
            gameObject().AddComponent<Recorder>();
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>();
    // 0.005 s is shorter than the 0.02 s physics step, and so are both frames together at 0.01 s.
    // That keeps FixedUpdate out of the trace.
    h.StepFrames(1, 0.005);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    trace.clear();
    h.StepFrames(1, 0.005);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObjectAndARefToItReadsEmpty) {
    auto* go = GameObject::Create("a");
    Ref<Recorder> ref(go->AddComponent<Recorder>());
    h.StepFrames(1);
    // Only the component goes. Until the frame ends GetComponent still returns it; afterwards the
    // ref reads empty, while the object can still be found by name.
    Destroy(ref.Get());
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr) << "deferred";
    h.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(h.engine().Find("a"), go);
    EXPECT_EQ(trace.back(), "r:OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndSearchesSkipThemAtOnce) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>()->id = "c";
    Ref<GameObject> childRef(child);
    Destroy(parent);
    EXPECT_EQ(h.engine().FindObjectOfType<Recorder>(), nullptr) << "a dying object is not found by a search";
    EXPECT_TRUE(childRef) << "but it is alive until the end of the frame";
    h.StepFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(trace.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, AnObjectDestroyedTwiceOrFromItsOwnHookIsDestroyedOnce) {
    struct SelfDestroyer : Behaviour {
        // Calls Destroy again while the object is already being torn down, on top of the two calls
        // in the test body. OnDestroy must still run once.
        void OnDisable() override { Destroy(&gameObject()); }
    };
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    go->AddComponent<SelfDestroyer>();
    Destroy(go);
    Destroy(go);
    h.StepFrames(1);
    int destroyed = 0;
    for (const auto& line : trace)
        destroyed += line == "r:OnDestroy";
    EXPECT_EQ(destroyed, 1);
}

TEST(EngineTime, PhysicsStepsPerFrameAreCappedAndTimeScaleZeroRunsNone) {
    testsupport::Harness h;
    auto& t = h.engine().time();
    h.StepFrames(1, 0.02);
    const long before = t.fixedStepCount;
    h.StepFrames(1, 0.2); // ten steps of backlog, capped
    EXPECT_EQ(t.fixedStepCount - before, t.maximumFixedStepsPerFrame);
    t.timeScale = 0.0f;
    const long paused = t.fixedStepCount;
    const double scaled = t.time;
    h.StepFrames(10);
    // Ten frames at scale zero add no steps and no game time, while unscaledTime keeps growing and
    // so ends above the frozen value.
    EXPECT_EQ(t.fixedStepCount, paused);
    EXPECT_DOUBLE_EQ(t.time, scaled);
    EXPECT_GT(t.unscaledTime, scaled);
}

TEST(EngineTime, TheAccumulatorCarriesPartialStepsAndTimeFollowsTheScale) {
    testsupport::Harness h;
    auto& t = h.engine().time();
    h.StepFrames(3, 1.0 / 64); // 0.047 s: two steps, 0.007 s carried
    EXPECT_EQ(t.fixedStepCount, 2);
    // The carried 0.0069 s plus this frame's 0.0156 s makes 0.0225 s: enough for a third step,
    // with 0.0025 s left over.
    h.StepFrames(1, 1.0 / 64);
    EXPECT_EQ(t.fixedStepCount, 3);
    t.timeScale = 0.5f;
    const double before = t.time;
    const double realBefore = t.realtimeSinceStartup;
    // At half scale, 0.1 s of real time gives a deltaTime of 0.05 s, while the unscaled delta and
    // the realtime clock still move by 0.1 s.
    h.StepFrames(1, 0.1);
    EXPECT_NEAR(t.deltaTime, 0.05f, 1e-6);
    EXPECT_NEAR(t.unscaledDeltaTime, 0.1f, 1e-6);
    EXPECT_NEAR(t.time - before, 0.05, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup - realBefore, 0.1, 1e-9);
    // The frames stepped above are 3 + 1 + 1. The physics step length stays at 0.02 s, since the
    // time scale doesn't stretch it.
    EXPECT_EQ(t.frameCount, 5);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.02f);
}

} // namespace
