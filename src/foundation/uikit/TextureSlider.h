#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Renderer;
}

namespace Rackline::CustomMenu {

// A fill bar for a value in [0, 1]: scales a pivot and the bar's texture.
class TextureSlider final : public engine::Behaviour {
public:
    float value = 1.0f;
    engine::Transform* pivot = nullptr;
    std::string propertyName = "_MainTex";
    float startValue = 1.0f;
    float oldValue = 1.0f;
    engine::Renderer* meshRender = nullptr;

    // The bar follows in the next frame.
    void SetValue(float v) { value = v; }
    void Resset() { value = startValue; }
    void UpdateTexture(float v);

    void Start() override;
    void Update() override;
};

} // namespace Rackline::CustomMenu
