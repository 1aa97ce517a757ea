#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {
class RenderTexture;
}

namespace engine::ui {

// Shows a texture of its own (a picture drawn off screen) across its rectangle, tinted by its
// colour. Until the texture holds a picture nothing is drawn, so a headless run shows nothing.
class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;
    // The part of the texture shown, in texture units from the bottom left.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // The screen pixels of the rectangle at the last layout, before any scale of its transforms
    // (an animated scale stretches the picture rather than asking for a new one every frame).
    Vec2 PixelSize() const;

    void Draw(UiDrawContext& ctx) override;
};

} // namespace engine::ui
