/*
 * Checks the exchange of cue poses with the peer in both directions. Each test puts a CueRelay on
 * the cue's own object and points it at the controller. Outgoing poses are observed through the
 * OnSendCueControl event or through a recording holder, and incoming ones by the pivot they turn.
 * Time comes from the harness clock, so the spacing of the poses is measured in simulated seconds.
 */
#include "table/CueRelay.h"
#include "MatchFakes.h"
#include "TableFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "table/CueController.h"
#include "table/CueLoader.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

using engine::Vec3;

TEST(CueRelay, PosesGoOutAtMostTenTimesASecondAndOnlyWhenTheyChange) {
    tabletest::TableFixture t;
    CueController& cue = t.cue();
    auto* relay = cue.gameObject().AddComponent<CueRelay>();
    relay->cue = &cue;
    std::vector<double> sentAt;
    relay->OnSendCueControl.Add([&](const CueRelay::Pose&) { sentAt.push_back(engine::Time::Get().time); });
    // Offers a pose once a frame, as a running game would. With `turning` the pivot moves first,
    // so each offer differs from the last.
    auto frames = [&](int n, bool turning) {
        for (int i = 0; i < n; ++i) {
            if (turning) cue.cuePivot->Rotate(Vec3(0.0f, 1.0f, 0.0f));
            relay->SendCueControlToNetwork(3);
            t.harness().StepFrames(1, 1.0 / 60.0);
        }
    };
    frames(60, true); // a second of turning
    // A tenth of a second is 6 frames, or 7 when the summed time falls just short. Sixty offers
    // therefore give at most 60 / 6 = 10 poses and at least 8.
    EXPECT_GE(sentAt.size(), 8u);
    EXPECT_LE(sentAt.size(), 10u);
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GT(sentAt[i] - sentAt[i - 1], 0.1 - 1e-6) << i;
    frames(10, false); // the last turn still goes out
    // Counted after the trailing pose has gone out, so the still second that follows must add
    // nothing.
    const size_t moving = sentAt.size();
    frames(60, false);
    EXPECT_EQ(sentAt.size(), moving) << "a still cue sends nothing";
    relay->SendCueControlToNetwork(4); // a new cue counts as a change
    // Seven frames are about 0.117 s, longer than the minimum gap. The second offer of cue 4 is
    // thus held back only because nothing has changed, and one pose is added in all.
    t.harness().StepFrames(7, 1.0 / 60.0);
    relay->SendCueControlToNetwork(4);
    EXPECT_EQ(sentAt.size(), moving + 1);
}

TEST(CueRelay, ThePeersPoseIsReplayedAndANewCueLoadsOnce) {
    tabletest::TableFixture t;
    CueController& cue = t.cue();
    auto* loader = cue.gameObject().AddComponent<CueLoader>();
    loader->cue = &cue;
    auto* relay = cue.gameObject().AddComponent<CueRelay>();
    relay->cue = &cue;
    relay->loader = loader;
    const engine::Quat peer = engine::Rotation::Euler(0.0f, 40.0f, 0.0f);
    // The 7 is the peer's cue, which the loader must take up as the text "7". The offset of 0.5 is
    // scaled by 0.75 and arrives as 0.375.
    relay->SetCueControlFromNetwork(peer, Vec3(0.0f, 0.0f, -2.0f), Vec3(0.5f, 0.0f, 0.0f), 7, false);
    EXPECT_EQ(loader->OtherCueID(), "7");
    EXPECT_NEAR(relay->cueBallPivotLocalPosition.x, 0.5f * 0.75f, 1e-6f);
    // Two simulated seconds of replay give the pivot time to reach the peer's 40 degrees.
    for (int i = 0; i < 120; ++i) {
        relay->SendCueControl();
        t.harness().StepFrames(1, 1.0 / 60.0);
    }
    // The cue's own placement runs on the player's turn too; the pivot is the relay's alone here.
    EXPECT_NEAR(engine::Rotation::ToEuler(cue.cuePivot->localRotation()).y, 40.0f, 0.1f);
}

namespace {

// Registers a holder for an online match. Its peer, 5, is the recipient expected as the first
// argument of each pose. It is called from the fixture's callback, so the table is set up with the
// match already known.
tabletest::RecordingHolder* MakeOnlineHolder() {
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<tabletest::RecordingHolder>();
    holder->otherNetworkPlayer = 5;
    MatchStateHolder::SetServerController(holder);
    return holder;
}

} // namespace

TEST(CueRelay, PosesAndTheRestPoseGoOutThroughTheHolder) {
    tabletest::RecordingHolder* holder = nullptr;
    tabletest::TableFixture t([&] { holder = MakeOnlineHolder(); });
    CueController& cue = t.cue();
    auto* relay = cue.gameObject().AddComponent<CueRelay>();
    relay->cue = &cue;
    t.harness().StepFrames(2, 1.0 / 60.0);
    cue.rotationDisplacement = engine::Vec2(0.25f, -0.5f);
    cue.cuePivot->Rotate(Vec3(0.0f, 30.0f, 0.0f));
    // Drops whatever the first frames sent, so that the count below covers one call.
    holder->sent.clear();
    // Winds the send timer beyond the minimum gap, so the next call sends without waiting.
    relay->sendTime = 1.0f;
    relay->SendCueControlToNetwork(3);
    ASSERT_EQ(holder->Count("SendCueControl"), 1);
    const RpcArguments& pose = *holder->First("SendCueControl");
    // The arguments are the recipient, the pivot's rotation, the cue's local position, the spin
    // offset, the cue's number and a flag. The offset has two components and travels as a Vec3
    // with z at 0.
    ASSERT_EQ(pose.size(), 6u);
    EXPECT_EQ(std::get<int>(pose[0]), 5);
    EXPECT_NEAR(engine::Rotation::ToEuler(std::get<engine::Quat>(pose[1])).y,
                engine::Rotation::ToEuler(cue.cuePivot->localRotation()).y, 1e-3f);
    EXPECT_EQ(std::get<Vec3>(pose[2]), cue.cueRotation->localPosition());
    EXPECT_EQ(std::get<Vec3>(pose[3]), Vec3(0.25f, -0.5f, 0.0f));
    EXPECT_EQ(std::get<int>(pose[4]), 3);
    EXPECT_FALSE(std::get<bool>(pose[5]));

    // Showing the guide on the player's turn sends the rest pose at once, with no spin.
    holder->sent.clear();
    // The spin set earlier, (0.25, -0.5), is still on the cue, so the zero offset checked below
    // shows that the rest pose does not pass it on.
    cue.ShowLineAndSphere(true);
    ASSERT_EQ(holder->Count("SendCueControl"), 1);
    const RpcArguments& rest = *holder->First("SendCueControl");
    EXPECT_EQ(std::get<Vec3>(rest[2]), cue.cueRotationStrLocalPosition);
    EXPECT_EQ(std::get<Vec3>(rest[3]), Vec3(0.0f));

    // On the peer's turn the guide tells the peer nothing.
    holder->IsMyQueue = false;
    holder->sent.clear();
    cue.ShowLineAndSphere(false);
    EXPECT_EQ(holder->Count("SendCueControl"), 0);
}

// No online holder is registered here, so even the relay's own event has to stay silent when the
// guide appears.
TEST(CueRelay, PracticeShowsTheGuideWithoutSendingAPose) {
    tabletest::TableFixture t;
    CueController& cue = t.cue();
    auto* relay = cue.gameObject().AddComponent<CueRelay>();
    relay->cue = &cue;
    int sent = 0;
    relay->OnSendCueControl.Add([&](const CueRelay::Pose&) { ++sent; });
    cue.ShowLineAndSphere(true);
    EXPECT_EQ(sent, 0);
}
