#pragma once

#include "data/AIData.h"
#include "data/BallsFormation.h"
#include "data/GameRule.h"
#include "data/HoleData.h"
#include "data/LevelState.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Material;
}
class MatchCardData;

namespace Korvane::Core::Data {

// One career level as a plain record: its state, prices, limits, table, formation, pockets and
// opponent, and the position of its career card in the catalogue.
class LevelData {
public:
    LevelData(LevelState state, int32_t reward, int32_t cost, int32_t xp, ::GameRule gameRule, int32_t timeLimit,
              int32_t maxShots, int32_t targetPoints, std::shared_ptr<engine::Material> tableMaterialOverride,
              ::BallsFormation ballsFormation, std::vector<HoleData> holes, AIData ai)
        : state(state), reward(reward), cost(cost), xp(xp), gameRule(gameRule), timeLimit(timeLimit),
          maxShots(maxShots), targetPoints(targetPoints), tableMaterialOverride(std::move(tableMaterialOverride)),
          ballsFormation(std::move(ballsFormation)), holes(std::move(holes)), ai(std::move(ai)) {}

    LevelState State() const { return state; }
    int32_t Reward() const { return reward; }
    int32_t Cost() const { return cost; }
    int32_t Xp() const { return xp; }
    ::GameRule GameRule() const { return gameRule; }
    int32_t TimeLimit() const { return timeLimit; }
    int32_t MaxShots() const { return maxShots; }
    int32_t TargetPoints() const { return targetPoints; }
    const std::shared_ptr<engine::Material>& TableMaterialOverride() const { return tableMaterialOverride; }
    const ::BallsFormation& BallsFormation() const { return ballsFormation; }
    const std::vector<HoleData>& Holes() const { return holes; }
    const AIData& Ai() const { return ai; }
    int32_t MatchDetailsID() const { return matchDetailsID; }
    // The career card at position MatchDetailsID of the catalogue; none without a catalogue or
    // when the position is outside its list.
    ::MatchCardData* MatchCardData() const;

private:
    LevelState state;
    int32_t reward;
    int32_t cost;
    int32_t xp;
    ::GameRule gameRule;
    int32_t timeLimit;
    int32_t maxShots;
    int32_t targetPoints;
    std::shared_ptr<engine::Material> tableMaterialOverride;
    ::BallsFormation ballsFormation;
    std::vector<HoleData> holes;
    AIData ai;
    int32_t matchDetailsID = 0;
};

} // namespace Korvane::Core::Data
