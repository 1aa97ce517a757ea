#pragma once

#include "foundation/uikit/Menu.h"

namespace Rackline::CustomMenu {

// The touch menu driven by the primary pointer (mouse button 0, or the first finger).
class MenuTouch final : public Menu {
public:
    bool GetButton() const override;
    bool GetButtonDown() const override;
    bool GetButtonUp() const override;
    engine::Vec3 GetScreenPoint() const override;
    engine::Vec3 GetPosition() const override;
    engine::Vec3 GetPosition(const engine::Camera* camera) const;

    // The canvas UI's drag notifications reach this menu too; it has nothing to do with them.
    using Menu::OnDrag;
    void OnDrag(const void* /*eventData*/) {}
    void OnInitializePotentialDrag(const void* /*eventData*/) {}

    void Update() override;
    void LateUpdate() override;
};

} // namespace Rackline::CustomMenu
