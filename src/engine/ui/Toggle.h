#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; its `graphic` (a check mark) shows while it is on. In a group, turning one
// on turns the others off.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    PersistentEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool value, bool notify = true);
    ToggleGroup* group() const { return m_group; }
    void SetGroup(ToggleGroup* group);

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | POINTER_CLICK; }
    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGraphic();
    bool m_isOn = false;
    ToggleGroup* m_group = nullptr;
};

} // namespace engine::ui
