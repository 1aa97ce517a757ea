#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

// Puts a camera (or its own object) on a named layer, in the match scene only.
class LayerManager final : public engine::Behaviour {
public:
    std::string layerName;
    uint32_t cullingMask = 0;
    bool isGUICamera = false;

    void Awake() override;
};
