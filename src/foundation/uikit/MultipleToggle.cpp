/*
 * Listens to its toggles while enabled and reports the combined state after each change, even when
 * that state is the same as before.
 */
#include "foundation/uikit/MultipleToggle.h"

#include "engine/ui/Toggle.h"

namespace Korvane::UI {

void MultipleToggle::OnEnable() {
    for (const auto& ref : toggles)
        if (engine::ui::Toggle* t = ref.Get())
            t->onValueChanged.AddListener([this](bool v) { OnToggleChanged(v); }, this);
}

void MultipleToggle::OnDisable() {
    for (const auto& ref : toggles)
        if (engine::ui::Toggle* t = ref.Get()) t->onValueChanged.RemoveOwner(this);
}

void MultipleToggle::OnToggleChanged(bool value) {
    // A toggle that turned on settles the answer; a turn-off needs the scan.
    bool any = value;
    if (!any)
        for (const auto& ref : toggles)
            any = any || (ref && ref->isOn());
    onAnyActive.Invoke(any);
}

} // namespace Korvane::UI
