/*
 * Steps a canvas group's alpha once a frame until the transition's duration has passed.
 */
#include "foundation/framework/SceneLoaderTransitionFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

void SceneLoaderTransitionFade::Awake() {
    m_canvas = gameObject().GetComponent<engine::ui::CanvasGroup>();
}

engine::Routine SceneLoaderTransitionFade::Fade(float from, float to) {
    float t = 0.0f;
    while (t < 1.0f) {
        const float d = duration();
        // A duration of zero or less ends in one step; at 0.35 s, a 0.07 s frame adds 0.2.
        t = d > 0.0f ? t + engine::Time::Get().unscaledDeltaTime / d : 1.0f;
        if (m_canvas) m_canvas->alpha = engine::Mathf::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}
