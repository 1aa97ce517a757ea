/*
 * Checks how a tree of transforms turns local placement into world placement, and how edits to the
 * tree are handled. Objects are created through GameObject and linked by their transforms; each
 * test then changes a parent or a link and reads the child back in world or local terms.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "support/Harness.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::ExpectNear;

namespace {

class TransformTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so every test starts with its own harness.
    testsupport::Harness h;
};

TEST_F(TransformTest, AChildFollowsItsParentsPositionRotationAndScale) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    parent->transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    parent->transform().SetLocalScale(Vec3(2, 2, 2));
    auto* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition(Vec3(0, 0, 1)); // one unit forward in the parent's frame
    // The local (0, 0, 1) is doubled by the scale to (0, 0, 2), turned by the yaw to (2, 0, 0),
    // then moved by the parent's (10, 0, 0).
    ExpectNear(child->transform().position(), Vec3(12, 0, 0));
    ExpectNear(child->transform().forward(), Vec3(1, 0, 0));
    ExpectNear(child->transform().eulerAngles(), Vec3(0, 90, 0));
    ExpectNear(child->transform().lossyScale(), Vec3(2, 2, 2));
    ExpectNear(child->transform().InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 0));

    parent->transform().SetPosition(Vec3(0, 5, 0)); // a cached world position must refresh
    // The offset is still (2, 0, 0), now added to (0, 5, 0).
    ExpectNear(child->transform().position(), Vec3(2, 5, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOneOnRequest) {
    auto* a = GameObject::Create("a");
    a->transform().SetPosition(Vec3(1, 2, 3));
    auto* b = GameObject::Create("b");
    b->transform().SetPosition(Vec3(-4, 0, 0));
    b->transform().SetEulerAngles(Vec3(0, 0, 90));
    a->transform().SetParent(&b->transform());
    ExpectNear(a->transform().position(), Vec3(1, 2, 3));
    a->transform().SetParent(nullptr);
    a->transform().SetLocalPosition(Vec3(1, 0, 0));
    a->transform().SetParent(&b->transform(), false);
    // Passing false keeps the local numbers, so the world position is what changes.
    ExpectNear(a->transform().localPosition(), Vec3(1, 0, 0));
    ExpectNear(a->transform().position(), Vec3(-4, 1, 0)); // +X turned 90 degrees about Z points up
    b->transform().SetParent(&a->transform());             // a cycle is refused
    // a is already a child of b, and the refused call leaves b a root.
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(TransformTest, FindWalksAPathOfNamesAndLookAtFacesTheTarget) {
    auto* root = GameObject::Create("root");
    auto* cue = GameObject::Create("cue", &root->transform());
    auto* tip = GameObject::Create("tip", &cue->transform());
    EXPECT_EQ(root->transform().Find("cue/tip"), &tip->transform());
    EXPECT_EQ(root->transform().Find("cue/none"), nullptr);
    // An empty path finds nothing, not the transform it was asked on.
    EXPECT_EQ(root->transform().Find(""), nullptr);
    root->transform().LookAt(Vec3(0, 0, -5));
    ExpectNear(root->transform().forward(), Vec3(0, 0, -1));
    ExpectNear(root->transform().up(), Vec3(0, 1, 0));
}

} // namespace
