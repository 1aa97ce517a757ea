#pragma once

#include <string>
#include <string_view>

// The on-screen debug text the match feeds; the developer panel shows it.
class Debuger {
public:
    inline static std::string debugSTR;
    static void DebugOnScreen(std::string_view str) {
        debugSTR += '\n';
        debugSTR += str;
    }
};
