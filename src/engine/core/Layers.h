#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers of the project. Layer 0 is "Default".
class Layers {
public:
    static constexpr int kCount = 32;
    Layers();

    void SetName(int layer, std::string name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    // Mask of the named layers; unknown names add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    static uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }

    static Layers& Get(); // the running engine's

private:
    std::array<std::string, kCount> m_names;
};

} // namespace engine
