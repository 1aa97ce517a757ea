/*
 * Checks which registered callbacks a press of Back runs. Records are registered through static
 * calls that reach the current manager, and Back searches its list from the highest order down and
 * stops at the first order that has something to run. The fixture appends the name of each
 * callback to one string, so a single comparison covers both the choice and the sequence.
 */
#include "foundation/uikit/BackManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>

using Korvane::Core::BackManager;

namespace {
struct BackFixture : ::testing::Test {
    // Declared before the manager because members are initialised in this order and creating the
    // object needs a running engine.
    testsupport::Harness h;
    BackManager* manager = engine::GameObject::Create("BackManager")->AddComponent<BackManager>();
    std::string ran;
    int onBack = 0;
    BackFixture() {
        manager->OnBack.Add([this] { ++onBack; });
    }
    BackManager::Config Reg(int order, const std::string& name, bool exclusive = false) {
        // The name is captured by copy, since the callback runs long after the parameter is gone.
        return BackManager::RegisterBack(
            order, [this, name] { ran += name; }, exclusive);
    }
};
} // namespace

TEST_F(BackFixture, HighestOrderRunsAndLowerOrdersAreNotAsked) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, std::string, bool>> regs;
        std::string expect;
    };
    // Plain records that share the winning order run together in the order they were registered,
    // while an exclusive one there runs alone, the earliest first. Orders 100 and -2 are never
    // searched, yet OnBack is still raised for them.
    const std::vector<Case> cases = {
        {"popup over the menu", {{1, "m", false}, {80, "p", true}}, "p"},
        {"two plain at 5 over 3", {{5, "a", false}, {3, "c", false}, {5, "b", false}}, "ab"},
        {"exclusive first, earliest of them only", {{7, "x", false}, {7, "e1", true}, {7, "e2", true}}, "e1"},
        {"order 0 alone", {{0, "g", false}}, "g"},
        {"order 0 under 1 is not asked", {{0, "g", false}, {1, "m", false}}, "m"},
        {"order -1 is the last one searched", {{-1, "z", false}}, "z"},
        {"outside the range: nothing runs", {{100, "o", false}, {-2, "u", false}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BackManager::Config> made;
        for (const auto& [order, name, exclusive] : c.regs)
            made.push_back(Reg(order, name, exclusive));
        ran.clear();
        onBack = 0;
        manager->Back();
        EXPECT_EQ(ran, c.expect);
        EXPECT_EQ(onBack, 1) << "raised whenever the list is not empty";
        // The manager is shared by the cases, so a record left behind could win in the next one.
        for (const auto& m : made)
            BackManager::UnregisterBack(m);
    }
    EXPECT_TRUE(manager->ExecutionList().empty());
}

TEST_F(BackFixture, EmptyListOnlyLogsBack) {
    engine::LogCapture log;
    manager->Back();
    EXPECT_TRUE(log.Contains("[BackManager] Back"));
    EXPECT_FALSE(log.Contains("[BackManager] List"));
    EXPECT_EQ(onBack, 0);
}

TEST_F(BackFixture, RegistrationIsOncePerRecordAndSortedStably) {
    auto a = Reg(5, "a");
    // Registering a record that is already listed changes nothing.
    BackManager::RegisterBack(a);
    EXPECT_EQ(manager->ExecutionList().size(), 1u);
    auto z = Reg(0, "z");
    auto b = Reg(2, "b");
    ASSERT_EQ(manager->ExecutionList().size(), 3u);
    // The list is kept in ascending order, here 0, 2, 5, although Back favours the high end.
    EXPECT_EQ(manager->ExecutionList()[0], z);
    EXPECT_EQ(manager->ExecutionList()[1], b);
    auto stray = std::make_shared<BackManager::BackConfig>(
        3, [] {}, false);
    // Removing a record that was never registered has to leave the others in place.
    BackManager::UnregisterBack(stray);
    EXPECT_EQ(manager->ExecutionList().size(), 3u);
    BackManager::RegisterBack(std::make_shared<BackManager::BackConfig>(9, nullptr, false));
    EXPECT_EQ(manager->ExecutionList().size(), 3u) << "a record without a callback is dropped";
    BackManager::UnregisterBack(a);
    BackManager::RegisterBack(a); // can come back after leaving
    manager->Back();
    EXPECT_EQ(ran, "a");
}

TEST_F(BackFixture, CallbackThatClosesItsScreenDuringBack) {
    // Declared before the registration so the callback can capture it by reference; it is filled
    // in by the time Back runs the callback.
    BackManager::Config self;
    self = BackManager::RegisterBack(
        10,
        [&] {
            // The list changes while Back is working through it. self still holds the record, so
            // the callback and its captures outlive the removal. The other record at order 10 must
            // wait for the second Back.
            BackManager::UnregisterBack(self);
            ran += "closed";
        },
        true);
    Reg(10, "other");
    manager->Back();
    EXPECT_EQ(ran, "closed");
    manager->Back();
    EXPECT_EQ(ran, "closedother");
}

TEST(BackManager, SecondManagerAndNoManager) {
    testsupport::Harness h;
    auto early = BackManager::RegisterBack(
        3, [] {}, false);
    ASSERT_NE(early, nullptr) << "the record comes back even with no manager";
    auto* first = engine::GameObject::Create("A")->AddComponent<BackManager>();
    auto* second = engine::GameObject::Create("B")->AddComponent<BackManager>();
    EXPECT_EQ(BackManager::Instance(), first);
    // With two managers present the first stays the instance, so the record goes into its list and
    // the second's remains empty.
    BackManager::RegisterBack(early);
    EXPECT_EQ(first->ExecutionList().size(), 1u);
    EXPECT_TRUE(second->ExecutionList().empty());
}
