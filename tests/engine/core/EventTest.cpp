/*
 * Checks the listener lists behind events: calling order, changes made while an event fires,
 * removal by handle or owner, and what is left after a listener throws. Listeners write to local
 * variables captured by reference, and the tests read those after each fire. The persistent
 * variant is tried only for adding, invoking and removing all.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

TEST(Event, ListenersRunInOrderAndChangesDuringAFireApplyFromTheNextFire) {
    Event<int> ev;
    std::vector<std::string> calls;
    Event<int>::Handle second = 0;
    ev.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        ev.Remove(second);                                                   // skipped in this very fire
        ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); }); // waits for the next fire
    });
    // The first listener captured this variable by reference, so by the time of the fire it sees
    // the real handle, not the initial 0.
    second = ev.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    // This fire adds another late listener, which again has to wait, so late2 appears once and not
    // twice.
    ev.Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
}

TEST(Event, RemoveByHandleAndByOwnerAndFireWithoutListeners) {
    Event<> ev;
    ev.Fire(); // nothing listens: nothing happens
    int a = 0, b = 0;
    const int ownerTag = 0;
    const auto ha = ev.Add([&] { ++a; });
    ev.Add([&] { ++b; }, &ownerTag);
    ev.Add([&] { ++b; }, &ownerTag);
    EXPECT_EQ(ev.ListenerCount(), 3u);
    ev.RemoveOwner(&ownerTag);
    ev();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(ev.Remove(ha));
    EXPECT_FALSE(ev.Remove(ha));
    EXPECT_FALSE(ev.HasListeners());
}

TEST(PersistentEvent, ListenersAddedByBuildersAndRemovedTogether) {
    PersistentEvent<float> changed;
    float last = 0;
    changed.AddListener([&](float v) { last = v; });
    changed.Invoke(0.5f);
    EXPECT_EQ(last, 0.5f);
    changed.RemoveAllListeners();
    changed.Invoke(1.0f);
    EXPECT_EQ(last, 0.5f);
}

TEST(Event, AListenerThatThrowsLeavesTheEventUsable) {
    Event<> ev;
    ev.Add([] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(ev.Fire(), std::runtime_error);
    int later = 0;
    ev.Add([&] { ++later; });
    // Neither listener was given an owner, so a null owner matches both. The one added next runs
    // alone, which is why later ends at 1 and not 2.
    ev.RemoveOwner(nullptr); // drops both
    ev.Add([&] { ++later; });
    ev.Fire();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}
