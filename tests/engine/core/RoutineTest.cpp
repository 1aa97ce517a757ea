/*
 * Covers coroutines run by the engine, with or without an owning component, and the named delayed
 * calls that go with them. A test starts a routine through a host, steps frames by a known length,
 * and reads what the routine wrote into a list or counter passed to it by reference. The checks
 * show where in the frame each kind of wait resumes, which clock it follows, and what ends a
 * routine early: a stop, a disabled or destroyed owner, an exception, or the end of the engine.
 * Handles report the outcome after the routine is gone.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/FakeSystem.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Adds nothing to Behaviour; it gives routines and delayed calls a component that owns them.
class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    testsupport::Harness h;
    std::vector<std::string> trace;
};

// The coroutine keeps only a reference to the list, so the list must live as long as the routine
// can still run.
Routine Waits(std::vector<std::string>& trace, double scaled, double real) {
    trace.push_back("start");
    co_await WaitSeconds{scaled};
    trace.push_back("scaled");
    co_await WaitSecondsRealtime{real};
    trace.push_back("real");
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    std::vector<std::string> realTrace;
    auto* host = MakeHost();
    auto scaled = host->StartRoutine(Waits(trace, 0.5, 0.0));
    // The list comes in as a parameter and not as a capture. Parameters are kept in the
    // coroutine's frame, while captures would sit in the lambda object, which is gone once this
    // statement ends and before the first wait resumes.
    auto real = host->StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await WaitSecondsRealtime{0.5};
        t.push_back("real");
    }(realTrace));
    h.engine().time().timeScale = 0.0f;
    h.StepFrames(60); // one real second
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_EQ(realTrace, (std::vector<std::string>{"real"}));
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_TRUE(real.IsFinished());
    h.engine().time().timeScale = 1.0f;
    // 29 frames of 1/60 s. The 30th reaches 0.5 s and ends the scaled wait, and the 31st ends the
    // zero real wait that follows.
    h.StepFrames(29);
    EXPECT_EQ(trace.size(), 1u) << "0.483 s of game time is not yet 0.5 s";
    h.StepFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "scaled", "real"})) << "a zero real wait ends a frame later";
}

TEST_F(RoutineTest, EachWaitResumesInItsOwnPhaseOfTheFrame) {
    struct Tracer : Behaviour {
        std::vector<std::string>* t = nullptr;
        void FixedUpdate() override { t->push_back("FixedUpdate"); }
        void Update() override { t->push_back("Update"); }
        void LateUpdate() override { t->push_back("LateUpdate"); }
    };
    testsupport::FakeSystem sys(&trace);
    h.engine().AddSystem(&sys);
    auto* host = GameObject::Create("host")->AddComponent<Tracer>();
    host->t = &trace;
    h.StepFrames(1, 0.02);
    bool flag = false;
    host->StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await NextFixedStep{};
        t.push_back("after step");
    }(trace));
    host->StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await NextFrame{};
        t.push_back("next frame");
    }(trace));
    host->StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await EndOfFrame{};
        t.push_back("end of frame");
    }(trace));
    host->StartRoutine([](std::vector<std::string>& t, bool& f) -> Routine {
        // The condition reads the test's own flag through the reference, so a change made outside
        // the routine is seen when the wait is next checked.
        co_await WaitUntil{[&f] { return f; }};
        t.push_back("until");
    }(trace, flag));
    // Set before the frame begins, so the condition already holds when it is checked between
    // Update and LateUpdate.
    flag = true;
    trace.clear();
    h.StepFrames(1, 0.02);
    // The four routines were started before this frame, and each resumes at its own point: after
    // the step's contacts, between Update and LateUpdate for the frame and condition waits, and
    // between Render and EndFrame.
    EXPECT_EQ(trace, (std::vector<std::string>{"sys:BeginFrame", "FixedUpdate", "sys:FixedStep", "sys:Contacts",
                                               "after step", "Update", "next frame", "until", "LateUpdate",
                                               "sys:Render", "end of frame", "sys:EndFrame"}));
    h.engine().RemoveSystem(&sys);
}

TEST_F(RoutineTest, APhysicsStepWaitSeesThatStepsContactsAndOnlyOneStepPerWait) {
    testsupport::FakeSystem sys;
    int contacts = 0;
    sys.onContacts = [&] { ++contacts; };
    h.engine().AddSystem(&sys);
    std::vector<int> seen;
    MakeHost()->StartRoutine([](std::vector<int>& out, int& c) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFixedStep{};
            out.push_back(c);
        }
    }(seen, contacts));
    h.StepFrames(1, 0.06); // three steps in one frame
    // Had a wait resumed ahead of the contacts, the list would begin with 0; had two waits ended
    // in the same step, a number would repeat.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    h.engine().RemoveSystem(&sys);
}

TEST_F(RoutineTest, ARoutineStopsWithItsDisabledOrDestroyedOwnerAndItsHandleReadsFinished) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // host comes in as the argument.
        void (*stop)(Host&);
        int ticks; // a destroyed owner lives to the end of the frame, and its routine with it
    };
    const Case cases[] = {
        {"component disabled", [](Host& host) { host.SetEnabled(false); }, 1},
        {"object deactivated", [](Host& host) { host.gameObject().SetActive(false); }, 1},
        {"parent deactivated", [](Host& host) { host.transform().parent()->gameObject().SetActive(false); }, 1},
        {"object destroyed", [](Host& host) { Destroy(&host.gameObject()); }, 2},
        {"component destroyed", [](Host& host) { Destroy(&host); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("parent");
        auto* host = GameObject::Create("host", &parent->transform())->AddComponent<Host>();
        int ticks = 0;
        auto handle = host->StartRoutine([](int& n) -> Routine {
            for (;;) {
                co_await NextFrame{};
                ++n;
            }
        }(ticks));
        // Due at 0.05 s, which is three frames of 1/60 s. The destroyed owners get through two at
        // most, so a call that outlived its owner would show up as 100 extra ticks.
        host->Invoke(
            "later", [&ticks] { ticks += 100; }, 0.05f);
        h.StepFrames(1);
        // One frame has run, so ticks is 1. Disabling or deactivating stops the routine right
        // here, while a destroyed owner gets one more frame and ends at 2.
        c.stop(*host);
        h.StepFrames(10);
        EXPECT_TRUE(handle.IsFinished());
        EXPECT_EQ(ticks, c.ticks);
        // Clears this row's objects, the host included where it was only disabled, before the next
        // row creates its own.
        Destroy(parent);
        h.StepFrames(1);
    }
}

Routine Child(std::vector<std::string>& t, const char* name, int frames) {
    t.push_back(std::string(name) + " in");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    t.push_back(std::string(name) + " out");
}

Routine Parent(std::vector<std::string>& t) {
    t.push_back("parent in");
    // Awaiting a child runs it at once up to its first wait, so "a in" is recorded before
    // StartRoutine returns to the test.
    co_await Child(t, "a", 2);
    co_await Child(t, "b", 0); // ends at once: the parent goes on in the same frame
    co_await Child(t, "c", 1);
    t.push_back("parent out");
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndStoppingTheParentStopsTheChild) {
    auto* host = MakeHost();
    auto handle = host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent in", "a in"}));
    // Frame 1 uses up the first of a's two waits. Frame 2 ends a, runs b from start to end and
    // enters c, which then needs one more frame.
    h.StepFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent in", "a in", "a out", "b in", "b out", "c in"}));
    h.StepFrames(1);
    EXPECT_EQ(trace.back(), "parent out");
    EXPECT_TRUE(handle.IsFinished());

    trace.clear();
    auto stopped = host->StartRoutine(Parent(trace));
    h.StepFrames(1);
    host->StopRoutine(stopped);
    h.StepFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent in", "a in"}));
    // Nothing is left waiting, so the child that the stopped parent was in has gone from the
    // scheduler too.
    EXPECT_EQ(h.engine().routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, WaitForRoutineResumesWhenTheOtherEndsOrIsStopped) {
    auto* host = MakeHost();
    auto worker = host->StartRoutine([]() -> Routine {
        for (;;)
            co_await NextFrame{};
    }());
    bool done = false;
    host->StartRoutine([](RoutineHandle w, bool& d) -> Routine {
        co_await WaitForRoutine{w};
        d = true;
    }(worker, done));
    h.StepFrames(3);
    EXPECT_FALSE(done);
    // The worker loops forever, so a stop is the only thing that can end it here; the waiting
    // routine takes that as its end and goes on.
    host->StopRoutine(worker);
    h.StepFrames(1);
    EXPECT_TRUE(done);
    // Held by this test and by the host's list: the wait itself let go of it exactly once.
    EXPECT_EQ(worker.State().use_count(), 2);
}

TEST_F(RoutineTest, ConditionsMayOwnWhatTheyCaptureWhenNamed) {
    auto flag = std::make_shared<bool>(false);
    auto handle = MakeHost()->StartRoutine([](std::shared_ptr<bool> f) -> Routine {
        // A named lambda lives in the coroutine's frame and keeps its shared_ptr across the wait.
        auto set = [f] { return *f; };
        co_await WaitUntil{set};
        auto unset = [f] { return *f; };
        co_await WaitWhile{unset};
    }(flag));
    h.StepFrames(2);
    *flag = true;
    h.StepFrames(1);
    // The flag turned true, which ended the first wait, but the second one holds for as long as it
    // stays true.
    EXPECT_TRUE(handle.IsRunning());
    *flag = false;
    h.StepFrames(1);
    EXPECT_TRUE(handle.IsFinished());
    // Only the test's own pointer is left: the finished routine has released its parameter, both
    // lambdas and whatever the waits held.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrItsOwnerEndsAtItsNextWait) {
    auto* host = MakeHost();
    RoutineHandle self;
    int after = 0;
    // The handle is passed by reference because StartRoutine hasn't returned it yet when the body
    // begins. The first wait makes sure that self is assigned before it is used.
    self = host->StartRoutine([](Host& me, RoutineHandle& mine, int& n) -> Routine {
        co_await NextFrame{};
        me.StopRoutine(mine);
        ++n; // still runs: the stop takes effect at the wait
        co_await NextFrame{};
        n += 100;
    }(*host, self, after));
    h.StepFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(self.IsFinished());

    int ownerAfter = 0;
    auto owned = host->StartRoutine([](Host& me, int& n) -> Routine {
        co_await NextFrame{};
        // Deactivating the owner from inside its routine behaves like the stop above: the current
        // stretch runs on to the next wait, so the counter gets its 1 but never the 100.
        me.gameObject().SetActive(false);
        ++n;
        co_await NextFrame{};
        n += 100;
    }(*host, ownerAfter));
    h.StepFrames(3);
    EXPECT_EQ(ownerAfter, 1);
    EXPECT_TRUE(owned.IsFinished());
    EXPECT_EQ(h.engine().routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, InvokesFireOnScaledTimeRepeatAndCancelByName) {
    auto* host = MakeHost();
    int once = 0, repeated = 0;
    host->Invoke(
        "once", [&] { ++once; }, 0.09f);
    host->InvokeRepeating(
        "tick", [&] { ++repeated; }, 0.0f, 0.25f);
    EXPECT_TRUE(host->IsInvoking("once"));
    EXPECT_FALSE(host->IsInvoking("nothing"));
    // "once" is due at 0.09 s and fires in the second frame, at 0.10 s.
    h.StepFrames(5, 0.05); // 0.25 s
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("once"));
    EXPECT_EQ(repeated, 2); // at 0 and at 0.25
    h.StepFrames(1, 0.07);  // a late frame doesn't shift the schedule: the next is due at 0.5
    // The clock goes from 0.32 s to 0.47 s, still short of 0.5; the 0.04 s frame after it reaches
    // 0.51 s and brings the third call.
    h.StepFrames(3, 0.05);
    EXPECT_EQ(repeated, 2);
    h.StepFrames(1, 0.04);
    EXPECT_EQ(repeated, 3);
    h.engine().time().timeScale = 0.0f;
    h.StepFrames(20, 0.05);
    EXPECT_EQ(repeated, 3);
    h.engine().time().timeScale = 1.0f;
    host->CancelInvoke("tick");
    EXPECT_FALSE(host->IsInvoking());
    // One more second of game time, to about 1.51 s. Without the cancel, the calls due at 0.75,
    // 1.0, 1.25 and 1.5 would have come.
    h.StepFrames(20, 0.05);
    EXPECT_EQ(repeated, 3);
    {
        LogCapture log;
        // A repeat rate of zero is refused with a log line, and nothing is registered under the
        // name.
        host->InvokeRepeating(
            "bad", [] {}, 0.0f, 0.0f);
        EXPECT_TRUE(log.Contains("[Behaviour] InvokeRepeating needs a positive repeat rate"));
        EXPECT_FALSE(host->IsInvoking("bad"));
    }
}

TEST_F(RoutineTest, AnInactiveHostRefusesARoutineWithALogLine) {
    auto* host = MakeHost();
    host->gameObject().SetActive(false);
    LogCapture log;
    bool ran = false;
    auto handle = host->StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    // The refused routine's body never began, so calling the lambda only creates the coroutine;
    // StartRoutine is what runs it.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle.IsFinished());
    EXPECT_TRUE(log.Contains("[Behaviour] a routine can't start on 'host'"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
    LogCapture log;
    auto handle = MakeHost()->StartRoutine([]() -> Routine {
        // The wait moves the throw out of StartRoutine and into a frame step. StepFrames must
        // return normally, with the message in the log, for the test to go on.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    h.StepFrames(2);
    EXPECT_TRUE(handle.IsFinished());
    EXPECT_TRUE(log.Contains("[Routine] routine ended by an exception: boom"));
}

TEST(EngineRoutines, OwnerlessRoutinesRunUntilStoppedOrTheEngineEnds) {
    // Declared outside the harness's scope: the handles are read after the engine is gone, and the
    // counter and list must outlive the routines that write to them.
    RoutineHandle handle, parent;
    int steps = 0;
    std::vector<std::string> trace;
    {
        testsupport::Harness h;
        // The child needs 1000 frames, so the parent is still waiting on it when the harness is
        // destroyed.
        parent = h.engine().StartRoutine(
            [](std::vector<std::string>& t) -> Routine { co_await Child(t, "long", 1000); }(trace));
        handle = h.engine().StartRoutine([](int& n) -> Routine {
            for (;;) {
                co_await NextFixedStep{};
                ++n;
            }
        }(steps));
        h.StepFixedSteps(4);
        EXPECT_EQ(steps, 4);
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_TRUE(handle.IsFinished());
    EXPECT_TRUE(parent.IsFinished()) << "a parent waiting on a child ends too";
}
} // namespace
