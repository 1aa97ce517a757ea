/*
 * Turns the program's arguments into an AppOptions or a single error message. Parse starts from
 * the struct's defaults and walks the list once, left to right, with number values going through
 * ParseInt; a repeated option overwrites the earlier one. The first bad argument ends the walk.
 * The clash between --headless and --screenshot is checked after it, so their order doesn't
 * matter.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {
namespace {
// Succeeds only if the whole text is one decimal number that fits an int. from_chars stops at the
// first character it can't use, so "12px" sets out to 12 and is refused only by the p == end test.
// Empty text, "+5" and values out of range fail through ec.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
} // namespace

const char* AppOptions::Usage() {
    return "usage: pool [--help] [--headless] [--practice] [--debug] [--data-dir DIR] [--frames N] [--size WxH] "
           "[--screenshot FILE]\n"
           "  --help             print this and exit\n"
           "  --headless         run without a window (nothing is drawn)\n"
           "  --practice         open straight onto the practice table\n"
           "  --debug            developer tools over the table, and debug logging\n"
           "  --data-dir DIR     keep the saved game in DIR\n"
           "  --frames N         run N frames, then exit\n"
           "  --size WxH         window size in pixels (default 1280x720)\n"
           "  --screenshot FILE  save the last frame as a PNG and exit (needs a window)";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i goes on
        // to the next option. The reference a still names the option itself, which the error
        // message relies on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--practice") {
            o.practice = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is allowed; negative counts are refused because the default -1 stands for no
            // limit.
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            // "800x600" splits into 800 and 600, while "800x600x2" fails because "600x2" is not a
            // whole number. The npos test has to come first, as x + 1 would otherwise wrap to 0.
            // Both sides may be 16 to 8192 inclusive.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) || !ParseInt(v.substr(x + 1), o.height) ||
                o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1280x720";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: it can't be used with --headless";
        return std::nullopt;
    }
    return o;
}

} // namespace app
