/*
 * Checks a link's scheme, then hands it to the replacement opener if one is set, otherwise to SDL.
 */
#include "foundation/uikit/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

namespace Korvane::UI {

bool UrlOpener::IsAllowed(const std::string& url) {
    std::string lower(url.substr(0, 8));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (url.find_first_of("\r\n") != std::string::npos) return false;
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("[UrlOpener] Refused to open a link that is no web or mail link");
        return false;
    }
    // This comes after the check, so a replacement opener receives accepted links only, and its
    // result is returned as it is.
    if (s_opener) return s_opener(url);
    // SDL starts the desktop's opener with the URL as its only argument.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning(std::string("[UrlOpener] Could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::SetOpener(Opener opener) {
    s_opener = std::move(opener);
}

} // namespace Korvane::UI
