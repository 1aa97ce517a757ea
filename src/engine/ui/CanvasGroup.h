#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Fades a subtree and gates its input: interactable off disables its selectables (they still
// catch the pointer), blocksRaycasts off lets the pointer fall through.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine::ui
