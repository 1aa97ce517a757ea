/*
 * Builds a pool level from a seed and writes its settings into a career card. BuildLevel restarts
 * the generator from the seed, draws the settings, clears the last layout, places obstacles and
 * formations or a curve, and then turns these into named balls with positions. The steps share one
 * generator and the member fields, so their order decides the result. Apply is a separate step
 * that uses the settings of the last build, and LevelToText exports the cards whether or not a
 * level was built.
 */
#include "devtools/LevelBuilder.h"

#include "data/LevelsTableText.h"
#include "data/MatchCardData.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Korvane::Rackline::LevelBuilder {

namespace {

// Three anchors make two spans, so the curve gets 2 * 16 + 1 = 33 points.
constexpr int SAMPLES_PER_SPAN = 16;

std::vector<std::string> Balls(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers)
        out.push_back("Ball (" + std::to_string(n) + ")");
    return out;
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between them.
engine::Vec3 CatmullRom(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, const engine::Vec3& p3,
                        float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Points along a smooth curve through the anchors, evenly spaced by length.
std::vector<engine::Vec3> SampleCurve(const std::vector<engine::Vec3>& anchors) {
    std::vector<engine::Vec3> dense;
    // Without a span there is nothing to sample. From here on there are at least 17 dense points,
    // so the j - 1 and j used below both exist.
    if (anchors.size() < 2) return anchors;
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        // The first and last spans have no outer neighbour, so the end anchor stands in for it.
        const engine::Vec3& p0 = anchors[i == 0 ? 0 : i - 1];
        const engine::Vec3& p3 = anchors[std::min(i + 2, anchors.size() - 1)];
        for (int s = 0; s < SAMPLES_PER_SPAN; ++s)
            dense.push_back(CatmullRom(p0, anchors[i], anchors[i + 1], p3, float(s) / SAMPLES_PER_SPAN));
    }
    // Each span stops at 15/16, so the last anchor has to be added by hand.
    dense.push_back(anchors.back());
    // Running length up to each dense point; it never falls, which the search below relies on.
    std::vector<float> length(dense.size(), 0.0f);
    for (size_t i = 1; i < dense.size(); ++i)
        length[i] = length[i - 1] + glm::length(dense[i] - dense[i - 1]);
    std::vector<engine::Vec3> even;
    const size_t count = dense.size();
    // j isn't reset for each k, because the wanted length only grows. With 33 points and a length
    // of 8, k = 16 looks for length 4.
    for (size_t k = 0, j = 1; k < count; ++k) {
        const float at = count > 1 ? length.back() * float(k) / float(count - 1) : 0.0f;
        while (j + 1 < count && length[j] < at)
            ++j;
        const float span = length[j] - length[j - 1];
        // Anchors on the same spot give a zero span, and the test avoids dividing by it.
        const float f = span > 0.0f ? std::clamp((at - length[j - 1]) / span, 0.0f, 1.0f) : 0.0f;
        even.push_back(dense[j - 1] + (dense[j] - dense[j - 1]) * f);
    }
    return even;
}

} // namespace

LevelBuilder::LevelBuilder() {
    solidBalls = Balls({1, 2, 3, 4, 5, 6, 7});
    stripeBalls = Balls({9, 10, 11, 12, 13, 14, 15});
    orderedBalls = Balls({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15});
    // Low and high numbers alternate, so an even count of balls up to 14 takes the same number
    // from each group.
    standardBalls = Balls({1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15});
    customBalls = standardBalls;
    const float d = 0.8f; // a ball's width and a little air
    // Slots are offsets from the template's origin, which Position moves onto the table.
    lineFormations = {{"Line3", {{-d, 0, 0}, {0, 0, 0}, {d, 0, 0}}},
                      {"Column4", {{0, 0, -1.5f * d}, {0, 0, -0.5f * d}, {0, 0, 0.5f * d}, {0, 0, 1.5f * d}}}};
    shapeFormations = {{"Triangle3", {{0, 0, 0}, {d, 0, 0.5f * d}, {d, 0, -0.5f * d}}},
                       {"Square4", {{0, 0, 0}, {d, 0, 0}, {0, 0, d}, {d, 0, d}}}};
    curveFormations = {{"Arc3", {{-d, 0, 0}, {0, 0, 0.5f * d}, {d, 0, 0}}}};
    spreadFormations = {{"Pair2", {{-2 * d, 0, 0}, {2 * d, 0, 0}}}};
}

void LevelBuilder::GenerateRandomSeed() {
    // Starts at 0, so it never gives the -1 that BuildLevel takes as no seed. It draws from the
    // same generator that BuildLevel restarts.
    seed = m_random.Range(0, INT_MAX);
}

bool LevelBuilder::BuildLevel() {
    if (seed == -1) {
        engine::Log::Info("Insert or generate a seed.");
        return false;
    }
    // The same seed with the same inputs repeats the level. Adding, removing or moving a draw
    // shifts the ones after it and so changes the levels of existing seeds.
    m_random.InitState(static_cast<uint32_t>(seed));
    // Must come before the placing, which reads ballsTotal and splineAnchors.
    DrawSettings();
    ClearTable();
    if (!PlaceObstacle() || !PlaceFormations()) return false;
    return FillBalls();
}

void LevelBuilder::DrawSettings() {
    if (randomRule) gameRule = static_cast<GameRule>(m_random.Range(0, 3));
    // The upper bound of a whole-number draw is left out, so + 1 lets ballsMax itself come up.
    ballsTotal = m_random.Range(ballsMin, ballsMax + 1);
    // A mirrored curve shares its balls between two halves, so an odd count goes up by one: 7
    // becomes 8, even when ballsMax is 7.
    if (ballsTotal % 2 == 1 && splinesType != SplinesType::Simple) ++ballsTotal;
    // An override of 0 or more skips the draw, so setting one also changes what the later draws
    // give. The count used here is the one before the rule's own rounding below.
    shoots = shootsOverride >= 0 ? shootsOverride : m_random.Range(shootsMarginMin, shootsMarginMax) + ballsTotal;
    switch (gameRule) {
    case GameRule::Standard:
        ballsTotal += ballsTotal % 2;
        break;
    case GameRule::Simple:
        ballsTotal += ballsTotal % 2;
        shoots = 0;
        break;
    case GameRule::Solo:
        shoots = 0;
        break;
    case GameRule::NoGuideLine:
        break;
    }
    // Drawing in tens keeps the target a multiple of ten: a draw of 7 gives 70. Standard and Solo
    // draw it too and drop it on the next line.
    const int32_t points = pointsTargetOverride >= 0 ? pointsTargetOverride
                                                     : 10 * m_random.Range(pointsTargetMin / 10, pointsTargetMax / 10);
    pointsTarget = gameRule == GameRule::Standard || gameRule == GameRule::Solo ? 0 : points;
    table = TableIndex(levelToReplace);
    // Every cue can be drawn, the last one too.
    if (!cueIds.empty()) CueID = cueIds[m_random.Range(0, static_cast<int>(cueIds.size()))];
    holeType = pointsTarget > 0 || !blockedHolesOverride.empty() ? HolesTypes::Blocked : HolesTypes::None;
    splineAnchors = m_random.Range(splineAnchorsMin, splineAnchorsMax);
}

void LevelBuilder::ClearTable() {
    placed.clear();
    curve.clear();
    curveCopy.clear();
    level.clear();
}

bool LevelBuilder::PlaceObstacle() {
    if (m_random.Range(0, 10) > obstaclesChance) return true;
    // Tested after the chance draw, so an empty list still uses up one number. Having no obstacle
    // is not a failure.
    if (obstacles.empty()) return true;
    Position(obstacles[m_random.Range(0, static_cast<int>(obstacles.size()))]);
    return true;
}

bool LevelBuilder::PlaceFormations() {
    ballsCurrent = 0;
    if (ballsTotal <= 0) return true;
    // The order matters: the drawn number picks the list, so swapping two changes the levels of
    // existing seeds.
    const std::vector<FormationTemplate>* lists[] = {&curveFormations, &lineFormations, &shapeFormations,
                                                     &spreadFormations};
    // The cap ends the loop when the drawn formations have no slots. The last formation is not cut
    // to fit: at 7 of 8 balls, a Line3 brings the count to 10.
    for (int tries = 0; tries < 100 && ballsCurrent < ballsTotal; ++tries) {
        if (splinesType == SplinesType::None) {
            const std::vector<FormationTemplate>& list = *lists[m_random.Range(0, 4)];
            if (list.empty()) {
                engine::Log::Error("[LevelBuilder] a formation list drawn for the level is empty");
                return false;
            }
            const FormationTemplate& t = list[m_random.Range(0, static_cast<int>(list.size()))];
            ballsCurrent += static_cast<int32_t>(t.slots.size());
            Position(t);
            continue;
        }
        curve.clear();
        curveCopy.clear();
        float width = bottomRight.x - topLeft.x;
        float depth = bottomRight.z - topLeft.z;
        // The anchors stay in the half next to topLeft, and the mirrored copy below fills the
        // other half.
        if (splinesType == SplinesType::SymmetricVertical) depth *= 0.5f;
        if (splinesType == SplinesType::SymmetricHorizontal) width *= 0.5f;
        std::vector<engine::Vec3> anchors;
        for (int i = 0; i < splineAnchors; ++i) {
            const float x = topLeft.x + m_random.Range(0.0f, width);
            const float z = topLeft.z + m_random.Range(0.0f, depth);
            anchors.emplace_back(x, topLeft.y, z);
        }
        // Fewer than two anchors come back unchanged, so with none the curve is empty and
        // FillBalls puts no balls on it.
        curve = SampleCurve(anchors);
        // The copy mirrors the curve across the middle of the area.
        const engine::Vec3 middle = 0.5f * (topLeft + bottomRight);
        if (splinesType == SplinesType::SymmetricHorizontal)
            for (const engine::Vec3& p : curve)
                curveCopy.emplace_back(2.0f * middle.x - p.x, p.y, p.z);
        if (splinesType == SplinesType::SymmetricVertical)
            for (const engine::Vec3& p : curve)
                curveCopy.emplace_back(p.x, p.y, 2.0f * middle.z - p.z);
        // One curve carries all the balls, so this ends the loop after a single pass.
        ballsCurrent = ballsTotal;
    }
    return true;
}

void LevelBuilder::Position(const FormationTemplate& t) {
    engine::Log::Info("PositionGoOnTable: " + t.name);
    // The footprint over the slots, measured from the template's own origin.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const engine::Vec3& s : t.slots) {
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minZ = std::min(minZ, s.z);
        maxZ = std::max(maxZ, s.z);
    }
    // Line3 reaches from -0.8 to 0.8, so w is 1.6 and its origin stays 0.8 inside both x edges.
    const float w = maxX - minX, d = maxZ - minZ;
    // The z inset is subtracted here and added at the end, so topLeft is taken to have the larger
    // z.
    const engine::Vec3 start(topLeft.x + w / 2, topLeft.y, topLeft.z - d / 2);
    const engine::Vec3 end(bottomRight.x - w / 2, topLeft.y, bottomRight.z + d / 2);
    const float a = m_random.Range(0.0f, 1.0f);
    const float b = m_random.Range(0.0f, 1.0f);
    // Keeps a pointer to the template, so the formation and obstacle lists must not change until
    // FillBalls has read placed.
    placed.push_back({&t, start + engine::Vec3(a * (end.x - start.x), 0.0f, b * (end.z - start.z))});
}

const std::vector<std::string>* LevelBuilder::BallList() {
    // Overwrites the chosen filling rule, and the change stays for later builds under other game
    // rules.
    if (gameRule == GameRule::Standard) ballsFillingRule = BallsFillingRule::Standard;
    switch (ballsFillingRule) {
    case BallsFillingRule::SolidOnly:
        return &solidBalls;
    case BallsFillingRule::StripedOnly:
        return &stripeBalls;
    case BallsFillingRule::Standard:
        return &standardBalls;
    case BallsFillingRule::Custom:
        return &customBalls;
    case BallsFillingRule::Random:
    case BallsFillingRule::Ordered:
        break;
    }
    return &orderedBalls;
}

bool LevelBuilder::FillBalls() {
    level.clear();
    // Indexed by the value of splinesType, so the names must keep the order of that enum.
    static const char* TYPE_NAMES[] = {"None", "Simple", "SymmetricVertical", "SymmetricHorizontal"};
    levelName = "Level " + std::to_string(levelToReplace) + " Format - " + std::to_string(seed) + " - " +
                TYPE_NAMES[static_cast<int>(splinesType)];
    for (const Placed& p : placed)
        if (p.source->IsObstacle()) level.push_back({p.source->name, p.position, 1.0f, 0.0f});
    const std::vector<std::string>& balls = *BallList();
    if (balls.empty()) {
        engine::Log::Error("[LevelBuilder] the ball list for this rule is empty; no balls placed");
        return false;
    }
    size_t next = 0;
    for (const Placed& p : placed) {
        if (p.source->IsObstacle()) continue;
        // Balls are handed out in list order across the formations, starting over at the end: with
        // 14 names, the 15th slot gets the first name again.
        for (const engine::Vec3& slot : p.source->slots)
            level.push_back({balls[next++ % balls.size()], p.position + slot, 1.0f, 0.0f});
    }
    if (!curve.empty() && ballsTotal > 0) {
        const bool copy = !curveCopy.empty();
        // With 33 points and 8 balls the step is 4.125, giving points 0, 4, 8 and so on up to 28.
        // With a copy it doubles to 8.25, because each curve takes only every second ball: points
        // 0, 8, 16 and 24 on both.
        const float step = float(curve.size()) / float(ballsTotal) * (copy ? 2.0f : 1.0f);
        for (int32_t i = 0; i < ballsTotal; ++i) {
            const std::vector<engine::Vec3>& points = copy && i % 2 == 1 ? curveCopy : curve;
            const int32_t k = copy ? i / 2 : i;
            const size_t at = std::min(points.size() - 1, static_cast<size_t>(std::floor(step * float(k))));
            level.push_back({balls[static_cast<size_t>(i) % balls.size()], points[at], 1.0f, 0.0f});
        }
    }
    // The black ball is in none of the built-in lists, so it is added here for Standard only.
    if (gameRule == GameRule::Standard) AddBall(blackBall, true, true);
    AddBall(whiteBall, randomizeWhitePosition, false);
    return true;
}

// An axis that isn't random uses the middle of the area and draws no number.
void LevelBuilder::AddBall(const std::string& name, bool randomX, bool randomZ) {
    const float a = randomX ? m_random.Range(0.0f, 1.0f) : 0.5f;
    const float b = randomZ ? m_random.Range(0.0f, 1.0f) : 0.5f;
    level.push_back({name,
                     topLeft + engine::Vec3(a * (bottomRight.x - topLeft.x), 0.0f, b * (bottomRight.z - topLeft.z)),
                     1.0f, 0.0f});
}

// Writes into an existing card only. With 10 cards, levels 1 to 10 are accepted; 11 and anything
// below 1 end in the message about adding a node, and 12 is invalid.
bool LevelBuilder::Apply() {
    if (!cards) {
        engine::Log::Error("[LevelBuilder] no career cards to write into");
        return false;
    }
    const int32_t count = static_cast<int32_t>(cards->size());
    const int32_t n = levelToReplace < 1 ? count + 1 : levelToReplace;
    if (n > count + 1) {
        engine::Log::Error("Invalid level number to replace/create");
        return false;
    }
    if (n == count + 1) {
        engine::Log::Error("Add new node manually for level " + std::to_string(n));
        return false;
    }
    MatchCardData* card = (*cards)[n - 1].get();
    if (!card) {
        engine::Log::Error("Invalid level number to replace/create");
        return false;
    }
    // A shuffle from the back, where i + 1 lets an entry stay in place. It carries on with the
    // build's generator, so applying twice can give different hole points.
    int order[6] = {0, 1, 2, 3, 4, 5};
    for (int i = 5; i > 0; --i)
        std::swap(order[i], order[m_random.Range(0, i + 1)]);
    card->Title("Level " + std::to_string(n));
    MatchDetails& d = card->details();
    d.id(RoomId(n));
    d.table(table);
    d.maxShots(shoots);
    d.PointsTarget(pointsTarget);
    d.rule(gameRule);
    MatchDetails::HolePointsList holes;
    // Holes count from 1 and order from 0. Without the shuffle they score 10 to 60 in turn; with
    // it, the same six values are dealt out, so order[0] = 3 gives hole 1 a score of 40.
    for (int i = 1; i <= 6; ++i)
        holes.emplace_back(i, randomHolePoints ? 10 * (order[i - 1] + 1) : 10 * i);
    d.PointsPerHole(std::move(holes));
    d.holeType(holeType);
    // Without an override, this leaves the card's own blocked holes as they are.
    if (!blockedHolesOverride.empty()) d.blockedHoles(blockedHolesOverride);
    d.CueID(CueID);
    return true;
}

void LevelBuilder::ChangeType() {
    splinesType = static_cast<SplinesType>((static_cast<int>(splinesType) + 1) % 4);
}

void LevelBuilder::ChangeSequence() {
    ballsFillingRule = static_cast<BallsFillingRule>((static_cast<int>(ballsFillingRule) + 1) % 6);
}

void LevelBuilder::LevelToText() {
    if (!cards) {
        engine::Log::Error("[LevelBuilder] no career cards to export");
        return;
    }
    // Numbers are written again in the table's own form (three decimals, '.'); a formation the
    // table can't read is kept as it is rather than cut down.
    std::vector<std::shared_ptr<MatchCardData>> copies;
    copies.reserve(cards->size());
    for (const auto& card : *cards) {
        if (!card) {
            // An empty place is kept so that the copies line up with the cards by index.
            copies.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<MatchCardData>(*card);
        const std::string& text = card->details().Formation();
        if (FormationString::Problem(text).empty())
            copy->details().Formation(FormationString::Write(FormationString::Parse(text)));
        copies.push_back(std::move(copy));
    }
    levelsText = LevelsTableText::MakeLevelsCSV(copies);
}

// Five levels share a table and seven tables repeat: 11 to 15 give 0, 16 to 20 give 1, and 46 is
// back at 0. Levels below 11 also end at 0. With a tableCount of 3, level 26 would give 3 and is
// held to 2.
int32_t LevelBuilder::TableIndex(int32_t levelNumber) const {
    const int32_t index = ((levelNumber - 11) / 5) % 7;
    return std::clamp(index, 0, std::max(0, std::min(tableCount, 7) - 1));
}

// Level 7 becomes 10700, 12 becomes 11200 and 123 becomes 112300; the padding keeps one-digit
// levels at the same length as two-digit ones.
int32_t LevelBuilder::RoomId(int32_t levelNumber) {
    std::string digits = std::to_string(levelNumber);
    if (digits.size() < 2) digits = "0" + digits;
    return std::stoi("1" + digits + "00");
}

// Scales, rounds to a whole number and scales back: 1.23456 with 3 places goes through 1235 to
// 1.235.
float LevelBuilder::LimitDecimalPlaces(float value, int places) {
    const double scale = std::pow(10.0, places);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

} // namespace Korvane::Rackline::LevelBuilder
