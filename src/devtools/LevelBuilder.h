#pragma once

#include "data/FormationString.h"
#include "data/GameRule.h"
#include "data/HolesTypes.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

class MatchCardData;

namespace Korvane::Rackline::LevelBuilder {

enum class SplinesType { None = 0, Simple = 1, SymmetricVertical = 2, SymmetricHorizontal = 3 };
enum class BallsFillingRule { Random = 0, SolidOnly = 1, StripedOnly = 2, Ordered = 3, Standard = 4, Custom = 5 };

// A formation or obstacle template: ball slots relative to where it is placed.
struct FormationTemplate {
    std::string name;
    std::vector<engine::Vec3> slots;
    bool IsObstacle() const { return name.find("Obstacle") != std::string::npos; }
};

// Lays out a random career level from a seed, writes its settings into a career card and exports
// the career cards as lines of the "levels" table. One seed with one set of settings gives one level.
class LevelBuilder {
public:
    // The career cards edited and exported, and the ids of the "cues" rows in table order.
    std::vector<std::shared_ptr<MatchCardData>>* cards = nullptr;
    std::vector<std::string> cueIds;
    int32_t tableCount = 7;
    std::string levelsText;

    int32_t seed = -1;
    int32_t levelToReplace = 0;
    bool randomRule = false;
    GameRule gameRule = GameRule::Solo;
    int32_t ballsMin = 7, ballsMax = 15;
    int32_t shootsMarginMin = 0, shootsMarginMax = 0;
    SplinesType splinesType = SplinesType::None;
    int32_t splineAnchorsMin = 3, splineAnchorsMax = 6;
    BallsFillingRule ballsFillingRule = BallsFillingRule::Random;
    std::string blackBall = "Ball (8)", whiteBall = "Ball (0)";
    bool randomizeWhitePosition = false;
    std::vector<std::string> solidBalls, stripeBalls, orderedBalls, standardBalls, customBalls;
    bool randomHolePoints = false;
    int32_t pointsTargetMin = 0, pointsTargetMax = 0;
    int32_t shootsOverride = -1, pointsTargetOverride = -1;
    std::vector<int32_t> blockedHolesOverride;
    int32_t obstaclesChance = 3;
    std::vector<FormationTemplate> obstacles;
    std::vector<FormationTemplate> curveFormations, lineFormations, shapeFormations, spreadFormations;
    // Corners of the playing area, in formation coordinates.
    engine::Vec3 topLeft{-28.0f, 0.5f, 8.0f};
    engine::Vec3 bottomRight{8.0f, 0.5f, -8.0f};

    // The working values of the last build.
    int32_t ballsTotal = 0, ballsCurrent = 0, shoots = 0, pointsTarget = 0, splineAnchors = 0, table = 0;
    std::string CueID;
    HolesTypes holeType = HolesTypes::None;
    std::string levelName;
    // What the last build placed, and the balls of the level in the order they were added.
    struct Placed {
        const FormationTemplate* source;
        engine::Vec3 position;
    };
    std::vector<Placed> placed;
    std::vector<engine::Vec3> curve, curveCopy;
    std::vector<FormationEntry> level;

    // Ball lists and a few formation templates to start from.
    LevelBuilder();

    void GenerateRandomSeed();
    // False (with a log line) when nothing was built.
    bool BuildLevel();
    bool FillBalls();
    void ClearTable();
    // False (with a log line) when no card was written.
    bool Apply();
    void ChangeType();
    void ChangeSequence();
    void LevelToText();
    // The built level in the levels table's formation form.
    std::string FormationText() const { return FormationString::Write(level); }

    // ((n - 11) / 5) mod 7, kept within the tables that exist.
    int32_t TableIndex(int32_t levelNumber) const;
    static int32_t RoomId(int32_t levelNumber);
    static float LimitDecimalPlaces(float value, int places);

private:
    void DrawSettings();
    bool PlaceObstacle();
    bool PlaceFormations();
    void Position(const FormationTemplate& t);
    void AddBall(const std::string& name, bool randomX, bool randomZ);
    const std::vector<std::string>* BallList();
    engine::Random m_random;
};

} // namespace Korvane::Rackline::LevelBuilder
