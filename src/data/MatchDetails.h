#pragma once

#include "data/BallsFormation.h"
#include "data/GameRule.h"
#include "data/HolesTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CasinoData;
namespace engine {
class DataTableStore;
}

// The definition of one match: table, formation, rule, limits, pocket modifiers, stake, casino
// and the computer opponent. Career levels refresh theirs from the "levels" table at start-up.
class MatchDetails {
public:
    struct AIMatchDetails {
        int32_t aiLevel = 0;
        std::string aiName;
        std::string cueID;
        int32_t aiCue = 0;
        int32_t aiMaxLevel = 0;
        bool aiBot = false;
    };

    class HolePoints {
    public:
        HolePoints() = default;
        HolePoints(int32_t id, int32_t points) : m_id(id), m_points(points) {}
        int32_t ID() const { return m_id; }
        void ID(int32_t value) { m_id = value; }
        int32_t Points() const { return m_points; }
        void Points(int32_t value) { m_points = value; }
        bool operator==(const HolePoints&) const = default;

    private:
        int32_t m_id = 0; // pocket number, from 1
        int32_t m_points = 0;
    };
    using HolePointsList = std::vector<HolePoints>;

    MatchDetails();
    MatchDetails(int32_t table, float tableMultiplier, int32_t bet, int32_t ballsInPlay, GameRule rule, int32_t aiLevel,
                 std::string aiCue, int32_t aiMaxLevel);
    MatchDetails(int32_t table, float tableMultiplier, int32_t bet, BallsFormation ballsFormation, GameRule rule,
                 int32_t aiLevel, std::string aiCue, int32_t aiMaxLevel);
    // The replay copy: shares the pocket points list, drops the blocked pockets.
    MatchDetails(const MatchDetails& matchDetails, int32_t maxShots, int32_t timeLimit, int32_t pointsTarget,
                 BallsFormation ballsFormation, GameRule gameRule);
    MatchDetails(const MatchDetails&) = default;
    MatchDetails& operator=(const MatchDetails&) = default;

    // Refreshes a career level from its "levels" row; missing cells leave their fields alone.
    void Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID);
    void Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID, engine::DataTableStore* store);

    int32_t id() const { return m_roomId; }
    void id(int32_t value) { m_roomId = value; }
    std::string title() const;
    // The opponent's name on the versus screen and the bars: the localised title, followed by the
    // level when one is given (>= 0); a career card has no title, so it is its computer player's name.
    std::string opponentName(int level) const;
    std::string unlocalizedTitle() const { return "CLUB_" + m_title; }
    const std::string& titleKey() const { return m_title; }
    int32_t table() const { return m_table; }
    void table(int32_t value) { m_table = value; }
    float tableStatusMultiplier() const { return m_tableStatusMultiplier; }
    int32_t Cost() const { return m_cost; }
    void Cost(int32_t value) { m_cost = value; }
    int32_t maxShots() const { return m_maxShots; }
    void maxShots(int32_t value) { m_maxShots = value; }
    int32_t timeLimit() const { return m_timeLimit; }
    void timeLimit(int32_t value) { m_timeLimit = value; }
    int32_t PointsTarget() const { return m_pointsTarget; }
    void PointsTarget(int32_t value) { m_pointsTarget = value; }
    const BallsFormation& ballsFormation() const { return m_ballsFormation; }
    BallsFormation& ballsFormation() { return m_ballsFormation; }
    const std::shared_ptr<CasinoData>& Casino() const { return m_casino; }
    void Casino(std::shared_ptr<CasinoData> value) { m_casino = std::move(value); }
    HolesTypes holeType() const { return m_holeType; }
    void holeType(HolesTypes value) { m_holeType = value; }
    const std::vector<int32_t>& blockedHoles() const { return m_blockedHoles; }
    void blockedHoles(std::vector<int32_t> value) { m_blockedHoles = std::move(value); }
    const HolePointsList& PointsPerHole() const { return *m_pointsPerHole; }
    void PointsPerHole(HolePointsList value) { m_pointsPerHole = std::make_shared<HolePointsList>(std::move(value)); }
    // The list object itself: a replay copy holds the same one.
    const std::shared_ptr<HolePointsList>& PointsPerHoleList() const { return m_pointsPerHole; }
    int32_t ballsInPlay() const { return m_ballsInPlay * 2 + 2; }
    GameRule rule() const { return m_rule; }
    void rule(GameRule value) { m_rule = value; }
    bool HasAIDetails() const { return m_aiDetails.has_value(); }
    int32_t aiLevel() const { return m_aiDetails ? m_aiDetails->aiLevel : 0; }
    const std::string& aiName() const;
    // Never below 1: the match experience divides by the opponent's level.
    int32_t aiMaxLevel() const { return m_aiDetails && m_aiDetails->aiMaxLevel > 1 ? m_aiDetails->aiMaxLevel : 1; }
    const std::string& CueID() const;
    void CueID(std::string value) { AI().cueID = std::move(value); }
    int32_t AICue() const { return m_aiDetails ? m_aiDetails->aiCue : 0; }
    void AICue(int32_t value) { AI().aiCue = value; }
    bool aiBot() const { return m_aiDetails && m_aiDetails->aiBot; }
    void aiBot(bool value) { AI().aiBot = value; }
    bool ReduceShotsEvenOnValidMove() const { return m_reduceShotsEvenOnValidMove; }
    const std::string& Formation() const { return m_formation; }
    void Formation(std::string value) { m_formation = std::move(value); }

    // The rule a "levels" cell names: the three plain rules and "NoGuideLine" exactly, anything else Solo.
    static GameRule RuleFromName(std::string_view name);
    static const char* RuleName(GameRule rule);
    // Decimal integers separated by '|', each within [lo, hi], at most maxCount; none when any
    // piece is not one.
    static std::optional<std::vector<int32_t>> ParseList(std::string_view text, int32_t lo, int32_t hi,
                                                         size_t maxCount);

private:
    friend class CatalogueLoaderAccess;
    AIMatchDetails& AI() {
        if (!m_aiDetails) m_aiDetails.emplace();
        return *m_aiDetails;
    }

    int32_t m_roomId = 0;
    std::string m_title;
    int32_t m_table = 0;
    float m_tableStatusMultiplier = 1.0f;
    int32_t m_maxShots = 0;
    bool m_reduceShotsEvenOnValidMove = false;
    int32_t m_timeLimit = 0;
    int32_t m_pointsTarget = 0;
    BallsFormation m_ballsFormation;
    HolesTypes m_holeType = HolesTypes::None;
    std::vector<int32_t> m_blockedHoles;
    std::shared_ptr<HolePointsList> m_pointsPerHole = std::make_shared<HolePointsList>();
    int32_t m_ballsInPlay = 7;
    GameRule m_rule = GameRule::Standard;
    std::optional<AIMatchDetails> m_aiDetails;
    std::string m_formation;
    int32_t m_cost = 0;
    std::shared_ptr<CasinoData> m_casino;
};
