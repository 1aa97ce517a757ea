#pragma once

#include "engine/math/Vector.h"

namespace engine::ui {

class RectTransform;

// What a child of a layout group or a fitted rectangle would like to measure: a layout group's
// content, a label's text, else its current size.
Vec2 PreferredSize(RectTransform& rect, float widthLimit);

} // namespace engine::ui
