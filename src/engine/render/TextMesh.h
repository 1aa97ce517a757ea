#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <string>

namespace engine {

// A caption placed in the world (button labels of the touch menu).
class TextMesh final : public Behaviour {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;
};

} // namespace engine
