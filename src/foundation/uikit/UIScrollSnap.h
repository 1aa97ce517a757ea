#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class GridLayoutGroup;
class ScrollRect;
} // namespace engine::ui

// Snaps a scroll view to whole cards of its grid, with previous and next buttons and an optional
// loop. The scroll view's content position plays the part of the moving panel.
class UIScrollSnap final : public engine::Behaviour {
public:
    enum class SnapLogic { Horizontaly = 0, Verticaly = 1, Both = 2 };

    static UIScrollSnap* current() { return s_current.Get(); }

    engine::ui::GridLayoutGroup* m_grid = nullptr;
    float m_snapRange = 0.5f;
    float m_springForce = 8.4f;
    bool m_loop = true;
    engine::ui::Button* m_prevButton = nullptr;
    engine::ui::Button* m_nextButton = nullptr;
    int m_index = 0;
    int m_elementsCount = 0;
    float m_cardWidth = 0.0f;
    SnapLogic m_type = SnapLogic::Horizontaly;
    engine::ui::ScrollRect* scrollView = nullptr;

    int index() const { return m_index; }
    void SetIndex(int i) {
        m_index = i;
        UpdatePosition();
    }
    float relativeOffset() const;
    void NextCard() { SetIndex(m_index + 1); }
    void PreviousCard() { SetIndex(m_index - 1); }
    void UpdatePosition();
    void OnDragStarted() { s_current = this; }
    void OnDragStopped();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float ContentX() const;
    inline static engine::Ref<UIScrollSnap> s_current;
    bool m_ready = false;
};
