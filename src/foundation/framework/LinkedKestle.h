#pragma once

#include <string>
#include <vector>

namespace Plimber {

// A short list of up to ten texts in the preference store under K_000 .. K_009.
class LinkedKestle {
public:
    static constexpr int MAXELEMENTS = 10;
    enum class Type { STRING = 0, INT = 1, BOOL = 2 };

    static std::vector<std::string> GetString(const std::string& key);
    static void AddString(const std::string& key, const std::string& text);
    // Drops the oldest text of a full list and stores `text` last.
    static void ReplaceLastString(const std::string& key, const std::string& text);
    static void DeleteKey(const std::string& key);
    static std::string ToString(const std::string& key);

    static std::string KeyAt(const std::string& key, int index);
};

} // namespace Plimber
