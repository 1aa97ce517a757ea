/*
 * Turns the typed limits, the chosen formation and the rule into one MatchData record, which
 * either restarts the match or becomes a numbered preset. ToData is the way out of the fields,
 * used by ReloadScene and Save, and it yields nothing once a number fails to parse. Show is the
 * way back, fed by Load. The formation is a template name in the record but an index into prefabs
 * in the panel.
 */
#include "devtools/MatchEditor.h"

#include "devtools/PresetFields.h"
#include "engine/core/Log.h"
#include "match/GameManager.h"

#include <charconv>

namespace Korvane::GameEditor {

using Debuggers::Physics::PresetFields;

nlohmann::ordered_json MatchEditor::MatchData::ToJson() const {
    return {{"maxShots", maxShots},
            {"timeLimit", timeLimit},
            {"pointTarget", pointTarget},
            {"ballFormation", ballFormation},
            {"gameRule", gameRule}};
}

std::optional<MatchEditor::MatchData> MatchEditor::MatchData::FromJson(const nlohmann::json& json) {
    MatchData d;
    const bool ok =
        PresetFields::Read(json, "maxShots", d.maxShots) && PresetFields::Read(json, "timeLimit", d.timeLimit) &&
        PresetFields::Read(json, "pointTarget", d.pointTarget) &&
        PresetFields::Read(json, "ballFormation", d.ballFormation) && PresetFields::Read(json, "gameRule", d.gameRule);
    return ok ? std::optional<MatchData>(d) : std::nullopt;
}

std::optional<int32_t> MatchEditor::ParseField(const std::string& text) {
    if (text.empty()) return 0;
    int32_t value = 0;
    // from_chars takes a minus but no leading plus, so the plus is stepped over: "+12" gives 12.
    // Leftover text ("12a"), a lone "+", a leading space or a number beyond int32_t gives none.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || p != end || begin == end) return std::nullopt;
    return value;
}

std::optional<MatchEditor::MatchData> MatchEditor::ToData() const {
    MatchData d;
    // Each row holds references, so f.out writes straight into d although f itself is const.
    const struct {
        const std::string& text;
        int32_t& out;
        const char* name;
    } fields[] = {
        {maxShots, d.maxShots, "shots"}, {timeLimit, d.timeLimit, "time"}, {pointTarget, d.pointTarget, "points"}};
    for (const auto& f : fields) {
        const std::optional<int32_t> v = ParseField(f.text);
        if (!v) {
            engine::Log::Error(std::string("[MatchEditor] the ") + f.name + " field '" + f.text +
                               "' is not a whole number");
            return std::nullopt;
        }
        f.out = *v;
    }
    if (hasFormationList && formationChoice >= 0 && formationChoice < static_cast<int>(prefabs.size()))
        d.ballFormation = prefabs[formationChoice].templateName;
    if (hasRuleList)
        d.gameRule = ruleChoice;
    else
        d.gameRule = static_cast<int32_t>(matchRule ? matchRule() : GameRule::Standard);
    return d;
}

// The fields are parsed before the match is touched, so a bad number leaves it running as it was.
// Without a valid choice formation stays null; otherwise it points into prefabs.
bool MatchEditor::ReloadScene() {
    if (!gameManager) return false;
    const std::optional<MatchData> d = ToData();
    if (!d) return false;
    const BallsFormation* formation = nullptr;
    if (hasFormationList && formationChoice >= 0 && formationChoice < static_cast<int>(prefabs.size()))
        formation = &prefabs[formationChoice];
    return gameManager->SoftReset(d->maxShots, d->timeLimit, d->pointTarget, static_cast<GameRule>(d->gameRule),
                                  formation);
}

void MatchEditor::UpdateDropdownList() {
    formationOptions.clear();
    for (const BallsFormation& p : prefabs)
        formationOptions.push_back(p.templateName);
}

void MatchEditor::Save() {
    if (const std::optional<MatchData> d = ToData()) PhysicsSerializable::Save(*d);
}

void MatchEditor::Load() {
    if (const std::optional<MatchData> d = PhysicsSerializable::Load<MatchData>()) Show(*d);
}

void MatchEditor::Show(const MatchData& d) {
    // A negative number leaves its field as typed, while a key missing from the preset arrives as
    // 0 and is shown as "0".
    if (d.maxShots >= 0) maxShots = std::to_string(d.maxShots);
    if (d.timeLimit >= 0) timeLimit = std::to_string(d.timeLimit);
    if (d.pointTarget >= 0) pointTarget = std::to_string(d.pointTarget);
    // A name that no prefab carries leaves the earlier choice standing; if several prefabs share
    // it, the last one wins.
    if (hasFormationList)
        for (size_t i = 0; i < prefabs.size(); ++i)
            if (prefabs[i].templateName == d.ballFormation) formationChoice = static_cast<int>(i);
    // Only the four rules the list offers.
    if (hasRuleList && d.gameRule >= 0 && d.gameRule <= 3) ruleChoice = d.gameRule;
}

} // namespace Korvane::GameEditor
