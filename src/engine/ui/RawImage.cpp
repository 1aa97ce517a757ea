#include "engine/ui/RawImage.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <imgui.h>

#include <cstdint>

namespace engine::ui {

Vec2 RawImage::PixelSize() const {
    const RectTransform& rt = rectTransform();
    return rt.size() * (rt.canvas() ? rt.canvas()->scaleFactor() : 1.0f);
}

void RawImage::Draw(UiDrawContext& ctx) {
    if (!texture || !texture->ready()) return;
    ImDrawList& list = ctx.list();
    list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->textureId())));
    // GL rows run bottom-up: the top of the rectangle takes the top of the picture.
    ctx.RectQuad(rectTransform(), rectTransform().rect(), Vec2(uvRect.x, uvRect.y + uvRect.height),
                 Vec2(uvRect.x + uvRect.width, uvRect.y), ToImColor(DrawColor()));
    list.PopTextureID();
}

} // namespace engine::ui
