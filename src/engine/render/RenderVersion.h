#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Meshes and textures stamp their contents with numbers unique across the process, so a GPU copy
// can never be mistaken for that of another object that reused the same address.
inline uint64_t NextRenderVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace engine
