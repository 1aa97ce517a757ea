/*
 * Keeps a list of at most MAXELEMENTS texts as separate numbered entries of the preference store.
 * No count is stored: readers walk from slot 0 and stop at the first missing key, so the filled
 * slots must be contiguous. Adding takes the first free slot, and a full list drops its oldest
 * text.
 */
#include "foundation/framework/LinkedKestle.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

#include <cstdio>

namespace Plimber {
namespace {
void WarnEmpty(const std::string& key) {
    engine::Log::Warning("LinkedKestle: key(" + key + ") don't have elements;");
}
} // namespace

// Pads the index to three digits, so key "K" with index 7 gives "K_007".
std::string LinkedKestle::KeyAt(const std::string& key, int index) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return key + "_" + digits;
}

std::vector<std::string> LinkedKestle::GetString(const std::string& key) {
    auto& prefs = engine::PreferenceStore::Current();
    std::vector<std::string> out;
    for (int i = 0; i < MAXELEMENTS && prefs.HasKey(KeyAt(key, i)); ++i)
        out.push_back(prefs.GetString(KeyAt(key, i)));
    // An empty result is also what an unknown key gives; both only log a warning.
    if (out.empty()) WarnEmpty(key);
    return out;
}

void LinkedKestle::AddString(const std::string& key, const std::string& text) {
    auto& prefs = engine::PreferenceStore::Current();
    for (int i = 0; i < MAXELEMENTS; ++i) {
        if (!prefs.HasKey(KeyAt(key, i))) {
            prefs.SetString(KeyAt(key, i), text);
            return;
        }
    }
    // Reached only when every slot is taken, so the shift below runs over the whole list.
    ReplaceLastString(key, text);
}

void LinkedKestle::ReplaceLastString(const std::string& key, const std::string& text) {
    auto& prefs = engine::PreferenceStore::Current();
    for (int i = 0; i < MAXELEMENTS - 1; ++i) {
        if (!prefs.HasKey(KeyAt(key, i)) || !prefs.HasKey(KeyAt(key, i + 1))) {
            if (i == 0) WarnEmpty(key);
            break;
        }
        // Copies upwards from slot 0, so each text is read before it is overwritten: a, b, c
        // becomes b, c, c, and the last slot then takes the new text.
        prefs.SetString(KeyAt(key, i), prefs.GetString(KeyAt(key, i + 1)));
    }
    prefs.SetString(KeyAt(key, MAXELEMENTS - 1), text);
}

// Goes through all the slots without checking for a gap, unlike the readers.
void LinkedKestle::DeleteKey(const std::string& key) {
    auto& prefs = engine::PreferenceStore::Current();
    for (int i = 0; i < MAXELEMENTS; ++i)
        prefs.DeleteKey(KeyAt(key, i));
}

std::string LinkedKestle::ToString(const std::string& key) {
    auto& prefs = engine::PreferenceStore::Current();
    std::string s = "LinkedKestle(" + key + ") {";
    int i = 0;
    for (; i < MAXELEMENTS && prefs.HasKey(KeyAt(key, i)); ++i)
        s += " " + prefs.GetString(KeyAt(key, i)) + (i < MAXELEMENTS - 1 ? "," : "");
    if (i == 0) WarnEmpty(key);
    return s + " }";
}

} // namespace Plimber
