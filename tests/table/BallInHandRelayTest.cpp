// What the peer is told of a put-down of the cue ball in an online match.
#include "MatchFakes.h"
#include "TableFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/BallInHand.h"
#include "table/CueController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using engine::Vec3;

namespace {

// Records what the put-down sends to the peer. The expected recipient, 4, matches the
// otherNetworkPlayer that the test sets on it.
class PlacementHolder : public tabletest::RecordingHolder {
public:
    std::vector<std::pair<int, Vec3>> forced;
    int unselected = 0;
    void ForceSetPosition(int otherPlayer, int id, const Vec3& position) override {
        EXPECT_EQ(otherPlayer, 4);
        forced.emplace_back(id, position);
    }
    void OnUnselectBall(int) override { ++unselected; }
};

} // namespace

// Runs once with an online holder and once without. The practice pass has to get through the same
// put-down with no holder to tell, so `holder` stays null there and is not touched.
TEST(BallInHandRelay, APutDownOnThePlayersTurnTellsThePeerWhereTheBallRests) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "practice");
        PlacementHolder* holder = nullptr;
        // The holder is registered in the fixture's callback so that it is in place while the
        // table is being set up.
        tabletest::TableFixture t([&] {
            if (!online) return;
            holder = engine::GameObject::Create("Holder")->AddComponent<PlacementHolder>();
            holder->otherNetworkPlayer = 4;
            MatchStateHolder::SetServerController(holder);
        });
        CueController& cue = t.cue();
        auto* hand = cue.gameObject().AddComponent<BallInHand>();
        hand->cue = &cue;
        t.StepPhysics(2);
        const Vec3 spot(-6.0f, tabletest::TableFixture::R, 2.0f);
        hand->MoveWhiteBall(cue.whiteBall->transform().position());
        // Let go 2.5 radii above its resting height, the ball still has to come down, so the
        // checks below compare only x and z with the spot.
        cue.whiteBall->transform().SetPosition(spot + Vec3(0.0f, 2.5f * tabletest::TableFixture::R, 0.0f));
        hand->OnUnselectBall();
        EXPECT_TRUE(hand->hitCanvas);
        if (online) {
            EXPECT_TRUE(holder->forced.empty()) << "told a frame later, once the ball is down";
        }
        t.harness().StepFrames(2);
        if (!online) continue;
        // Fatal on a mismatch, because the lines below read the first entry.
        ASSERT_EQ(holder->forced.size(), 1u);
        EXPECT_EQ(holder->forced[0].first, cue.whiteBall->id);
        EXPECT_NEAR(holder->forced[0].second.x, spot.x, 1e-3f);
        EXPECT_NEAR(holder->forced[0].second.z, spot.z, 1e-3f);

        // On the peer's turn the peer placed the ball: nothing goes back.
        holder->IsMyQueue = false;
        // Emptied so that an entry from the second put-down would show.
        holder->forced.clear();
        hand->MoveWhiteBall(cue.whiteBall->transform().position());
        hand->OnUnselectBall();
        t.harness().StepFrames(2);
        EXPECT_TRUE(holder->forced.empty());
    }
}
