#pragma once

#include "data/LevelData.h"
#include "foundation/framework/GameAchievements.h"
#include "foundation/framework/GameValues.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Pocketry::Old {

// The saved form of the profile: JSON enciphered with the profile key and kept in the preference
// store under "PDPK" as cipher digits.
class ProfileData {
public:
    static constexpr const char* PREF_KEY = "PDPK";
    // Where a record that can't be read is kept before a fresh one is used.
    static constexpr const char* BACKUP_KEY = "PDPK.bak";

    struct ItemData {
        std::string name;
        int32_t quantity = 0;
    };

    std::vector<int32_t> currency{250, 50};
    std::vector<int32_t> chatData;
    int32_t equipedCue = 0;
    int32_t equipedChalk = 0;
    int32_t level = 1;
    uint32_t exp = 0;
    int32_t careerLvl = 0;
    int32_t tutorialStep = 0;
    int32_t completeTutorialStep = -1;
    std::optional<std::vector<Plimber::Game::GameValues::GVValueData>> gvData;
    std::optional<std::vector<Plimber::Game::GameAchievements::GAAchievementData>> achivementsData;
    std::optional<std::vector<ItemData>> items;
    std::optional<std::vector<Korvane::Core::LevelData::Data>> levelsParameters;

    ProfileData() = default;

    // The stored record, or a new one when none is stored. A stored record that can't be deciphered
    // or parsed is copied to "PDPK.bak" (and logged) first, so the next save never destroys it.
    static ProfileData Load();
    // Each writes the whole record; true when it reached the preference store.
    bool SaveItens(std::vector<ItemData> newItems);
    bool SaveLevels(std::vector<Korvane::Core::LevelData::Data> newLevels);
    bool Write() const;

    std::string ToJson() const;
    static std::optional<ProfileData> FromJson(const std::string& text, std::string& error);

    // The profile key text (`Consts::PDK`), bound at start-up; it is never logged.
    static std::function<std::string()> keySource;
};

} // namespace Pocketry::Old
