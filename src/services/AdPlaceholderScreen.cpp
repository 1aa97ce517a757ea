/*
 * Draws a full-screen countdown and turns elapsed time into the completion and close callbacks.
 * Build makes the widgets and picks the body text from `rewarded`, so that field must be set
 * before Build runs. Update then adds unscaled time and has Refresh redraw the ring and the number
 * from it. The button and the end of the countdown both finish in Close, which destroys the
 * object.
 */
#include "services/AdPlaceholderScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceUi.h"

#include <cmath>

using namespace engine;

void AdPlaceholderScreen::Build() {
    auto& texts = ui::Localization::Current();
    // The menu background: a vertical gradient in bands; it also takes every touch meant for the game.
    constexpr int kBands = 12;
    // Bands are 720 / 12 = 60 units high and one unit taller than their step, so neighbours
    // overlap and leave no gap. Band 0 has t = 0 and the low colour, band 11 has t = 1.
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        auto* band = ServiceUi::MakeImage("Band", *this, Vec2(0.5f, 0.0f), Vec2(0.0f, 720.0f * i / kBands),
                                          Vec2(1280.0f, 720.0f / kBands + 1.0f),
                                          Color::Lerp(ServiceUi::BACKGROUND_LOW, ServiceUi::BACKGROUND, t));
        // Anchors at 0 and 1 stretch the band across its parent; the 1280 width must then be
        // zeroed, because sizeDelta adds to the stretched width.
        band->rectTransform().anchorMin = Vec2(0.0f, 0.0f);
        band->rectTransform().anchorMax = Vec2(1.0f, 0.0f);
        band->rectTransform().sizeDelta.x = 0.0f;
    }

    auto* panel = ServiceUi::MakePanel("Ad", *this, Vec2(0.5f), Vec2(0.0f), Vec2(720.0f, 440.0f));
    auto* title = ServiceUi::MakeRect("Title", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f), Vec2(640.0f, 60.0f));
    ServiceUi::MakeLabel("Text", *title, texts.Get("AD_PLACEHOLDER_TITLE"), 44.0f, true, ServiceUi::BODY_TEXT);

    m_ring = ServiceUi::MakeImage("Ring", *panel, Vec2(0.5f), Vec2(0.0f, 10.0f), Vec2(180.0f, 180.0f),
                                  ServiceUi::PRIMARY, "UI/Ring");
    m_ring->type = ui::Image::Type::Filled;
    m_ring->fillMethod = ui::Image::FillMethod::Radial360;
    m_ring->fillOrigin = 2;
    m_count = ServiceUi::MakeLabel("Count", *m_ring, "", 72.0f, true, ServiceUi::BODY_TEXT);

    auto* body = ServiceUi::MakeRect("Body", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 30.0f), Vec2(640.0f, 80.0f));
    m_body = ServiceUi::MakeLabel("Text", *body,
                                  texts.Get(rewarded ? "AD_PLACEHOLDER_REWARDED" : "AD_PLACEHOLDER_INTERSTITIAL"),
                                  28.0f, false, ServiceUi::SECONDARY_TEXT);
    m_body->wrap = true;

    // Round close button in the top-right corner, inside the safe margin.
    auto* close = ServiceUi::MakeImage("Close", *this, Vec2(1.0f, 1.0f), Vec2(-24.0f, -24.0f), Vec2(72.0f, 72.0f),
                                       ServiceUi::SECONDARY, "UI/Circle");
    ServiceUi::MakeLabel("Cross", *close, "X", 28.0f, true, ServiceUi::BODY_TEXT);
    m_close = close->gameObject().AddComponent<ui::Button>();
    m_close->onClick.AddListener([this] { Close(); });
    // Draws the full ring and the first number before any Update; m_shownSeconds starts at -1, so
    // that number counts as changed.
    Refresh();
}

// Clamped because Update keeps counting past `seconds` until the automatic close.
float AdPlaceholderScreen::remaining() const {
    return std::max(0.0f, seconds - static_cast<float>(m_elapsed));
}

// The flag is set before onClosed runs, so a handler that calls Close again returns at once and
// the callback fires a single time.
void AdPlaceholderScreen::Close() {
    if (m_closed) return;
    m_closed = true;
    if (onClosed) onClosed();
    Destroy(&gameObject());
}

void AdPlaceholderScreen::Refresh() {
    const float left = remaining();
    if (m_ring) m_ring->fillAmount = seconds > 0.0f ? left / seconds : 0.0f;
    // Rounded up: 4.2 seconds left shows 5, and 0 appears only when the time is used up.
    const int shown = static_cast<int>(std::ceil(left));
    if (m_count && shown != m_shownSeconds) m_count->SetText(std::to_string(shown));
    m_shownSeconds = shown;
}

void AdPlaceholderScreen::Update() {
    if (m_closed || m_paused) return;
    m_elapsed += Time::Get().unscaledDeltaTime;
    Refresh();
    // With 5 seconds, completion comes at 5 and the automatic close at 6. Closing earlier leaves
    // onCompleted uncalled.
    if (!m_completed && m_elapsed >= seconds) {
        m_completed = true;
        if (rewarded) {
            if (m_body) {
                m_body->SetText(ui::Localization::Current().Get("AD_PLACEHOLDER_DONE"));
                m_body->color = ServiceUi::POSITIVE;
            }
            if (onCompleted) onCompleted();
        }
    }
    if (m_completed && m_elapsed >= seconds + kCloseAfterEndSeconds) Close();
}
