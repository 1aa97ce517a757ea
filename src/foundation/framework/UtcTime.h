#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// An instant of the game clock, in UTC, to the millisecond.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Text forms of clock instants that read the same on every device, whatever its locale.
namespace UtcTimeText {

// "2026-12-27T01:02:03.456Z".
std::string ToIso8601(UtcTime time);
// Reads what ToIso8601 writes (also without the fraction); nullopt for anything else.
std::optional<UtcTime> FromIso8601(std::string_view text);
// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT", with English names; nullopt for anything else.
std::optional<UtcTime> FromHttpDate(std::string_view text);

} // namespace UtcTimeText
