/*
 * Writes a frame's RGBA pixels to a PNG, making the parent folder first.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"

#include <stb_image_write.h>

#include <filesystem>

namespace engine::ScreenCapture {

bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Four bytes per pixel: 2x2 needs at least 16. Widening before multiplying keeps large sizes
    // from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("[ScreenCapture] no picture to save to '" + path + "'");
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // The error code is not checked; without the folder, the write below fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("[ScreenCapture] can't write '" + path + "'");
        return false;
    }
    Log::Info("[ScreenCapture] saved '" + path + "'");
    return true;
}

} // namespace engine::ScreenCapture
