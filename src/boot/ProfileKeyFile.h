#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The profile key kept in the data folder when no setting gives one. The key is the only way back
// into the saved profile, so it is never replaced behind the player's back: a file that is there but
// can't be read stops the start, and an unusable one is set aside before a new key is made.
class ProfileKeyFile {
public:
    static constexpr size_t kKeyLength = 16;
    static constexpr const char* kCorruptTag = "corrupt";

    // The key kept at `path`, or a new one made and kept when there is none. Blanks and line ends
    // around the key are ignored. A key of the wrong length or characters is moved to a fresh
    // "<path>.corrupt.<n>" and `backUpRecord` runs, both before the new key is made. Nullopt, with one
    // error line, when the file exists but can't be read or can't be set aside.
    static std::optional<std::string> Obtain(const std::string& path, const std::function<void()>& backUpRecord);

    // 16 printable characters, no blanks.
    static bool Usable(std::string_view key);
    static std::string_view Trim(std::string_view text);
};
