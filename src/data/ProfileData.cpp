/*
 * Turns the player's record into enciphered JSON in the preference store and back again. Saving
 * runs from the in-memory fields through ToJson and the AES cipher to one preference string;
 * loading runs the other way, then checks types and pulls values into range before the record is
 * handed out. Both directions need the key source to be set beforehand. Stored text that can't be
 * read is copied to a numbered backup slot before a fresh record is returned, because the next
 * write replaces it.
 */
#include "data/ProfileData.h"

#include "boot/Consts.h"
#include "data/GameMath.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/SimpleAES.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Pocketry::Old {

using nlohmann::ordered_json;

// Must be set before Load or Write. While it is empty, Write returns false and Load treats an
// existing record as unreadable, backing it up and returning a new profile.
std::function<std::optional<std::string>()> ProfileData::keySource;

namespace {

// Asks the source again on each call, so nothing is cached here. A source that returns nothing
// becomes an empty string and fails the same length test as a wrong key; 16, 24 and 32 bytes are
// the AES key sizes.
std::optional<std::string> Key() {
    const std::string key = ProfileData::keySource ? ProfileData::keySource().value_or("") : std::string();
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        engine::Log::Error("[ProfileData] no usable profile key is set");
        return std::nullopt;
    }
    return key;
}

// An absent member is a success that leaves the default in out, so records lacking a newer field
// still load. A member that is present must be an integer that fits: null, 3.0 and 5000000000 all
// return false with out untouched.
bool ReadInt(const ordered_json& j, const char* name, int32_t& out) {
    if (!j.contains(name)) return true;
    const auto& v = j[name];
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(n);
    return true;
}

// Absent or null keeps the default list, while a present empty array replaces it with an empty
// one. A bad element can leave out half filled, which is harmless because FromJson then discards
// the whole record.
bool ReadIntArray(const ordered_json& j, const char* name, std::vector<int32_t>& out) {
    if (!j.contains(name) || j[name].is_null()) return true;
    if (!j[name].is_array()) return false;
    out.clear();
    for (const auto& v : j[name]) {
        if (!v.is_number_integer()) return false;
        const auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        out.push_back(static_cast<int32_t>(n));
    }
    return true;
}

// Collects into a local list and moves it out only when every element was read, so a failure
// leaves the optional as it was. Absent or null also leaves it unset, which differs from an empty
// array.
template <class Rec, class F>
bool ReadRecords(const ordered_json& j, const char* name, std::optional<std::vector<Rec>>& out, F read) {
    if (!j.contains(name) || j[name].is_null()) return true;
    if (!j[name].is_array()) return false;
    std::vector<Rec> records;
    for (const auto& r : j[name]) {
        if (!r.is_object()) return false;
        Rec rec;
        if (!read(r, rec)) return false;
        records.push_back(std::move(rec));
    }
    out = std::move(records);
    return true;
}

bool ReadText(const ordered_json& j, const char* name, std::string& out) {
    if (!j.contains(name) || j[name].is_null()) return true;
    if (!j[name].is_string()) return false;
    out = j[name].get<std::string>();
    return true;
}

void Clamp(int32_t& value, int32_t lo, int32_t hi, const char* name) {
    const int32_t clamped = std::clamp(value, lo, hi);
    if (clamped == value) return;
    engine::Log::Warning("[ProfileData] the saved " + std::string(name) + " " + std::to_string(value) +
                         " is out of range; using " + std::to_string(clamped));
    value = clamped;
}

// A hand-edited or damaged record must not reach the game with values it can't handle
// (a level of -2e9 makes levelling up loop for seconds).
void ClampToRange(ProfileData& p) {
    // The level has to be clamped first, since the experience bounds below are computed from it.
    Clamp(p.level, 1, Consts::MAX_PLAYER_LEVEL, "level");
    for (auto& balance : p.currency)
        Clamp(balance, 0, std::numeric_limits<int32_t>::max(), "balance");
    Clamp(p.careerLvl, 0, std::numeric_limits<int32_t>::max(), "career level");
    Clamp(p.tutorialStep, 0, std::numeric_limits<int32_t>::max(), "tutorial step");
    Clamp(p.completeTutorialStep, -1, std::numeric_limits<int32_t>::max(), "completed tutorial step");
    Clamp(p.equipedChalk, 0, std::numeric_limits<int32_t>::max(), "chalk index");
    if (p.items)
        for (auto& item : *p.items)
            Clamp(item.quantity, 0, std::numeric_limits<int32_t>::max(), "item quantity");
    // Experience is a running total that must agree with the level. If TargetExp gave 100 for
    // level 2 and 250 for level 3, a level 2 record would be held to 100..249. At the top level
    // there is no next threshold, so only the lower bound matters.
    const uint32_t lo = GameMath::TargetExp(p.level);
    const uint32_t hi = p.level < Consts::MAX_PLAYER_LEVEL ? GameMath::TargetExp(p.level + 1) - 1
                                                           : std::numeric_limits<uint32_t>::max();
    if (p.exp < lo || p.exp > hi) {
        const uint32_t clamped = std::clamp(p.exp, lo, hi);
        engine::Log::Warning("[ProfileData] the saved experience " + std::to_string(p.exp) + " is outside level " +
                             std::to_string(p.level) + "; using " + std::to_string(clamped));
        p.exp = clamped;
    }
}

} // namespace

// Slot 1 is the bare key and later slots add a suffix, so 2 ends in ".2".
std::string ProfileData::BackupKey(int number) {
    return number <= 1 ? std::string(BACKUP_KEY) : std::string(BACKUP_KEY) + "." + std::to_string(number);
}

// Returns the slot holding the current stored text, or an empty string when nothing is stored. The
// text is copied still enciphered, so this works without a key.
std::string ProfileData::BackUp() {
    auto& prefs = engine::PreferenceStore::Current();
    if (!prefs.HasKey(PREF_KEY)) return {};
    const std::string stored = prefs.GetString(PREF_KEY);
    int last = prefs.GetInt(LAST_BACKUP_KEY, 0);
    // The loop doesn't stop at the first hit, so last ends as the highest occupied slot even if
    // there are gaps.
    if (last <= 0) // backups made before the newest number was kept
        for (int n = 1; n < MAX_BACKUPS; ++n)
            if (prefs.HasKey(BackupKey(n))) last = n;
    // Reuses a slot with identical text; otherwise each start with the same unreadable record
    // would add a copy and push out older, different ones.
    for (int n = last; n > 0 && n > last - MAX_BACKUPS; --n)
        if (prefs.HasKey(BackupKey(n)) && prefs.GetString(BackupKey(n)) == stored) return BackupKey(n);
    const int next = last + 1;
    prefs.SetString(BackupKey(next), stored);
    prefs.SetInt(LAST_BACKUP_KEY, next);
    // Slot numbers keep growing and the window slides. With a limit of 3 and last at 7, slot 8 is
    // written, then 5 and downwards are deleted until a gap, leaving 6, 7 and 8.
    for (int n = next - MAX_BACKUPS; n > 0 && prefs.HasKey(BackupKey(n)); --n) {
        prefs.DeleteKey(BackupKey(n));
        engine::Log::Warning("[ProfileData] dropped the old profile backup '" + BackupKey(n) + "' (only the newest " +
                             std::to_string(MAX_BACKUPS) + " are kept)");
    }
    prefs.Save();
    return BackupKey(next);
}

std::string ProfileData::ToJson() const {
    ordered_json j;
    j["currency"] = currency;
    j["chatData"] = chatData;
    j["equipedCue"] = equipedCue;
    j["equipedChalk"] = equipedChalk;
    j["level"] = level;
    j["exp"] = exp;
    j["careerLvl"] = careerLvl;
    j["tutorialStep"] = tutorialStep;
    j["completeTutorialStep"] = completeTutorialStep;
    // An unset optional is written as an empty array, so after a save and a load it comes back as
    // an empty list rather than unset.
    auto array = [](const auto& opt, auto write) {
        ordered_json a = ordered_json::array();
        if (opt)
            for (const auto& r : *opt)
                a.push_back(write(r));
        return a;
    };
    j["gvData"] = array(gvData, [](const auto& r) { return ordered_json{{"i", r.i}, {"v", r.v}}; });
    j["achivementsData"] = array(achivementsData, [](const auto& r) { return ordered_json{{"i", r.i}, {"a", r.a}}; });
    j["items"] = array(items, [](const auto& r) { return ordered_json{{"name", r.name}, {"quantity", r.quantity}}; });
    j["levelsParameters"] = array(levelsParameters, [](const auto& r) {
        return ordered_json{{"name", r.name}, {"parameters", r.parameters}};
    });
    return j.dump();
}

// Wrong types and numbers too big for their field reject the whole record, whereas readable but
// implausible values are corrected at the end. A level of 5000000000 fails; a level of -7 loads as
// 1.
std::optional<ProfileData> ProfileData::FromJson(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, tested next, instead of
    // a throw.
    const ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ProfileData p;
    bool ok = ReadIntArray(j, "currency", p.currency) && ReadIntArray(j, "chatData", p.chatData) &&
              ReadInt(j, "equipedCue", p.equipedCue) && ReadInt(j, "equipedChalk", p.equipedChalk) &&
              ReadInt(j, "level", p.level) && ReadInt(j, "careerLvl", p.careerLvl) &&
              ReadInt(j, "tutorialStep", p.tutorialStep) && ReadInt(j, "completeTutorialStep", p.completeTutorialStep);
    // Read separately because it is unsigned: values above the int32 limit, such as 3000000000,
    // are valid here but ReadInt would refuse them.
    if (ok && j.contains("exp")) {
        const auto& e = j["exp"];
        ok = e.is_number_integer() && e.get<int64_t>() >= 0 &&
             e.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<uint32_t>::max());
        if (ok) p.exp = static_cast<uint32_t>(e.get<int64_t>());
    }
    ok = ok && ReadRecords(j, "gvData", p.gvData, [](const ordered_json& r, auto& rec) {
             return ReadText(r, "i", rec.i) && ReadInt(r, "v", rec.v);
         });
    ok = ok && ReadRecords(j, "achivementsData", p.achivementsData, [](const ordered_json& r, auto& rec) {
             return ReadText(r, "i", rec.i) && ReadInt(r, "a", rec.a);
         });
    ok = ok && ReadRecords(j, "items", p.items, [](const ordered_json& r, auto& rec) {
             return ReadText(r, "name", rec.name) && ReadInt(r, "quantity", rec.quantity);
         });
    ok = ok && ReadRecords(j, "levelsParameters", p.levelsParameters, [](const ordered_json& r, auto& rec) {
             if (!ReadText(r, "name", rec.name)) return false;
             if (!r.contains("parameters") || r["parameters"].is_null()) return true;
             if (!r["parameters"].is_array()) return false;
             for (const auto& s : r["parameters"]) {
                 if (!s.is_string()) return false;
                 rec.parameters.push_back(s.get<std::string>());
             }
             return true;
         });
    if (!ok) {
        error = "a member has the wrong type or is out of range";
        return std::nullopt;
    }
    ClampToRange(p);
    return p;
}

// Always returns a usable record. Defaults come back both for a first run and after a failure;
// only the failure logs an error and makes a backup.
ProfileData ProfileData::Load() {
    auto& prefs = engine::PreferenceStore::Current();
    if (!prefs.HasKey(PREF_KEY)) return ProfileData();
    const std::string stored = prefs.GetString(PREF_KEY);
    std::string error;
    if (auto key = Key()) {
        try {
            Plimber::Encryption::SimpleAES aes(*key, *key);
            const std::string json = aes.DecryptString(stored);
            if (auto record = FromJson(json, error)) return *record;
        } catch (const Plimber::Encryption::CipherError& e) {
            error = e.what();
        }
    } else {
        error = "no profile key";
    }
    // Has to happen before returning, while the preference still holds the unreadable text.
    const std::string backupKey = BackUp();
    engine::Log::Error("[ProfileData] the saved profile can't be read (" + error + "); kept in '" + backupKey +
                       "', starting a new profile");
    return ProfileData();
}

// Enciphering finishes before the store is touched, so a missing key or cipher error leaves the
// previous record in place. The result is true only if the store also reports a successful save.
bool ProfileData::Write() const {
    auto key = Key();
    if (!key) return false;
    std::string digits;
    try {
        Plimber::Encryption::SimpleAES aes(*key, *key);
        digits = aes.EncryptToString(ToJson());
    } catch (const Plimber::Encryption::CipherError& e) {
        engine::Log::Error(std::string("[ProfileData] can't encipher the profile: ") + e.what());
        return false;
    }
    auto& prefs = engine::PreferenceStore::Current();
    prefs.SetString(PREF_KEY, digits);
    const bool ok = prefs.Save();
    if (!ok) engine::Log::Error("[ProfileData] the profile could not be written");
    return ok;
}

// Writes the entire record, not just the items. The new list stays in memory even when the write
// fails and false is returned.
bool ProfileData::SaveItens(std::vector<ItemData> newItems) {
    items = std::move(newItems);
    return Write();
}

bool ProfileData::SaveLevels(std::vector<Korvane::Core::LevelData::Data> newLevels) {
    levelsParameters = std::move(newLevels);
    return Write();
}

} // namespace Pocketry::Old
