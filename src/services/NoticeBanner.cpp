/*
 * Shows notices one after another on a panel that slides along the top edge. Post appends to the
 * queue; Next takes the front notice into the labels or, with an empty queue, hides the panel.
 * Update moves the panel by elapsed time and calls Next when the slide out is over. The m_showing
 * flag decides who starts a notice: Post on an idle banner, Update on a busy one.
 */
#include "services/NoticeBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceUi.h"

using namespace engine;

namespace {
constexpr float kWidth = 720.0f;
constexpr float kHeight = 96.0f;
constexpr float kMargin = 24.0f;
} // namespace

NoticeBanner* NoticeBanner::Find() {
    Engine* running = Engine::CurrentOrNull();
    return running ? running->FindObjectOfType<NoticeBanner>(true) : nullptr;
}

NoticeBanner* NoticeBanner::Post(const std::string& title, const std::string& text) {
    Log::Info("[NoticeBanner] " + title + (title.empty() || text.empty() ? "" : ": ") + text);
    if (!Engine::CurrentOrNull()) return nullptr;
    NoticeBanner* banner = Find();
    if (!banner) {
        // Above the screens, below the ad placeholder.
        auto* canvas = ServiceUi::MakeCanvas("NoticeBanner", 900);
        DontDestroyOnLoad(&canvas->gameObject());
        banner = canvas->gameObject().AddComponent<NoticeBanner>();
    }
    banner->m_queue.push_back({title, text});
    // Calling Next on a busy banner would cut the current notice short.
    if (!banner->m_showing) banner->Next();
    return banner;
}

void NoticeBanner::Awake() {
    auto* panel = ServiceUi::MakePanel("Notice", *this, Vec2(0.5f, 1.0f), Vec2(0.0f, kHeight), Vec2(kWidth, kHeight));
    // MakePanel returns the inner panel; its parent is the border. Moving and hiding the border
    // takes the whole banner along.
    m_panel = panel->rectTransform().parentRect();
    auto* titleRect =
        ServiceUi::MakeRect("Title", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(kWidth - 48.0f, 36.0f));
    m_titleText = ServiceUi::MakeLabel("Text", *titleRect, "", 28.0f, true, ServiceUi::PRIMARY);
    auto* bodyRect =
        ServiceUi::MakeRect("Body", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 10.0f), Vec2(kWidth - 48.0f, 40.0f));
    m_bodyText = ServiceUi::MakeLabel("Text", *bodyRect, "", 18.0f, false, ServiceUi::BODY_TEXT);
    m_panel->gameObject().SetActive(false);
}

void NoticeBanner::Next() {
    if (m_queue.empty()) {
        m_showing = false;
        m_title.clear();
        m_text.clear();
        if (m_panel) m_panel->gameObject().SetActive(false);
        return;
    }
    // The strings are moved out first because pop_front destroys the element that holds them.
    m_title = std::move(m_queue.front().title);
    m_text = std::move(m_queue.front().text);
    m_queue.pop_front();
    m_showing = true;
    m_since = Time::Get().unscaledTime;
    if (m_titleText) m_titleText->SetText(m_title);
    if (m_bodyText) m_bodyText->SetText(m_text);
    if (m_panel) m_panel->gameObject().SetActive(true);
    // Puts the panel back above the edge at once, so it does not appear for a frame where the last
    // notice left it.
    Place(0.0f);
}

void NoticeBanner::Place(float shown) {
    if (!m_panel) return;
    // Slides down from above the top edge, stays, slides back up.
    const float in = Mathf::Clamp01(shown / kSlideSeconds);
    const float out = Mathf::Clamp01((shown - kSlideSeconds - kStaySeconds) / kSlideSeconds);
    const float visible = in * (1.0f - out);
    // With height 96 and margin 24, y runs from 96 (hidden) to -24 (resting). At 0.125 s the slide
    // is half done and y is 36; at 2.375 s, on the way out, it is 36 again.
    m_panel->anchoredPosition = Vec2(0.0f, kHeight - visible * (kHeight + kMargin));
}

void NoticeBanner::Update() {
    if (!m_showing) return;
    const float shown = static_cast<float>(Time::Get().unscaledTime - m_since);
    Place(shown);
    // The whole run is 0.25 + 2 + 0.25 = 2.5 s.
    if (shown >= 2.0f * kSlideSeconds + kStaySeconds) Next();
}
