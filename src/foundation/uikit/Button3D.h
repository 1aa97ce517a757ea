#pragma once

#include "foundation/uikit/Button.h"

namespace engine {
class Renderer;
class TextMesh;
} // namespace engine

namespace Rackline::CustomMenu {

// Shows its state by switching between two renderers, with its name as a caption.
class Button3D final : public Button {
public:
    engine::TextMesh* text = nullptr;
    engine::Renderer* ClickedObject = nullptr;
    engine::Renderer* DefaultObject = nullptr;

    void Awake() override;

protected:
    void SetState(bool s) override;
};

} // namespace Rackline::CustomMenu
