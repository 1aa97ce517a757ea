#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace Plimber {

// Tiles a background across the screen at the pixel-perfect camera's scale.
class TiledBg2D : public engine::Behaviour {
public:
    engine::Vec2 m_texSize{32.0f, 32.0f};
    bool m_scaleHor = false;
    bool m_scaleVer = false;

    void Start() override;
    void Resize(int screenWidth, int screenHeight);
};

} // namespace Plimber
