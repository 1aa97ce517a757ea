#pragma once

#include "engine/render/Texture.h"
#include "foundation/uikit/Button.h"

#include <memory>

namespace engine {
class SpriteRenderer;
}

namespace Rackline::CustomMenu {

// Shows its state by swapping the sprite of a sprite renderer.
class ButtonSprite final : public Button {
public:
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<engine::Texture> spriteUp;
    std::shared_ptr<engine::Texture> spriteDown;

protected:
    void SetState(bool s) override;
};

} // namespace Rackline::CustomMenu
