#pragma once

#include "engine/math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Rackline {

// One object of a formation: a template placed under the formation's root.
struct FormationEntry {
    std::string templateName;
    engine::Vec3 position{0.0f};
    float scale = 1.0f;
    float rotation = 0.0f; // degrees about the vertical axis; non-ball objects only

    bool IsBall() const { return templateName.find("Ball") != std::string::npos; }
};

// The one text form of a formation, shared by the level data, the level builder and the table:
// entries joined by "#", fields by "|", position components by ",", invariant numbers.
class FormationString {
public:
    // Malformed entries are skipped with a log line; the well-formed ones keep their order.
    static std::vector<FormationEntry> Parse(std::string_view text);
    // Why the first malformed entry can't be read; empty when every entry can.
    static std::string Problem(std::string_view text);
    static std::string Write(const std::vector<FormationEntry>& entries);
    // Three decimals, halves to even, no trailing zeros, '.' whatever the locale.
    static std::string FormatNumber(float value);
    static bool ParseNumber(std::string_view text, float& out);
};

} // namespace Korvane::Rackline
