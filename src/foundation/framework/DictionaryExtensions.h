#pragma once

#include "foundation/framework/TextForm.h"

#include <stdexcept>
#include <string>

namespace Plimber {

class DictionaryExtensions {
public:
    // "{ {a, 1}, {b, 2} }", or one entry per line, in the dictionary's order.
    template <class Map> static std::string ToStringFull(const Map& map, bool lineBreakedElement) {
        std::string text;
        for (const auto& [key, value] : map) {
            text += lineBreakedElement ? "\n   " : " ";
            text += "{" + Internal::TextForm(key) + ", " + Internal::TextForm(value) + "},";
        }
        while (!text.empty() && text.back() == ',')
            text.pop_back();
        return "{" + text + (lineBreakedElement ? "\n" : " ") + "}";
    }

    // Adds every entry of `other`; a key already present throws std::invalid_argument at that
    // entry, and the entries added before it stay.
    template <class Map> static void Merge(Map& map, const Map& other) {
        for (const auto& [key, value] : other)
            if (!map.try_emplace(key, value).second)
                throw std::invalid_argument("An item with the same key has already been added: " +
                                            Internal::TextForm(key));
    }
};

} // namespace Plimber
