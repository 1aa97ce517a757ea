#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

// The full-screen placeholder the local ad network shows instead of a real ad: a countdown of a few
// seconds and a close button. A rewarded one reports its completion when the countdown ends; either
// kind closes when the player presses close, or by itself a moment after the countdown. Runs on
// unscaled time: the game is paused under it.
class AdPlaceholderScreen final : public engine::Behaviour {
public:
    static constexpr float kCloseAfterEndSeconds = 1.0f;

    bool rewarded = false;
    float seconds = 5.0f;
    std::function<void()> onCompleted; // rewarded only, once
    std::function<void()> onClosed;    // once

    // Builds the screen; called once, right after the component is added.
    void Build();
    void Close();
    void SetPaused(bool paused) { m_paused = paused; }

    float remaining() const;
    bool completed() const { return m_completed; }
    bool closed() const { return m_closed; }
    engine::ui::Button* closeButton() const { return m_close; }

    void Update() override;

private:
    void Refresh();

    double m_elapsed = 0.0;
    bool m_paused = false;
    bool m_completed = false;
    bool m_closed = false;
    int m_shownSeconds = -1;
    engine::ui::Button* m_close = nullptr;
    engine::ui::Image* m_ring = nullptr;
    engine::ui::Text* m_count = nullptr;
    engine::ui::Text* m_body = nullptr;
};
