#pragma once

#include <functional>
#include <string>

namespace Korvane::UI {

// The platform's URL opener. Only web and mail links are opened, and the link goes to the system
// opener as one argument, never through a shell.
class UrlOpener {
public:
    using Opener = std::function<bool(const std::string&)>;

    // True for links that start with "http://", "https://" or "mailto:" (any case).
    static bool IsAllowed(const std::string& url);
    // False (and a log line) for refused links or when the platform could not open it.
    static bool Open(const std::string& url);
    // Tests and platform ports replace the opener; an empty one restores the system's.
    static void SetOpener(Opener opener);

private:
    inline static Opener s_opener;
};

} // namespace Korvane::UI
