#include "foundation/uikit/Slider3D.h"

#include "engine/render/TextMesh.h"

#include <cstdio>

namespace Rackline::CustomMenu {

void Slider3D::Awake() {
    Slider::Awake();
    ShowValue();
}

void Slider3D::Update() {
    Slider::Update();
    if (canMove) ShowValue();
}

void Slider3D::ShowValue() {
    if (!text) return;
    // "0.0", "0.00", "0": as many decimals as the format has after its point; always a '.'.
    const size_t point = format.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(Value));
    text->text = buf;
}

} // namespace Rackline::CustomMenu
