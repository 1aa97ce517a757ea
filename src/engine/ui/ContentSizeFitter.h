#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectTransform;

// Sizes its rectangle to the preferred size of its content (a layout group or a label).
class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void Fit(RectTransform& self);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine::ui
