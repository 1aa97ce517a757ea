/*
 * Declares an achievement with a one-time completion flag and the registry that owns all of them.
 * Game code defines achievements through the static calls, then polls CheckCompleteAchievements,
 * which hands out pointers to the registry's own objects.
 */
#pragma once

#include "foundation/framework/GameValues.h"

#include <functional>

namespace Plimber::Game {

// Completion is a stored flag, not a live view of the properties: it stays set if a property later
// falls back, until SetAchieved changes it.
class GAAchievement {
public:
    GAAchievement(std::string id, std::string otherId, std::string name, std::string description, uint16_t groupTag,
                  std::vector<GameInternal::GVProperty> properties)
        : m_id(std::move(id)), m_otherId(std::move(otherId)), m_name(std::move(name)),
          m_description(std::move(description)), m_groupTag(groupTag), m_properties(std::move(properties)) {}

    const std::string& id() const { return m_id; }
    const std::string& otherId() const { return m_otherId; }
    const std::string& name() const { return m_name; }
    const std::string& description() const { return m_description; }
    uint16_t groupTag() const { return m_groupTag; }
    const std::vector<GameInternal::GVProperty>& properties() const { return m_properties; }
    bool achieved() const { return m_achieved; }

    // True only for the check that completes it.
    bool CheckAchieved();
    // Writes the flag without consulting the properties; loading a save and resetting both go
    // through here.
    void SetAchieved(bool value) { m_achieved = value; }
    // Mean of the properties' progress; without properties 1 once achieved, else 0.
    float GetProgress() const;
    std::string ToString() const;

private:
    std::string m_id, m_otherId, m_name, m_description;
    uint16_t m_groupTag = 0;
    std::vector<GameInternal::GVProperty> m_properties;
    bool m_achieved = false;
};

class GameAchievements {
public:
    // One saved record: i is the achievement's id and a its flag, written as 1 or 0.
    struct GAAchievementData {
        std::string i;
        int32_t a = 0;
        const std::string& achievementId() const { return i; }
        // Only exactly 1 counts as achieved; a record with 0, 2 or -1 reads as not achieved.
        bool achievementAchieved() const { return a == 1; }
    };

    static GameAchievements& instance();
    static void Init();

    static void DefineAchievement(const std::string& id, const std::string& name, const std::string& description,
                                  uint16_t groupTag, const std::vector<std::string>& propertyIds);
    static void DefineAchievement(const std::string& id, const std::string& otherId, const std::string& name,
                                  const std::string& description, uint16_t groupTag,
                                  const std::vector<std::string>& propertyIds);
    static std::vector<GAAchievement*> CheckCompleteAchievements() { return CheckCompleteAchievements(0); }
    static std::vector<GAAchievement*> CheckCompleteAchievements(uint16_t groupTag);
    static void CheckCompleteAchievements(uint16_t groupTag, const std::function<void(GAAchievement&)>& listener);
    static std::vector<GAAchievement*> GetAchievements();
    static void ResetAchievements();
    // Throws KeyNotFoundError for an id that was not defined, unlike SetData, which skips it.
    void SetAchievementValue(std::string_view id, bool value);
    static std::vector<GAAchievementData> GetData();
    // Records whose achievement is no longer defined are skipped with a log line.
    static void SetData(const std::vector<GAAchievementData>* data);
    static std::string ToString();

    static void ClearForTests();

private:
    std::vector<GAAchievement> m_achievements; // definition order
    // Maps an id to its position in m_achievements. Positions stay valid because achievements are
    // appended and are removed only all together.
    std::unordered_map<std::string, size_t> m_index;
    bool m_initialized = false;
};

} // namespace Plimber::Game
