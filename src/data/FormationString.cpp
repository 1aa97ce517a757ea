/*
 * Converts formations between their text form and a list of entries. Parse and Problem cut the
 * text at "#" and hand each part to the same ParseEntry, so they agree on what is well formed;
 * Parse skips bad parts, while Problem stops at the first. Write produces text that uses the same
 * separators and FormatNumber's rounding.
 */
#include "data/FormationString.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Korvane::Rackline {

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Keeps empty pieces and gives at least one, so "a||b" cut at '|' yields "a", "" and "b", and
// fields[0] exists even for empty text. The pieces are views into the text and must not outlive
// it.
void Split(std::string_view text, char separator, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void Reject(std::string_view entry, const char* why) {
    engine::Log::Warning("[BallManager] Skipped formation entry \"" + std::string(entry) + "\": " + why);
}

} // namespace

bool FormationString::ParseNumber(std::string_view text, float& out) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "1.5x" fails, and so do "inf" and "nan". On failure out
    // keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string FormationString::FormatNumber(float value) {
    // Rounding happens before printing: 0.0625 becomes 62.5, then 62, and prints as 0.062, while
    // -0.0004 becomes a negative zero that the next line clears.
    double rounded = std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0;
    if (rounded == 0.0) rounded = 0.0; // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string s(buffer);
    // snprintf follows the C locale, which the game never changes; guard anyway.
    for (char& c : s)
        if (c == ',') c = '.';
    // There are three decimals at this point, so the dot shields the zeros of the whole part:
    // "100.000" shrinks to "100." and then to "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

namespace {

// Null when `part` is a well-formed entry, else why not.
const char* ParseEntry(std::string_view part, FormationEntry& e, std::vector<std::string_view>& fields,
                       std::vector<std::string_view>& axes) {
    Split(part, '|', fields);
    e.templateName = std::string(Trim(fields[0]));
    if (e.templateName.empty()) return "no template name";
    // The name decides how many fields are needed: a ball may stop after its scale, anything else
    // must also give a rotation.
    const bool ball = e.IsBall();
    if (fields.size() < (ball ? 3u : 4u)) return "missing fields";
    Split(fields[1], ',', axes);
    if (axes.size() != 3 || !FormationString::ParseNumber(axes[0], e.position.x) ||
        !FormationString::ParseNumber(axes[1], e.position.y) || !FormationString::ParseNumber(axes[2], e.position.z))
        return "bad position";
    if (!FormationString::ParseNumber(fields[2], e.scale)) return "bad scale";
    if (fields.size() >= 4 && !FormationString::ParseNumber(fields[3], e.rotation)) {
        if (!ball) return "bad rotation";
        e.rotation = 0.0f; // never read for a ball
    }
    return nullptr;
}

} // namespace

std::vector<FormationEntry> FormationString::Parse(std::string_view text) {
    std::vector<FormationEntry> entries;
    if (Trim(text).empty()) return entries;
    std::vector<std::string_view> parts, fields, axes;
    Split(text, '#', parts);
    for (std::string_view part : parts) {
        // A fresh entry for each part keeps values of a rejected one from leaking into the next.
        // An empty part, as after a trailing "#", is rejected for having no template name.
        FormationEntry e;
        if (const char* why = ParseEntry(part, e, fields, axes)) {
            Reject(part, why);
            continue;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string FormationString::Problem(std::string_view text) {
    if (Trim(text).empty()) return {};
    std::vector<std::string_view> parts, fields, axes;
    Split(text, '#', parts);
    for (std::string_view part : parts) {
        FormationEntry e;
        if (const char* why = ParseEntry(part, e, fields, axes)) return "entry \"" + std::string(part) + "\": " + why;
    }
    return {};
}

// Writes all four fields even for a ball, as in "Ball|0.5,0,-1.25|1|0". Names go out unescaped, so
// they must not contain "#" or "|".
std::string FormationString::Write(const std::vector<FormationEntry>& entries) {
    std::string out;
    for (const FormationEntry& e : entries) {
        if (!out.empty()) out += '#';
        out += e.templateName;
        out += '|';
        out += FormatNumber(e.position.x) + ',' + FormatNumber(e.position.y) + ',' + FormatNumber(e.position.z);
        out += '|';
        out += FormatNumber(e.scale);
        out += '|';
        out += FormatNumber(e.rotation);
    }
    return out;
}

} // namespace Korvane::Rackline
