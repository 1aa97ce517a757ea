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

private:
    // A press that lands on the screen's UI belongs to the UI until it is released: the table
    // beneath sees neither its down, its drag nor its up. A press that began on the table is
    // always released here, wherever the pointer is, so no drag is left hanging.
    void Refresh() const;
    mutable long m_frame = -1;
    mutable bool m_pressOnUi = false;
    mutable bool m_releaseOnUi = false;
};

} // namespace Rackline::CustomMenu
