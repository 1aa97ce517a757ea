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
    // Where a record that can't be read is kept before a fresh one is used: the first backup is
    // "PDPK.bak", the next ones "PDPK.bak.2", "PDPK.bak.3", ...; only the newest MAX_BACKUPS stay.
    static constexpr const char* BACKUP_KEY = "PDPK.bak";
    static constexpr const char* LAST_BACKUP_KEY = "PDPK.bak.last";
    static constexpr int MAX_BACKUPS = 10;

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

    // Copies the stored record text, if any, to a fresh backup name (a text already backed up is
    // not copied again). Returns the backup's key, empty when nothing was stored.
    static std::string BackUp();
    static std::string BackupKey(int number);

    std::string ToJson() const;
    // Values out of range (level, balances, counts, experience for the level) are clamped, with a log line.
    static std::optional<ProfileData> FromJson(const std::string& text, std::string& error);

    // The profile key text (`Consts::PDK`), bound at start-up; it is never logged. Nullopt: no key.
    static std::function<std::optional<std::string>()> keySource;
};

} // namespace Pocketry::Old
