/*
 * Checks random draws that pass a percentage chance, from one list and from lists held under
 * string keys. Several tests run a second generator with the same seed beside the one handed to
 * the code, so a difference in the next value shows that the code drew more or fewer numbers than
 * expected. The statistical tests use fixed seeds and wide bounds, so their outcome doesn't change
 * from run to run.
 */
#include "data/RandomReward.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(RandomRewardTest, SlotsAreCappedByTheCandidatesButEveryIndexIsDrawn) {
    RandomModel model(100.0f, {"cue_oak", "cue_birch"});
    engine::Random a(7), b(7);
    const auto slots = model.GetRandomItens(3, a);
    // Three are asked for, but two candidates cap the result at two slots.
    ASSERT_EQ(slots.size(), 2u);
    // The same seed replayed by hand: three indices first, then one chance per slot.
    const int i0 = b.Range(0, 2), i1 = b.Range(0, 2);
    // The third index fills no slot but is drawn all the same; without this line b would fall one
    // value behind a.
    b.Range(0, 2);
    b.Range(0.0f, 100.0f);
    b.Range(0.0f, 100.0f);
    EXPECT_EQ(slots[0], model.itens[size_t(i0)]);
    EXPECT_EQ(slots[1], model.itens[size_t(i1)]);
    EXPECT_EQ(a.NextUInt(), b.NextUInt()); // both generators drew the same number of values
}

TEST(RandomRewardTest, ChanceDecidesEachSlot) {
    engine::Random random(11);
    RandomModel always(100.0f, {"x"}), never(0.0f, {"x"}), half(50.0f, {"x"});
    int halfHits = 0;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(always.GetRandomItem(random), "x");
        EXPECT_EQ(never.GetRandomItem(random), ""); // r is exactly 0 practically never
        halfHits += half.GetRandomItem(random).empty() ? 0 : 1;
    }
    // At 50 percent, 400 draws give about 200 hits with a standard deviation of 10, so the bounds
    // lie six deviations out.
    EXPECT_GT(halfHits, 140);
    EXPECT_LT(halfHits, 260);
}

TEST(RandomRewardTest, EmptyDrawsGiveNothingAndDrawNoIndex) {
    engine::Random a(3), b(3);
    RandomModel empty(100.0f, {});
    EXPECT_EQ(empty.GetRandomItem(a), "");
    EXPECT_TRUE(empty.GetRandomItens(4, a).empty());
    // Equal next values show that neither empty draw advanced a.
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
    RandomReward none;
    EXPECT_EQ(none.GetRandomReward("", a), "");
    RandomReward reward;
    reward.Set("common", RandomModel(100.0f, {"cue_oak"}));
    EXPECT_EQ(reward.GetRandomReward("legendary", a), "");
}

TEST(RandomRewardTest, DrawByRarity) {
    RandomReward reward;
    reward.Set("common", RandomModel(100.0f, {"cue_oak", "cue_birch"}));
    reward.Set("rare", RandomModel(100.0f, {"cue_cobalt"}));
    reward.Set("legendary", RandomModel(0.0f, {"cue_aurora"}));
    reward.Set("boosters", RandomModel(100.0f, {"glove"}));
    engine::Random random(2024);
    EXPECT_EQ(reward.GetRandomReward("rare", random), "cue_cobalt");
    EXPECT_EQ(reward.GetRandomReward("boosters", random), "glove");
    const std::string common = reward.GetRandomReward("common", random);
    EXPECT_TRUE(common == "cue_oak" || common == "cue_birch");
    // An empty key picks one of the four keys uniformly.
    std::map<std::string, int> seen;
    for (int i = 0; i < 800; ++i)
        ++seen[reward.GetRandomReward("", random)];
    // 800 draws over four keys give about 200 each, with a deviation near 12.
    EXPECT_NEAR(seen["cue_cobalt"], 200, 60);
    EXPECT_NEAR(seen["glove"], 200, 60);
    EXPECT_NEAR(seen["cue_oak"] + seen["cue_birch"], 200, 60);
    EXPECT_NEAR(seen[""], 200, 60); // the legendary draw with chance 0
    RandomModel m(100.0f, {"a"});
    // AddItens appends in order, while SetItens below drops what was there.
    m.AddItens({"b", "c"});
    EXPECT_EQ(m.Itens(), (std::vector<std::string>{"a", "b", "c"}));
    m.SetItens({"z"});
    EXPECT_EQ(m.Itens(), (std::vector<std::string>{"z"}));
}

} // namespace
