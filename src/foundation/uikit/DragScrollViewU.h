#pragma once

#include "engine/ui/ScrollRect.h"

// The game's name for a dragged scroll view; it adds nothing.
class DragScrollViewU final : public engine::ui::ScrollRect {};
