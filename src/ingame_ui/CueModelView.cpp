/*
 * Shows a catalogue cue as a 3D stick inside a UI slot. Attach gives the slot its widget and a
 * child stick once; Show then finds that child by name and recolours it in place, so Attach has to
 * run before Show has a stick to dress. Neither method keeps state of its own, because everything
 * lives on the slot's object.
 */
#include "ingame_ui/CueModelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "foundation/uikit/UI3DMesh.h"
#include "ingame_ui/PopupFrame.h"
#include "table/CueStick.h"

namespace {
constexpr const char* STICK = "CueStick";
// Tip to the right, rising a little.
constexpr engine::Vec3 POSE{-5.0f, 90.0f, 0.0f};
} // namespace

UI3DMesh& CueModelView::Attach(engine::GameObject& slot) {
    auto* widget = slot.GetComponent<UI3DMesh>();
    // A slot that already has the widget returns it untouched, so a repeated Attach never adds a
    // second stick.
    if (widget) return *widget;
    widget = slot.AddComponent<UI3DMesh>();
    engine::GameObject* stick = CueStick::Build(&slot.transform(), CueStick::LookFor("common", 0));
    // Lying flat in the picture: the table's raised butt would only tilt it away from the viewer.
    stick->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    widget->modelRotation = POSE;
    const engine::Color panel = Korvane::UI::Popup::PopupFrame::PANEL;
    widget->background = engine::Color(panel.r, panel.g, panel.b, 0.0f);
    widget->MeshFilters(widget->GetFilters());
    return *widget;
}

void CueModelView::Show(UI3DMesh& widget, const CueData* cue, bool greyed) {
    widget.gameObject().SetActive(cue != nullptr);
    if (!cue) return;
    CueStick::Look look = CueStick::LookOf(*cue);
    if (greyed)
        for (engine::Color* c : {&look.tip, &look.ferrule, &look.shaft, &look.ring, &look.butt}) {
            // Luma weights sum to 1, so white stays white and pure red becomes 0.299 grey; alpha
            // is kept.
            const float l = 0.299f * c->r + 0.587f * c->g + 0.114f * c->b;
            *c = engine::Color(l, l, l, c->a);
        }
    if (engine::Transform* stick = widget.transform().Find(STICK)) CueStick::Recolour(stick->gameObject(), look);
}
