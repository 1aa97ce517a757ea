/*
 * Puts together the menu's buttons, captions, sliders and toggles from the plain rectangles,
 * images and labels of ServiceUi. Each builder hangs its objects under the parent or canvas it is
 * given and keeps no state. Those that return something hand back the component a caller will want
 * to wire or change. SubPanel is made of the others: a FullScreen frame, a Caption for the title
 * and a MakeButton that goes back through Menu.
 */
#include "scenes/MenuWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/MainMenu.h"
#include "services/ServiceUi.h"

using engine::Color;
using engine::Vec2;
using Korvane::UI::MainMenu;
namespace ui = engine::ui;

namespace scenes::MenuWidgets {

namespace {

ui::Localization& Texts() {
    return ui::Localization::Current();
}

} // namespace


MainMenu* Menu() {
    // Searched for at each call and not kept, so no pointer outlives the menu when its scene goes.
    return engine::Engine::Current().FindObjectOfType<MainMenu>();
}

ui::RectTransform* FullScreen(const std::string& name, engine::Component& parent) {
    auto* rt = ServiceUi::MakeRect(name, parent, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // The rectangle is made with no size; once its anchors sit on opposite corners, zero means
    // exactly as large as the parent, and it follows the parent's size.
    rt->anchorMin = Vec2(0.0f);
    rt->anchorMax = Vec2(1.0f);
    return rt;
}

ui::Button* MakeButton(const std::string& name, engine::Component& parent, Vec2 anchor, Vec2 position, Vec2 size,
                       const std::string& text, bool primary, std::function<void()> onClick) {
    auto* image = ServiceUi::MakeImage(name, parent, anchor, position, size,
                                       primary ? ServiceUi::PRIMARY : ServiceUi::SECONDARY, "UI/Rounded");
    ServiceUi::MakeLabel("Text", *image, text, 28.0f, true, primary ? ServiceUi::PRIMARY_TEXT : ServiceUi::BODY_TEXT);
    auto* button = image->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = image;
    // An empty callback adds no listener, so a caller can pass null and attach its own to the
    // returned button.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

ui::Text* Caption(const std::string& name, engine::Component& parent, Vec2 anchor, Vec2 position, Vec2 size,
                  const std::string& text, float fontSize, Color color, bool bold) {
    // The given name goes on the outer rectangle, while the text sits on a child called Text. The
    // returned pointer is that child's component, so a caller can change the words without a
    // search.
    auto* rt = ServiceUi::MakeRect(name, parent, anchor, position, size);
    return ServiceUi::MakeLabel("Text", *rt, text, fontSize, bold, color);
}

void Gradient(ui::Canvas& canvas) {
    constexpr int kBands = 36;
    for (int i = 0; i < kBands; ++i) {
        // Divided by one less than the count so that both end colours are reached: band 0 gives 0
        // and band 35 gives 1.
        const float t = static_cast<float>(i) / (kBands - 1);
        // Each band is 720 / 36 = 20 units apart but 21 high; the extra unit overlaps the next
        // band and hides the seam. The width of 0 becomes the full canvas width through the
        // anchors below.
        auto* band = ServiceUi::MakeImage(
            "Band", canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 720.0f * static_cast<float>(i) / kBands),
            Vec2(0.0f, 720.0f / kBands + 1.0f), Color::Lerp(ServiceUi::BACKGROUND_LOW, ServiceUi::BACKGROUND, t));
        auto& rt = band->rectTransform();
        rt.anchorMin = Vec2(0.0f, 0.0f);
        rt.anchorMax = Vec2(1.0f, 0.0f);
        // The bands are only a backdrop and must not catch presses.
        band->raycastTarget = false;
    }
}

ui::RectTransform* SubPanel(const std::string& name, ui::Canvas& canvas, const std::string& title) {
    auto* panel = FullScreen(name, canvas);
    Caption("Header", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f), Vec2(700.0f, 64.0f), title, 44.0f,
            ServiceUi::BODY_TEXT, true);
    MakeButton("Back", *panel, Vec2(0.0f, 1.0f), Vec2(24.0f, -24.0f), Vec2(180.0f, 64.0f), Texts().Get("MENU_BACK"),
               false, [] {
                   // The menu is looked up at the press, and without one the button does nothing.
                   if (MainMenu* menu = Menu()) menu->Back();
               });
    return panel;
}

ui::Slider* MakeSlider(engine::Component& parent, Vec2 position, const std::string& caption) {
    // The caption and the track share one position: at y -200 the caption goes to -164 and the
    // track to -212.
    Caption("Caption", parent, Vec2(0.5f, 1.0f), position + Vec2(0.0f, 36.0f), Vec2(440.0f, 28.0f), caption, 18.0f,
            ServiceUi::SECONDARY_TEXT);
    auto* track = ServiceUi::MakeImage("Slider", parent, Vec2(0.5f, 1.0f), position - Vec2(0.0f, 12.0f),
                                       Vec2(440.0f, 16.0f), ServiceUi::BORDER, "UI/Rounded");
    auto* fill = ServiceUi::MakeImage("Fill", *track, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f, 16.0f),
                                      ServiceUi::PRIMARY, "UI/Rounded");
    fill->rectTransform().anchorMin = Vec2(0.0f, 0.0f);
    fill->rectTransform().anchorMax = Vec2(1.0f, 1.0f);
    // Clears the 16 units of height given above; with stretched anchors they would be added to the
    // track's own height.
    fill->rectTransform().sizeDelta = Vec2(0.0f);
    // Lets a press on the filled part reach the track, which carries the slider.
    fill->raycastTarget = false;
    auto* handle = ServiceUi::MakeImage("Handle", *track, Vec2(0.5f), Vec2(0.0f), Vec2(40.0f, 40.0f),
                                        ServiceUi::BODY_TEXT, "UI/Rounded");
    auto* slider = track->gameObject().AddComponent<ui::Slider>();
    slider->targetGraphic = track;
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    return slider;
}

ui::Toggle* MakeToggle(engine::Component& parent, Vec2 position, const std::string& caption) {
    Caption("Caption", parent, Vec2(0.5f, 1.0f), position + Vec2(-60.0f, 0.0f), Vec2(320.0f, 40.0f), caption, 18.0f,
            ServiceUi::BODY_TEXT);
    // The box is placed 230 units to the right of the caption's position, leaving room for the
    // text.
    auto* box = ServiceUi::MakeImage("Toggle", parent, Vec2(0.5f, 1.0f), position + Vec2(170.0f, 0.0f),
                                     Vec2(64.0f, 64.0f), ServiceUi::BORDER, "UI/Rounded");
    auto* mark = ServiceUi::MakeImage("Mark", *box, Vec2(0.5f), Vec2(0.0f), Vec2(40.0f, 40.0f), ServiceUi::PRIMARY,
                                      "UI/Rounded");
    // The mark covers the middle of the box, so a press there has to pass through to the box,
    // which carries the toggle.
    mark->raycastTarget = false;
    auto* toggle = box->gameObject().AddComponent<ui::Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = mark;
    return toggle;
}

} // namespace scenes::MenuWidgets
