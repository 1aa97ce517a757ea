/*
 * Manages an effect object attached to a cue model. Init swaps in the new effect and subscribes
 * OnVisible to the visibility event, which the on-screen notices fire, so the effect is switched
 * on and off with the model.
 */
#include "menus/CueInventoryModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Korvane::UI::Inventory {

engine::Renderer* CueInventoryModel::renderer() {
    // The flag, not the pointer, records the lookup, so a model without a renderer is not searched
    // again.
    if (!m_cached) {
        m_renderer = GetComponent<engine::Renderer>();
        m_cached = true;
    }
    return m_renderer.Get();
}

CueInventoryModel* CueInventoryModel::Init(const std::string& fx) {
    if (m_FX) engine::Destroy(m_FX.Get());
    // An empty or unknown name creates nothing below, so the old reference is cleared here.
    m_FX.Reset();
    auto& templates = engine::Templates::Get();
    if (!fx.empty() && templates.Has(fx)) {
        engine::GameObject* copy = templates.Instantiate(fx, &transform());
        copy->transform().SetLocalPosition(engine::Vec3(0.0f));
        copy->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->transform().SetLocalScale(engine::Vec3(1.0f));
        const int layer = engine::Layers::Get().NameToLayer(FX_LAYER);
        if (layer >= 0) copy->SetLayerRecursively(layer);
        m_FX = copy;
    }
    // Init may run again for another effect; the check avoids a second subscription.
    if (!onVisibilityChange.HasListeners()) onVisibilityChange.Add([this](bool visible) { OnVisible(visible); }, this);
    return this;
}

void CueInventoryModel::OnVisible(bool visible) {
    if (m_FX) m_FX->SetActive(visible);
}

// Applies to the effect present now; one made by a later Init needs the call again.
void CueInventoryModel::SetSortLayer(int order) {
    if (!m_FX) return;
    std::vector<engine::Renderer*> renderers;
    m_FX->GetComponentsInChildren(renderers, true);
    for (engine::Renderer* r : renderers)
        r->sortingOrder = order;
}

void CueInventoryModel::OnDestroy() {
    onVisibilityChange.RemoveOwner(this);
}

} // namespace Korvane::UI::Inventory
