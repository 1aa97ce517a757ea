#pragma once

#include "foundation/uikit/Slider.h"

namespace engine {
class TextMesh;
}

namespace Rackline::CustomMenu {

// A slider that shows its value in a 3D text, with one decimal by default.
class Slider3D final : public Slider {
public:
    engine::TextMesh* text = nullptr;

    void Awake() override;
    void Update() override;

private:
    void ShowValue();
};

} // namespace Rackline::CustomMenu
