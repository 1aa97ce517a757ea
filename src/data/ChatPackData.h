#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pack of quick-chat lines: its title key, its price and the text keys of its lines.
struct ChatPackData {
    std::string title;
    int32_t price = 0;
    std::vector<std::string> chats;
};
