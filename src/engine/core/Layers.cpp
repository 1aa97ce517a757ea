/*
 * Maps layer names to slot numbers and mask bits over a fixed table, in which an unnamed slot
 * holds an empty string.
 */
#include "engine/core/Layers.h"

#include "engine/core/Engine.h"

namespace engine {

Layers::Layers() {
    m_names[0] = "Default";
    m_names[1] = "TransparentFX";
    m_names[2] = "Ignore Raycast";
    m_names[4] = "Water";
    m_names[5] = "UI";
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) m_names[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this, an empty name would match the first unnamed slot, 3 with the default names.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (m_names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return m_names[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    // An unknown name becomes -1, which MaskOf turns into 0. By default "Water" and "UI" give 16 |
    // 32 = 48.
    for (auto n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

Layers& Layers::Get() { return Engine::Current().layers(); }

} // namespace engine
