#pragma once

#include "engine/core/Behaviour.h"

#include <deque>
#include <string>

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

// A small banner at the top of the screen for notices: a due notification, or a message when no
// popup is bound. One at a time, queued; each slides in from the top and stays 2 s, in unscaled
// time so it runs on over a paused game. Its object is made on the first post and kept across loads.
//
// How to bind: nothing to create; `NoticeBanner::Post(title, text)` makes it when needed.
class NoticeBanner final : public engine::Behaviour {
public:
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kStaySeconds = 2.0f;

    // Null (the notice only logged) when no engine runs.
    static NoticeBanner* Post(const std::string& title, const std::string& text);
    // The banner of the running engine, or null before the first post.
    static NoticeBanner* Find();

    // What shows now ("" when nothing does) and what waits.
    const std::string& currentTitle() const { return m_title; }
    const std::string& currentText() const { return m_text; }
    size_t queued() const { return m_queue.size(); }
    bool showing() const { return m_showing; }

    void Awake() override;
    void Update() override;

private:
    struct Notice {
        std::string title, text;
    };
    void Next();
    void Place(float shown);

    std::deque<Notice> m_queue;
    std::string m_title, m_text;
    bool m_showing = false;
    double m_since = 0.0;
    engine::ui::RectTransform* m_panel = nullptr;
    engine::ui::Text* m_titleText = nullptr;
    engine::ui::Text* m_bodyText = nullptr;
};
