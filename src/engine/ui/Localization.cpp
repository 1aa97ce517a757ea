/*
 * Loads a CSV table of texts, one row per key and one column per language, and looks texts up in
 * the current language. The first lookup triggers EnsureLoaded; an explicit Load or LoadFromText
 * marks the attempt too, so the default file doesn't replace its texts later. Get falls back from
 * the current language to English and then to the key itself. Format fills numbered arguments into
 * a looked-up text, and ReplaceKeys swaps keys in braces for their texts.
 */
#include "engine/ui/Localization.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine::ui {

namespace {
// One CSV record from `pos`: quoted cells may hold commas, doubled quotes and line breaks.
// False when a quote is left open; `line` counts the lines consumed.
bool ReadRecord(std::string_view text, size_t& pos, std::vector<std::string>& cells, int& line) {
    cells.clear();
    std::string cell;
    // wasQuoted lets a quote open a cell only once, at its start; later ones are plain text.
    bool quoted = false, wasQuoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                // The cell "say ""hi""" yields say "hi", and the last of its three final quotes
                // closes it.
                if (pos < text.size() && text[pos] == '"') {
                    cell += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
            continue;
        }
        if (c == '"' && cell.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            cells.push_back(std::move(cell));
            cell.clear();
            wasQuoted = false;
        } else if (c == '\n') {
            ++line;
            break;
        } else if (c != '\r') {
            // Carriage returns are dropped outside quotes, so CRLF files read like LF ones.
            cell += c;
        }
    }
    if (quoted) return false;
    // Added even when empty, so a blank line gives one empty cell, by which the loader knows to
    // skip it.
    cells.push_back(std::move(cell));
    return true;
}
} // namespace

Localization& Localization::Current() {
    return Engine::Current().Service<Localization>();
}

void Localization::EnsureLoaded() {
    if (m_triedLoad) return;
    // Set before loading, so a missing file is tried and warned about once rather than at each
    // lookup.
    m_triedLoad = true;
    const std::string& assets = ApplicationInfo::Get().assetsPath;
    if (assets.empty()) {
        Log::Warning("[Localization] No assets folder; texts show their keys");
        return;
    }
    Load(assets + "/" + FILE);
}

bool Localization::Load(const std::string& path) {
    m_triedLoad = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("[Localization] Cannot open " + path + "; texts show their keys");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    LoadFromText(ss.str(), path);
    return true;
}

void Localization::LoadFromText(std::string_view csv, std::string_view source) {
    m_triedLoad = true;
    // Ends the life of texts that Get returned by reference, so callers must not hold those across
    // a reload.
    m_rows.clear();
    m_columns.clear();
    m_missing.clear();
    // A UTF-8 byte order mark would otherwise stick to the first cell and fail the "key" test.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
    size_t pos = 0;
    int line = 1;
    std::vector<std::string> cells;
    bool header = false;
    while (pos < csv.size()) {
        // A record may span several lines, so warnings name the one it starts on.
        const int at = line;
        if (!ReadRecord(csv, pos, cells, line)) {
            Log::Warning("[Localization] " + std::string(source) + ":" + std::to_string(at) +
                         ": unclosed quote; the rest of the file is skipped");
            break;
        }
        if (cells.size() == 1 && cells[0].empty()) continue;
        if (!cells[0].empty() && cells[0][0] == '#') continue;
        if (!header) {
            if (cells[0] != "key") {
                Log::Warning("[Localization] " + std::string(source) + ": the first row must be the header key,en,...");
                return;
            }
            m_columns.assign(cells.begin() + 1, cells.end());
            header = true;
            continue;
        }
        if (cells[0].empty()) {
            Log::Warning("[Localization] " + std::string(source) + ":" + std::to_string(at) +
                         ": row without a key skipped");
            continue;
        }
        if (cells.size() > m_columns.size() + 1) {
            Log::Warning("[Localization] " + std::string(source) + ":" + std::to_string(at) + ": row \"" + cells[0] +
                         "\" has more cells than the header; skipped");
            continue;
        }
        if (m_rows.count(cells[0])) {
            Log::Warning("[Localization] " + std::string(source) + ":" + std::to_string(at) + ": duplicate key \"" +
                         cells[0] + "\"; the first row is kept");
            continue;
        }
        Row row(cells.begin() + 1, cells.end());
        // Short rows are padded with empty texts, so Get can index a row by any column; it treats
        // an empty text as untranslated.
        row.resize(m_columns.size());
        m_rows.emplace(std::move(cells[0]), std::move(row));
    }
    m_loaded = header;
}

int Localization::ColumnOf(std::string_view language) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == language) return static_cast<int>(i);
    return -1;
}

bool Localization::SetLanguage(std::string_view language) {
    bool known = false;
    for (std::string_view l : LANGUAGES)
        known = known || l == language;
    if (!known) {
        Log::Warning("[Localization] Unknown language \"" + std::string(language) + "\"; keeping " + m_language);
        return false;
    }
    // Setting the same language again succeeds without an event. Otherwise listeners run after
    // m_language has changed, so their lookups use the new language.
    if (m_language == language) return true;
    m_language = std::string(language);
    onLanguageChanged.Fire(m_language);
    return true;
}

std::string Localization::PickLanguage(std::string_view system) {
    // "pt-BR" is cut to "pt" and found; "de" isn't listed and gives "en".
    const std::string_view two = system.substr(0, 2);
    for (std::string_view l : {"fr", "pt", "es"})
        if (two == l) return std::string(l);
    return "en";
}

bool Localization::Has(std::string_view key) const {
    // The first use may load the table, which changes members behind a const call.
    const_cast<Localization*>(this)->EnsureLoaded();
    return m_rows.find(key) != m_rows.end();
}

const std::string& Localization::Get(std::string_view key) {
    EnsureLoaded();
    if (auto it = m_rows.find(key); it != m_rows.end()) {
        const int col = ColumnOf(m_language);
        if (col >= 0 && !it->second[static_cast<size_t>(col)].empty()) return it->second[static_cast<size_t>(col)];
        const int en = ColumnOf("en");
        if (en >= 0 && !it->second[static_cast<size_t>(en)].empty()) return it->second[static_cast<size_t>(en)];
    }
    // Missing keys are kept in m_missing, which gives the returned reference something lasting to
    // point to and limits the warning to one per key until the next load.
    auto missing = m_missing.find(key);
    if (missing == m_missing.end()) {
        missing = m_missing.emplace(key).first;
        Log::Warning("[Localization] Missing text for key \"" + std::string(key) + "\" (" + m_language + ")");
    }
    return *missing;
}

std::string Localization::FillPlaceholders(std::string_view format, std::initializer_list<std::string_view> args) {
    // One pass, so an argument that itself holds "{1}" is not filled again.
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t j = i + 1, index = 0;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                index = index * 10 + (format[j++] - '0');
            // A placeholder needs digits, a closing brace and an existing argument. With the
            // arguments 3 and 10, "{0}/{1}" gives "3/10", while "{2}" stays as written.
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
                out.append(*(args.begin() + index));
                i = j + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

std::string Localization::Format(std::string_view key, std::initializer_list<std::string_view> args) {
    return FillPlaceholders(Get(key), args);
}

std::string Localization::ReplaceKeys(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find_first_of("{}", open + 1);
        if (close == std::string_view::npos) break;
        // The brace at open can't start a key here, so the text before the next brace is copied
        // and the search resumes there: "a{b{key}" first copies "a{b" and then finds "{key}".
        if (text[close] == '{' || close == open + 1) {
            out.append(text.substr(i, close - i));
            i = close;
            continue;
        }
        out.append(text.substr(i, open - i));
        const std::string_view key = text.substr(open + 1, close - open - 1);
        // Has is asked first because Get would log an unknown key and return it without its
        // braces.
        if (Has(key))
            out += Get(key);
        else
            out.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    // Without a further complete pair of braces the loop ends, and the rest is copied unchanged.
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

} // namespace engine::ui
