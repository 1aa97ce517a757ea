#pragma once

#include "data/BallsFormation.h"
#include "data/GameRule.h"
#include "devtools/PhysicsSerializable.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameManager;

namespace Korvane::GameEditor {

// Restarts the running match with typed limits, a formation and a rule, and keeps them as presets.
class MatchEditor : public Debuggers::Physics::PhysicsSerializable {
public:
    struct MatchData {
        static constexpr const char* TYPE_NAME = "MatchData";
        int32_t maxShots = 0;
        int32_t timeLimit = 0;
        int32_t pointTarget = 0;
        std::string ballFormation;
        int32_t gameRule = 0;

        nlohmann::ordered_json ToJson() const;
        static std::optional<MatchData> FromJson(const nlohmann::json& json);
    };

    GameManager* gameManager = nullptr;
    // The three number fields as typed.
    std::string maxShots, timeLimit, pointTarget;
    // The formation list: its options are the template names; -1 when nothing is chosen.
    bool hasFormationList = true;
    std::vector<std::string> formationOptions;
    int formationChoice = -1;
    // The rule list; without it the rule is the match's own.
    bool hasRuleList = true;
    int ruleChoice = 0;
    std::vector<BallsFormation> prefabs;
    // The rule of the match on the table, asked only without a rule list.
    std::function<GameRule()> matchRule;

    // The record of the fields; none (with a log line) when a number field holds something else.
    std::optional<MatchData> ToData() const;
    // False when nothing was restarted.
    bool ReloadScene();
    void UpdateDropdownList();
    void Show(const MatchData& data);

    void StartUI() override {}
    using Debuggers::Physics::PhysicsSerializable::Load;
    using Debuggers::Physics::PhysicsSerializable::Save;
    void Save() override;
    void Load() override;
    void Restore() override {}

    // Decimal integer, empty as 0; none for anything else.
    static std::optional<int32_t> ParseField(const std::string& text);
};

} // namespace Korvane::GameEditor
