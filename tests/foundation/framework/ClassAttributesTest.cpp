/*
 * Checks that GetClassAttributes finds the static plimberClass member of a type, also through a
 * base class, and gives an empty list for a type without one.
 */
#include "foundation/framework/ObjectExtensions.h"
#include "foundation/framework/PlimberClass.h"

#include <gtest/gtest.h>

namespace {
struct Marked {
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::StaticController};
};
struct Heir : Marked {};
struct Unmarked {};
} // namespace

TEST(ClassAttributes, AClassListsItsOwnOrInheritedAttributeAndAPlainClassNone) {
    const auto own = Plimber::ObjectExtensions::GetClassAttributes<Marked>();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->type, Plimber::Internal::GeneralClassType::StaticController);
    const auto inherited = Plimber::ObjectExtensions::GetClassAttributes<Heir>();
    ASSERT_EQ(inherited.size(), 1u);
    // Pointers are compared, not values: Heir has no member of its own, so both lists must point
    // at the one object in Marked.
    EXPECT_EQ(inherited[0], own[0]);
    EXPECT_TRUE(Plimber::ObjectExtensions::GetClassAttributes<Unmarked>().empty());
}
