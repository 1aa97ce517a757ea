#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG files of drawn frames.
namespace ScreenCapture {
// `rgba` rows run bottom-up as GL reads them; the file is written top-down. False with a log line
// when the file can't be written.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
} // namespace ScreenCapture

} // namespace engine
