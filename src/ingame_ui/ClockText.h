#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Korvane::UI::InGame {

// Minutes and seconds of a span, "{0:D2}:{1:D2}": hours are dropped (3,700 s reads 01:40) and a
// negative span keeps its sign on each part (five seconds over reads 00:-05).
inline void ClockText(std::string& out, float seconds) {
    const long whole = static_cast<long>(seconds);
    const long minutes = (whole / 60) % 60;
    const long secs = whole % 60;
    char buffer[32];
    const auto part = [](char* at, size_t room, long v) {
        return std::snprintf(at, room, v < 0 ? "-%02ld" : "%02ld", std::labs(v));
    };
    int n = part(buffer, sizeof buffer, minutes);
    buffer[n++] = ':';
    part(buffer + n, sizeof buffer - static_cast<size_t>(n), secs);
    if (out != buffer) out.assign(buffer);
}

} // namespace Korvane::UI::InGame
