#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <string_view>

namespace engine::ui {

// A sprite of the UI texture (or a plain colour without one), simple, nine-sliced or filled.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool greyscale = false;

    // Looks the sprite up by "atlas/name" (or name); false and a log line when missing.
    bool SetSprite(std::string_view path);
    void SetNativeSize();

    void Draw(UiDrawContext& ctx) override;
    Vec2 PreferredSize(float widthLimit) override;

private:
    Rect DrawRect() const;
    void DrawSliced(UiDrawContext& ctx, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t col);
    void DrawFilled(UiDrawContext& ctx, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t col);
};

} // namespace engine::ui
