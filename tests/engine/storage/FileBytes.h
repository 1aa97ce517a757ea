#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace storagetest {

// A file's whole content ("" when it can't be read).
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace storagetest
