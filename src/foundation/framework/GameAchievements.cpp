/*
 * Keeps the achievements in definition order and decides when they complete. DefineAchievement
 * binds one to its game-value properties, the CheckComplete calls latch and report those whose
 * properties are all achieved, and GetData and SetData carry the achieved flags to and from a
 * save. An id index leads to positions in the list, so both containers must change together.
 */
#include "foundation/framework/GameAchievements.h"

#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"

#include <cstdio>

namespace Plimber::Game {

// Latches the flag, so a second check returns false until SetAchieved(false) clears it. With no
// properties the loop finds nothing unmet and the first check succeeds.
bool GAAchievement::CheckAchieved() {
    if (m_achieved) return false;
    for (const auto& p : m_properties)
        if (!p.achieved()) return false;
    m_achieved = true;
    return true;
}

float GAAchievement::GetProgress() const {
    if (m_properties.empty()) return m_achieved ? 1.0f : 0.0f;
    float sum = 0.0f;
    for (const auto& p : m_properties)
        sum += p.progress();
    // Properties at 1.0 and 0.5 give 1.5 / 2 = 0.75. The empty case has returned above, which
    // keeps the divisor from being zero.
    return sum / static_cast<float>(m_properties.size());
}

std::string GAAchievement::ToString() const {
    char pct[32];
    std::snprintf(pct, sizeof pct, "%.2f%%", static_cast<double>(GetProgress()) * 100.0);
    return "(" + m_name + "[id:" + m_id + " " + m_otherId + " a:" + (m_achieved ? "True" : "False") + " p:" + pct +
           "])";
}

GameAchievements& GameAchievements::instance() {
    static GameAchievements achievements;
    return achievements;
}

// Sets a flag and nothing more; definitions and checks here do not depend on it.
void GameAchievements::Init() {
    auto& self = instance();
    if (self.m_initialized) {
        if (DebugU::enabled())
            engine::Log::Warning("[GameAchievements] GameAchievements instance already initialized;");
        return;
    }
    self.m_initialized = true;
}

void GameAchievements::DefineAchievement(const std::string& id, const std::string& name, const std::string& description,
                                         uint16_t groupTag, const std::vector<std::string>& propertyIds) {
    DefineAchievement(id, "", name, description, groupTag, propertyIds);
}

void GameAchievements::DefineAchievement(const std::string& id, const std::string& otherId, const std::string& name,
                                         const std::string& description, uint16_t groupTag,
                                         const std::vector<std::string>& propertyIds) {
    // The properties are resolved and the id tested before either container changes, so a
    // duplicate id throws and leaves the existing definition as it was.
    auto properties = GameValues::GetProperties(propertyIds);
    auto& self = instance();
    if (self.m_index.count(id)) throw std::invalid_argument("achievement key[" + id + "] is already defined;");
    // The size before the append is the position the new achievement will take.
    self.m_index.emplace(id, self.m_achievements.size());
    self.m_achievements.emplace_back(id, otherId, name, description, groupTag, std::move(properties));
}

// Tag 0 selects every group. The group test comes first because CheckAchieved changes state: an
// achievement of another group must not be latched unreported. The returned pointers point into
// the list and can be invalidated by a later DefineAchievement or by ClearForTests.
std::vector<GAAchievement*> GameAchievements::CheckCompleteAchievements(uint16_t groupTag) {
    std::vector<GAAchievement*> done;
    for (auto& a : instance().m_achievements)
        if ((groupTag == 0 || a.groupTag() == groupTag) && a.CheckAchieved()) done.push_back(&a);
    return done;
}

void GameAchievements::CheckCompleteAchievements(uint16_t groupTag,
                                                 const std::function<void(GAAchievement&)>& listener) {
    // Completion is latched before the listener is looked at, so calling with an empty listener
    // still uses up the report.
    auto done = CheckCompleteAchievements(groupTag);
    if (!listener) return;
    for (auto* a : done)
        listener(*a);
}

std::vector<GAAchievement*> GameAchievements::GetAchievements() {
    std::vector<GAAchievement*> all;
    for (auto& a : instance().m_achievements)
        all.push_back(&a);
    return all;
}

// Clears flags but keeps definitions; an achievement whose properties still hold is reported again
// by the next check.
void GameAchievements::ResetAchievements() {
    for (auto& a : instance().m_achievements)
        a.SetAchieved(false);
}

void GameAchievements::SetAchievementValue(std::string_view id, bool value) {
    auto it = m_index.find(std::string(id));
    if (it == m_index.end()) throw KeyNotFoundError("achievement key[" + std::string(id) + "] was not found;");
    m_achievements[it->second].SetAchieved(value);
}

std::vector<GameAchievements::GAAchievementData> GameAchievements::GetData() {
    std::vector<GAAchievementData> out;
    for (const auto& a : instance().m_achievements)
        out.push_back({a.id(), a.achieved() ? 1 : 0});
    return out;
}

void GameAchievements::SetData(const std::vector<GAAchievementData>* data) {
    if (!data) return;
    auto& self = instance();
    for (const auto& d : *data) {
        // Tested here because SetAchievementValue throws on an unknown id, which would stop the
        // rest of the records from loading. Achievements absent from the data keep their current
        // flag.
        if (!self.m_index.count(d.i)) {
            engine::Log::Warning("[GameAchievements] saved achievement '" + d.i + "' is no longer defined; skipped");
            continue;
        }
        self.SetAchievementValue(d.i, d.achievementAchieved());
    }
}

std::string GameAchievements::ToString() {
    std::string s = "achievements:[";
    for (const auto& a : instance().m_achievements)
        s += a.ToString();
    return s + "]";
}

void GameAchievements::ClearForTests() {
    auto& self = instance();
    self.m_achievements.clear();
    self.m_index.clear();
    self.m_initialized = false;
}

} // namespace Plimber::Game
