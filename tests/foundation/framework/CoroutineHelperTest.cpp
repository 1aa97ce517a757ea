/*
 * Checks that CoroutineHelper runs routines on child objects named by tag, shares one host between
 * routines of the same tag and drops it when the last has ended. Routines here count frames and
 * bump a counter, so a test can step an exact number of frames and see which have finished. Two
 * further tests cover waiting on real time and the DovraExtensions helpers.
 */
#include "foundation/framework/CoroutineHelper.h"
#include "engine/core/Time.h"
#include "foundation/framework/DovraExtensions.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using Plimber::CoroutineHelper;

namespace {
// The counter goes up only if the routine runs to its end; one stopped during its n frames leaves
// it untouched.
engine::Routine Frames(int n, int* done) {
    for (int i = 0; i < n; ++i)
        co_await engine::NextFrame{};
    ++*done;
}
} // namespace

TEST(CoroutineHelper, HostsByTagAndClearsAfterTheLastRoutine) {
    testsupport::Harness h;
    int done = 0;
    CoroutineHelper::StartCoroutine(Frames(2, &done), "getServerTime", true);
    CoroutineHelper::StartCoroutine(Frames(6, &done), "getServerTime", true);
    auto* host = CoroutineHelper::instance()->Host("getServerTime");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject().name(), "getServerTime");
    EXPECT_EQ(host->gameObject().transform().parent(), &CoroutineHelper::instance()->gameObject().transform());
    EXPECT_EQ(CoroutineHelper::instance()->gameObject().name(), "_CoroutineHelper");
    h.StepFrames(4);
    // The first has finished; the second still runs on the shared host.
    EXPECT_EQ(done, 1);
    EXPECT_NE(CoroutineHelper::instance()->Host("getServerTime"), nullptr);
    // Ten frames have now run in total, enough for the routine of 6.
    h.StepFrames(6);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(CoroutineHelper::instance()->Host("getServerTime"), nullptr);

    // Without a tag nothing runs.
    CoroutineHelper::StartCoroutine(Frames(1, &done), "", true);
    h.StepFrames(3);
    EXPECT_EQ(done, 2);
}

TEST(CoroutineHelper, FinishRunsAlsoWhenStopped) {
    testsupport::Harness h;
    int done = 0, finished = 0;
    // The routine needs 100 frames and gets 2, so its own counter stays 0 and only the finish
    // callback can report the stop.
    CoroutineHelper::StartCoroutine(Frames(100, &done), "t", [&] { ++finished; });
    h.StepFrames(2);
    CoroutineHelper::StopCoroutine("t");
    h.StepFrames(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(finished, 1);
}

TEST(CoroutineHelper, ATagStartedAgainAfterItsDisposalKeepsItsNewRoutine) {
    testsupport::Harness h;
    int done = 0;
    CoroutineHelper::StartCoroutine(Frames(100, &done), "t", true);
    h.StepFrames(2);
    CoroutineHelper::instance()->DisposeMono("t");
    // The disposed routine's ending is seen next frame; it must not count against the new host.
    CoroutineHelper::StartCoroutine(Frames(5, &done), "t", true);
    // Three of the five frames: the new routine is still running, so a missing host here would
    // mean the old ending had been counted against it.
    h.StepFrames(3);
    EXPECT_NE(CoroutineHelper::instance()->Host("t"), nullptr);
    h.StepFrames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(CoroutineHelper::instance()->Host("t"), nullptr);
}

TEST(WaitForUnscaledSeconds, RunsOnRealTimeWhilePaused) {
    testsupport::Harness h;
    bool done = false;
    // The lambda is kept in a variable because the coroutine reaches its captures through the
    // closure object, which must live until the routine ends.
    auto routine = [&]() -> engine::Routine {
        co_await Plimber::WaitForUnscaledSeconds(2).Wait();
        done = true;
    };
    // With a time scale of 0, scaled time stands still, so a wait measured on it would never end.
    h.engine().time().timeScale = 0.0f;
    h.engine().StartRoutine(routine());
    h.StepFrames(60, 1.0 / 60);
    EXPECT_FALSE(done);
    // 60 frames were 1 s, short of the 2 s asked for; 130 frames are about 2.17 s.
    h.StepFrames(70, 1.0 / 60);
    EXPECT_TRUE(done);
}

TEST(DovraExtensions, InterfacesAndPausing) {
    testsupport::Harness h;
    struct Pausing : engine::Behaviour, Plimber::IPauseable {
        bool paused = false;
        void SetPaused(bool p) override { paused = p; }
    };
    auto* a = engine::GameObject::Create("a");
    auto* p = a->AddComponent<Pausing>();
    auto* b = engine::GameObject::Create("b", &a->transform());
    EXPECT_EQ(Plimber::DovraExtensions::GetInterface<Plimber::IPauseable>(a), p);
    // The pauseable part sits on the parent, and the lookup from the child doesn't climb to it.
    EXPECT_EQ(Plimber::DovraExtensions::GetInterface<Plimber::IPauseable>(b), nullptr);
    Plimber::DovraExtensions::SetPauseableObjectsPaused(true);
    EXPECT_TRUE(p->paused);
    Plimber::DovraExtensions::SetLayerRecursively(a, 5);
    EXPECT_EQ(b->layer(), 5);
}
