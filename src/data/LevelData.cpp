/*
 * Stores settings as "name:value" strings grouped under a key, and turns them back into text, int
 * or bool on reading. Find locates the entry for a key, SearchText builds the text looked for
 * inside its strings, and the typed getters convert what GetParameterText returns. Entries sit in
 * a vector, so saving and loading keep their order.
 */
#include "data/LevelData.h"

#include <charconv>

namespace Korvane::Core {

LevelData::LevelData(const std::vector<Data>* datas) {
    if (!datas) return;
    for (const auto& d : *datas) {
        // A repeated key replaces the earlier parameters whole instead of merging them, so a key
        // has one entry.
        if (Data* existing = Find(d.name))
            existing->parameters = d.parameters;
        else
            m_entries.push_back(d);
    }
}

std::vector<LevelData::Data> LevelData::Serialize() const {
    return m_entries;
}

const LevelData::Data* LevelData::Find(std::string_view key) const {
    for (const auto& d : m_entries)
        if (d.name == key) return &d;
    return nullptr;
}

LevelData::Data* LevelData::Find(std::string_view key) {
    for (auto& d : m_entries)
        if (d.name == key) return &d;
    return nullptr;
}

std::string LevelData::SearchText(std::string_view name) {
    std::string s(name);
    // A name that already ends in a colon is left alone, so "stars" and "stars:" both search for
    // "stars:".
    if (s.empty() || s.back() != ':') s += PARAMETER_DIVISION;
    return s;
}

bool LevelData::HaveParameter(std::string_view key, std::string_view name) const {
    return GetParameterIndex(key, name) >= 0;
}

// The result is -1 for a missing key as well as a missing name; HaveParameter relies on a found
// index being zero or more.
int LevelData::GetParameterIndex(std::string_view key, std::string_view name) const {
    const Data* d = Find(key);
    if (!d) return -1;
    const std::string search = SearchText(name);
    for (size_t i = 0; i < d->parameters.size(); ++i)
        if (d->parameters[i].find(search) != std::string::npos) return static_cast<int>(i);
    return -1;
}

std::string LevelData::GetParameterText(std::string_view key, std::string_view name) const {
    const Data* d = Find(key);
    if (!d) return {};
    const std::string search = SearchText(name);
    std::string value;
    for (const auto& p : d->parameters) {
        if (p.find(search) == std::string::npos) continue;
        // The match above contains a colon, so one is found here. The value is all that follows
        // the first: "a:b:c" gives "b:c".
        const size_t colon = p.find(':');
        value = p.substr(colon + 1);
    }
    return value;
}

template <> int LevelData::GetParameterValue<int>(std::string_view key, std::string_view name) const {
    const std::string text = GetParameterText(key, name);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number: "12" gives 12, while "12x", an empty text or a value too
    // large for int gives 0.
    return (ec == std::errc() && p == text.data() + text.size()) ? v : 0;
}

template <> bool LevelData::GetParameterValue<bool>(std::string_view key, std::string_view name) const {
    std::string text = GetParameterText(key, name);
    // Case is ignored, so "True" counts as true. The unsigned char cast keeps tolower defined for
    // negative chars.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text == "true";
}

template <> std::string LevelData::GetParameterValue<std::string>(std::string_view key, std::string_view name) const {
    return GetParameterText(key, name);
}

void LevelData::SetParameterValue(std::string_view key, std::string_view name, std::string_view value) {
    std::string element = std::string(name) + PARAMETER_DIVISION + std::string(value);
    Data* d = Find(key);
    if (!d) {
        m_entries.push_back(Data{std::string(key), {std::move(element)}});
        return;
    }
    const int index = GetParameterIndex(key, name);
    if (index < 0)
        d->parameters.push_back(std::move(element));
    else
        d->parameters[static_cast<size_t>(index)] = std::move(element);
}

} // namespace Korvane::Core
