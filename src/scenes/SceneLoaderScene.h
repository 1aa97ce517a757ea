#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

// The loader scene's content: the scene loader, a full-screen cover that the fade shows while the
// scenes change, and on it a loading label over a bar with the loader's progress.
class SceneLoaderScene : public engine::Behaviour {
public:
    static constexpr float FADE_SECONDS = 0.35f;
    // Above the game's screens, below the ad placeholder.
    static constexpr int SORT_ORDER = 950;
    static constexpr float BAR_WIDTH = 640.0f;

    static void Build(engine::Scene& scene);

    void Start() override;
    void OnDestroy() override;
    void ShowProgress(float progress);

    engine::ui::Image* fill() const { return m_fill; }
    engine::ui::Text* percentage() const { return m_percentage; }

private:
    engine::ui::Image* m_fill = nullptr;
    engine::ui::Text* m_percentage = nullptr;
    engine::Event<float>::Handle m_listener = 0;
    int m_shownPercent = -1;
};
