#include "foundation/uikit/TextureSlider.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Rackline::CustomMenu {

void TextureSlider::Start() {
    value = startValue;
    oldValue = value;
    UpdateTexture(value);
}

void TextureSlider::Update() {
    if (value == oldValue) return;
    oldValue = value;
    UpdateTexture(value);
}

void TextureSlider::UpdateTexture(float v) {
    if (pivot) pivot->SetLocalScale({v, 1.0f, 1.0f});
    // The renderer's own material: bars of two player cards sharing one material stay apart.
    if (meshRender && meshRender->IsAlive() && meshRender->sharedMaterial)
        meshRender->material().SetTextureScale(propertyName, {v, 1.0f});
}

} // namespace Rackline::CustomMenu
