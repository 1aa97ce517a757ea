/*
 * Checks that a level record gives back the values it was built with, and that it finds its career
 * card by position in the global catalogue, giving null when there is no catalogue or no card
 * there.
 */
#include "boot/Consts.h"
#include "data/Data/LevelData.h"
#include "data/GameDataBase.h"

#include <gtest/gtest.h>

#include <memory>

using Korvane::Core::Data::LevelData;

namespace {
LevelData Record() {
    BallsFormation formation;
    formation.templateName = "Diamond";
    return LevelData(LevelState::Completed, 150, 40, 12, GameRule::Simple, 90, 8, 30, nullptr, formation,
                     {HoleData(HoleData::HoleType::Forbidden, 0.0f), HoleData(HoleData::HoleType::Points, 5.0f)},
                     AIData("Rival", 3, 5, 2));
}
} // namespace

TEST(LevelDataRecord, KeepsWhatItWasMadeWithAndStartsOnTheFirstCareerCard) {
    const LevelData level = Record();
    EXPECT_EQ(level.State(), LevelState::Completed);
    EXPECT_EQ(level.Reward(), 150);
    EXPECT_EQ(level.Cost(), 40);
    EXPECT_EQ(level.Xp(), 12);
    EXPECT_EQ(level.GameRule(), GameRule::Simple);
    EXPECT_EQ(level.TimeLimit(), 90);
    EXPECT_EQ(level.MaxShots(), 8);
    EXPECT_EQ(level.TargetPoints(), 30);
    EXPECT_EQ(level.TableMaterialOverride(), nullptr);
    EXPECT_EQ(level.BallsFormation().templateName, "Diamond");
    ASSERT_EQ(level.Holes().size(), 2u);
    EXPECT_FLOAT_EQ(level.Holes()[1].PointsValue(), 5.0f);
    EXPECT_EQ(level.Ai().Name(), "Rival");
    // The constructor takes no value for this position. Starting at 0, it selects the first card
    // in the test below.
    EXPECT_EQ(level.MatchDetailsID(), 0);
}

TEST(LevelDataRecord, ItsCareerCardIsNoneWithoutACatalogueOrACardAtItsPosition) {
    const LevelData level = Record();
    EXPECT_EQ(level.MatchCardData(), nullptr) << "no catalogue";
    GameDataBase db;
    // The catalogue is looked up at each call rather than kept by the level, so the same record
    // answers differently as the global changes.
    Consts::gameDB = &db;
    EXPECT_EQ(level.MatchCardData(), nullptr) << "no career cards";
    db.m_carreerMatchData = {std::make_shared<MatchCardData>(), std::make_shared<MatchCardData>()};
    EXPECT_EQ(level.MatchCardData(), db.m_carreerMatchData[0].get());
    // The global points at a local catalogue, so it must be cleared before that goes out of scope
    // or later tests would read freed memory.
    Consts::gameDB = nullptr;
}
