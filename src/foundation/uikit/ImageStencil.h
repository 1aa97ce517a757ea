#pragma once

#include "engine/ui/Image.h"

namespace Korvane::UI {

// A UI image with a stencil comparison. The UI here draws through clip rectangles, not a stencil
// buffer, so the comparison is kept for the screens that set it and masks do the clipping.
class ImageStencil final : public engine::ui::Image {
public:
    enum class CompareFunction { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
    CompareFunction stencilType = CompareFunction::Always;
    CompareFunction StencilType() const { return stencilType; }
    void SetStencilType(CompareFunction c) { stencilType = c; }
};

} // namespace Korvane::UI
