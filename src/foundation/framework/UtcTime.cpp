/*
 * Writes clock instants as ISO 8601 text and reads ISO and HTTP dates back by fixed columns,
 * without locale functions. Both readers check the shape with Digits and Expect, then hand the
 * numbers to Compose, which checks their ranges and builds the instant. Text that fails on the way
 * gives nullopt.
 */
#include "foundation/framework/UtcTime.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace UtcTimeText {
namespace {

using namespace std::chrono;

// Reads exactly `width` ASCII digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t width, int& out) {
    // This length test is also what makes the Expect calls after it possible.
    if (pos + width > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// `pos` must not lie past the end of the text, or substr throws; at the very end it gives an empty
// view and a plain mismatch.
bool Expect(std::string_view text, size_t pos, std::string_view what) {
    return text.substr(pos, what.size()) == what;
}

std::optional<UtcTime> Compose(int y, int mo, int d, int h, int mi, int s, int ms) {
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() turns down dates such as 30 February, and month or day 0. The numbers come from digits
    // alone, so none is negative.
    if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    // A leap second reads as the last second of its minute.
    if (s == 60) s = 59;
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

} // namespace

std::string ToIso8601(UtcTime time) {
    // Four-digit years only: the largest date some callers use for "never" is written as the last one.
    static constexpr UtcTime kFirst = sys_days{0y / January / 1};
    static constexpr UtcTime kLast = sys_days{9999y / December / 31} + 24h - 1ms;
    time = std::clamp(time, kFirst, kLast);
    // floor keeps the time of day from going negative before 1970: 1 ms before the epoch becomes
    // 1969-12-31T23:59:59.999Z.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buf;
}

std::optional<UtcTime> FromIso8601(std::string_view text) {
    int y, mo, d, h, mi, s, ms = 0;
    // The order matters: each Digits call proves the text reaches the column that the next Expect
    // reads. It also means every number is set before Compose uses it.
    if (!Digits(text, 0, 4, y) || !Expect(text, 4, "-") || !Digits(text, 5, 2, mo) || !Expect(text, 7, "-") ||
        !Digits(text, 8, 2, d) || !Expect(text, 10, "T") || !Digits(text, 11, 2, h) || !Expect(text, 13, ":") ||
        !Digits(text, 14, 2, mi) || !Expect(text, 16, ":") || !Digits(text, 17, 2, s))
        return std::nullopt;
    size_t pos = 19;
    if (Expect(text, pos, ".")) {
        // A fraction needs exactly three digits: ".456Z" is read, ".5Z" is not.
        if (!Digits(text, pos + 1, 3, ms)) return std::nullopt;
        pos += 4;
    }
    // The rest must be "Z" alone, so offsets such as "+02:00" and trailing text are refused.
    if (text.substr(pos) != "Z") return std::nullopt;
    return Compose(y, mo, d, h, mi, s, ms);
}

std::optional<UtcTime> FromHttpDate(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // "Sun, 06 Nov 1994 08:49:37 GMT": fixed columns.
    if (text.size() != 29) return std::nullopt;
    bool dayName = false;
    // The day name only has to be one of the seven; it is not compared with the date.
    for (auto name : kDays)
        dayName = dayName || Expect(text, 0, name);
    if (!dayName || !Expect(text, 3, ", ")) return std::nullopt;
    int d, y, h, mi, s, mo = 0;
    if (!Digits(text, 5, 2, d) || !Expect(text, 7, " ")) return std::nullopt;
    // Month names match in this letter case only; "Nov" at index 10 gives 11, and 0 means no
    // match.
    for (size_t i = 0; i < kMonths.size() && mo == 0; ++i)
        if (Expect(text, 8, kMonths[i])) mo = static_cast<int>(i) + 1;
    if (mo == 0 || !Expect(text, 11, " ") || !Digits(text, 12, 4, y) || !Expect(text, 16, " ") ||
        !Digits(text, 17, 2, h) || !Expect(text, 19, ":") || !Digits(text, 20, 2, mi) || !Expect(text, 22, ":") ||
        !Digits(text, 23, 2, s) || !Expect(text, 25, " GMT"))
        return std::nullopt;
    return Compose(y, mo, d, h, mi, s, 0);
}

} // namespace UtcTimeText
