/*
 * Checks the conversion of UTC times to and from two text forms, the HTTP date and ISO 8601.
 * Parsing answers with an optional, so malformed text is compared with nullopt instead of being
 * caught as an error.
 */
#include "foundation/framework/UtcTime.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace std::chrono;

TEST(UtcTimeText, ReadsHttpDatesInAnyLocale) {
    // The process locale must not matter; try one with other month names when it exists.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Returns null and changes nothing when the locale is not installed; the cases then run under
    // the current one.
    std::setlocale(LC_ALL, "fr_FR.UTF-8");
    const UtcTime expected = sys_days{1994y / November / 6} + 8h + 49min + 37s;
    struct Case {
        const char* text;
        std::optional<UtcTime> result;
    };
    // A leap second of 60 is read as 59, and blanks around the text are ignored. Case, two-digit
    // days, the GMT suffix and real calendar days are strict, and the older HTTP date forms are
    // refused.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", expected},
        {"  Sun, 06 Nov 1994 08:49:37 GMT ", expected},
        {"Wed, 31 Dec 2025 23:59:60 GMT", sys_days{2025y / December / 31} + 23h + 59min + 59s},
        {"Thu, 29 Feb 2024 00:00:00 GMT", sys_days{2024y / February / 29}},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"Sun Nov  6 08:49:37 1994", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT, Mon, 07 Nov 1994 08:49:37 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtcTimeText::FromHttpDate(c.text), c.result) << c.text;
    // The locale belongs to the whole process and would carry over to later tests. EXPECT does not
    // leave the test on failure, so this line is still reached.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(UtcTimeText, Iso8601RoundTripsToTheMillisecond) {
    const UtcTime t = sys_days{2026y / December / 27} + 1h + 2min + 3s + 456ms;
    EXPECT_EQ(UtcTimeText::ToIso8601(t), "2026-12-27T01:02:03.456Z");
    EXPECT_EQ(UtcTimeText::FromIso8601("2026-12-27T01:02:03.456Z"), t);
    EXPECT_EQ(UtcTimeText::FromIso8601("2026-12-27T01:02:03Z"), t - 456ms);
    EXPECT_EQ(UtcTimeText::ToIso8601(UtcTime{}), "1970-01-01T00:00:00.000Z");
    // Times beyond a four-digit year are held at the ends of years 0000 and 9999, which keeps the
    // text at its fixed width.
    EXPECT_EQ(UtcTimeText::ToIso8601(UtcTime::max()), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(UtcTimeText::ToIso8601(UtcTime::min()), "0000-01-01T00:00:00.000Z");
    // The fraction may be left out, but if present it needs three digits; a missing Z, a blank for
    // the T or trailing text also fails.
    for (const char* bad : {"", "27/12/2026 01:02:03", "2026-12-27T01:02:03.456", "2026-12-27T01:02:03.4Z",
                            "2026-13-27T01:02:03Z", "2026-12-27 01:02:03Z", "2026-12-27T01:02:03.456Z+"})
        EXPECT_EQ(UtcTimeText::FromIso8601(bad), std::nullopt) << bad;
}
