/*
 * Turns a list into one readable line or block of text, numbering the elements from 0 and leaving
 * their form to TextForm.
 */
#pragma once

#include "foundation/framework/TextForm.h"

#include <string>

namespace Plimber {

class ListExtensions {
public:
    // "{ [0]a, [1]b }", or one element per line.
    template <class List> static std::string ToStringFull(const List& list, bool lineBreakedElement) {
        std::string text;
        size_t index = 0;
        for (const auto& element : list) {
            text += lineBreakedElement ? "\n   [" : " [";
            text += std::to_string(index++) + "]" + Internal::TextForm(element) + ",";
        }
        // Each element adds a comma, so the final one goes here: " [0]a, [1]b," becomes " [0]a,
        // [1]b". An empty list gives "{ }".
        while (!text.empty() && text.back() == ',')
            text.pop_back();
        return "{" + text + (lineBreakedElement ? "\n" : " ") + "}";
    }
};

} // namespace Plimber
