/*
 * Sets the line texture's offset each frame from total game time, not by adding steps, so no error
 * builds up.
 */
#include "foundation/framework/LineRenderMoveTile.h"

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace Korvane::Core {

void LineRenderMoveTile::Awake() {
    lineRenderer = GetComponent<engine::LineRenderer>();
}

void LineRenderMoveTile::Update() {
    // Without a renderer or in another texture mode, the offset stays untouched.
    if (!lineRenderer || lineRenderer->textureMode != engine::LineTextureMode::Tile) return;
    const float t = static_cast<float>(engine::Time::Get().time);
    lineRenderer->material().SetTextureOffset("_MainTex", moveAxis * speed * t);
}

} // namespace Korvane::Core
