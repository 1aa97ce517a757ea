/*
 * Draws the state as one of two sprites, spriteDown standing for on.
 */
#include "foundation/uikit/ButtonSprite.h"

#include "engine/render/SpriteRenderer.h"

namespace Rackline::CustomMenu {

void ButtonSprite::SetState(bool s) {
    if (engine::IsAlive(spriteRenderer)) spriteRenderer->sprite = s ? spriteDown : spriteUp;
}

} // namespace Rackline::CustomMenu
