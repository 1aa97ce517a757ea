/*
 * Forwards enable, disable and back steps to wired events. One back record, made in Awake, is
 * reused for each registration, so that disabling can find it by pointer.
 */
#include "foundation/uikit/DovraEvents.h"

#include "engine/core/GameObject.h"

namespace Korvane::Core {

void DovraEvents::Awake() {
    m_config = std::make_shared<BackManager::BackConfig>(
        backOrder, [this] { Back(); }, false);
}

void DovraEvents::OnEnable() {
    if (backOrder >= 0) {
        // Copied at each enable, so an order changed while disabled takes effect.
        m_config->Order = backOrder;
        BackManager::RegisterBack(m_config);
    }
    onEnable.Invoke();
}

void DovraEvents::OnDisable() {
    DisableStep();
}

void DovraEvents::DisableStep() {
    // Tests the current value, so backOrder must stay on the same side of 0 while enabled.
    if (backOrder >= 0) BackManager::UnregisterBack(m_config);
    onDisable.Invoke();
}

void DovraEvents::Update() {
    const engine::Vec3 p = transform().position();
    for (const auto& t : syncPosition)
        if (engine::Transform* tr = t.Get()) tr->SetPosition(p);
}

void DovraEvents::ToggleActive(bool state) {
    gameObject().SetActive(state);
}

void DovraEvents::Active() {
    if (gameObject().activeInHierarchy()) return;
    gameObject().SetActive(true);
}

void DovraEvents::Deactive() {
    if (gameObject().activeInHierarchy())
        gameObject().SetActive(false);
    else
        DisableStep();
}

void DovraEvents::ResetLocalPosition() {
    transform().SetLocalPosition(engine::Vec3(0.0f));
}

} // namespace Korvane::Core
