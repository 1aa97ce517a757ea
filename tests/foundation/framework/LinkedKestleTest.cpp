/*
 * Checks a list of texts kept in preferences under numbered keys, such as K_003 for the fourth
 * entry. Reading walks the numbers from 000 and stops at the first missing one, and the list holds
 * ten entries at most.
 */
#include "foundation/framework/LinkedKestle.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using Plimber::LinkedKestle;

TEST(LinkedKestle, ListOfTenTexts) {
    testsupport::Harness h;
    for (const char* t : {"a", "b", "c"})
        LinkedKestle::AddString("K", t);
    LinkedKestle::AddString("K", "d");
    EXPECT_EQ(h.prefs().GetString("K_003"), "d");
    EXPECT_EQ(LinkedKestle::ToString("K"), "LinkedKestle(K) { a, b, c, d, }");
    // Four texts plus these six fill the list to ten. The eleventh, "new", pushes out the oldest,
    // "a", so the front becomes "b".
    for (int i = 0; i < 6; ++i)
        LinkedKestle::AddString("K", "x" + std::to_string(i));
    LinkedKestle::AddString("K", "new");
    const auto list = LinkedKestle::GetString("K");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "b");
    EXPECT_EQ(list.back(), "new");
    EXPECT_EQ(LinkedKestle::ToString("K").substr(0, 20), "LinkedKestle(K) { b,");
    EXPECT_NE(LinkedKestle::ToString("K").find(" new }"), std::string::npos);

    // A gap ends the list.
    h.prefs().SetString("G_000", "one");
    h.prefs().SetString("G_002", "three");
    EXPECT_EQ(LinkedKestle::GetString("G"), std::vector<std::string>{"one"});

    engine::LogCapture log;
    LinkedKestle::DeleteKey("K");
    EXPECT_TRUE(LinkedKestle::GetString("K").empty());
    EXPECT_TRUE(log.Contains("LinkedKestle: key(K) don't have elements;"));
    EXPECT_EQ(LinkedKestle::ToString("K"), "LinkedKestle(K) { }");
}
