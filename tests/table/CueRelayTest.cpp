#include "table/CueRelay.h"
#include "TableFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "table/CueController.h"
#include "table/CueLoader.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec3;

TEST(CueRelay, PosesGoOutAtMostTenTimesASecondAndOnlyWhenTheyChange) {
    tabletest::TableFixture t;
    CueController& cue = t.cue();
    auto* relay = cue.gameObject().AddComponent<CueRelay>();
    relay->cue = &cue;
    std::vector<double> sentAt;
    relay->OnSendCueControl.Add([&](const CueRelay::Pose&) { sentAt.push_back(engine::Time::Get().time); });
    auto frames = [&](int n, bool turning) {
        for (int i = 0; i < n; ++i) {
            if (turning) cue.cuePivot->Rotate(Vec3(0.0f, 1.0f, 0.0f));
            relay->SendCueControlToNetwork(3);
            t.harness().StepFrames(1, 1.0 / 60.0);
        }
    };
    frames(60, true); // a second of turning
    EXPECT_GE(sentAt.size(), 8u);
    EXPECT_LE(sentAt.size(), 10u);
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GT(sentAt[i] - sentAt[i - 1], 0.1 - 1e-6) << i;
    frames(10, false); // the last turn still goes out
    const size_t moving = sentAt.size();
    frames(60, false);
    EXPECT_EQ(sentAt.size(), moving) << "a still cue sends nothing";
    relay->SendCueControlToNetwork(4); // a new cue counts as a change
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
    relay->SetCueControlFromNetwork(peer, Vec3(0.0f, 0.0f, -2.0f), Vec3(0.5f, 0.0f, 0.0f), 7, false);
    EXPECT_EQ(loader->OtherCueID(), "7");
    EXPECT_NEAR(relay->cueBallPivotLocalPosition.x, 0.5f * 0.75f, 1e-6f);
    for (int i = 0; i < 120; ++i) {
        relay->SendCueControl();
        t.harness().StepFrames(1, 1.0 / 60.0);
    }
    // The cue's own placement runs on the player's turn too; the pivot is the relay's alone here.
    EXPECT_NEAR(engine::Rotation::ToEuler(cue.cuePivot->localRotation()).y, 40.0f, 0.1f);
}
