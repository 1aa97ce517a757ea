#pragma once

#include "foundation/framework/SceneLoaderTransition.h"

namespace engine::ui {
class CanvasGroup;
}

// Fades the canvas group on its own object in (covering) and out (uncovering), on real time so
// that a paused game still changes scenes.
class SceneLoaderTransitionFade : public SceneLoaderTransition {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::InstantiatedController};

    void Awake() override;
    engine::Routine ForwardUpdate() override { return Fade(0.0f, 1.0f); }
    engine::Routine BackwardUpdate() override { return Fade(1.0f, 0.0f); }

    engine::ui::CanvasGroup* canvas() const { return m_canvas; }

private:
    engine::Routine Fade(float from, float to);

    engine::ui::CanvasGroup* m_canvas = nullptr;
};
