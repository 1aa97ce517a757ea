#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Korvane::UI::Popup {

// The one popup frame of the game and its parts, in the game's colours: every popup (and every
// screen that wants to look like one) builds its panel, title, body, button row and close button
// here.
class PopupFrame {
public:
    enum class ButtonStyle { Primary, Secondary, RoundClose };

    static constexpr engine::Color PANEL = engine::Color::FromBytes(0x17, 0x32, 0x4A, 245);
    static constexpr engine::Color BORDER = engine::Color::FromBytes(0x2E, 0x5A, 0x7A);
    static constexpr engine::Color PRIMARY = engine::Color::FromBytes(0xF2, 0xB6, 0x31);
    static constexpr engine::Color PRIMARY_PRESSED = engine::Color::FromBytes(0xD9, 0x9A, 0x12);
    static constexpr engine::Color PRIMARY_TEXT = engine::Color::FromBytes(0x2A, 0x1A, 0x00);
    static constexpr engine::Color SECONDARY = engine::Color::FromBytes(0x2E, 0x5A, 0x7A);
    static constexpr engine::Color NEGATIVE = engine::Color::FromBytes(0xE5, 0x48, 0x4D);
    static constexpr engine::Color POSITIVE = engine::Color::FromBytes(0x4C, 0xC2, 0x6A);
    static constexpr engine::Color GOLD = engine::Color::FromBytes(0xF2, 0xC9, 0x4C);
    static constexpr engine::Color GEMS = engine::Color::FromBytes(0x5A, 0xC8, 0xFA);
    static constexpr engine::Color SECONDARY_TEXT = engine::Color::FromBytes(0xA9, 0xC1, 0xD3);
    static constexpr float MARGIN = 24.0f;
    static constexpr float BUTTON_HEIGHT = 80.0f;
    static constexpr float TITLE_HEIGHT = 72.0f;

    // The atlas of the popups' inline sprites: "2" is the gold chip, "1" the gem, "0" a star.
    static constexpr const char* ICON_ATLAS = "PopupIcons";
    static constexpr const char* BOOSTER_ATLAS = "PopupBoosters";

    struct Parts {
        engine::ui::Image* panel = nullptr;
        engine::GameObject* titlePlate = nullptr;
        engine::ui::Text* title = nullptr;
        engine::ui::RectTransform* body = nullptr;
        engine::GameObject* buttonsRow = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };

    // A centred panel of `size` with its border, a title bar, a body between title and buttons, a
    // right-aligned row of buttons (add the primary one last) and a round close at the top right.
    static Parts Build(engine::Transform& parent, engine::Vec2 size);

    // A rectangle anchored at one point of its parent (anchor = pivot), offset by `pos`.
    static engine::ui::RectTransform& Place(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                                            engine::Vec2 pos, engine::Vec2 size);
    static engine::ui::RectTransform& Stretch(engine::Transform& parent, const std::string& name, float left = 0,
                                              float bottom = 0, float right = 0, float top = 0);
    static engine::ui::Image& Fill(engine::ui::RectTransform& rect, engine::Color color,
                                   const char* sprite = "UI/Rounded");
    // Wraps and shrinks to fit its box, so the longest language stays inside.
    static engine::ui::Text& Label(engine::ui::RectTransform& rect, const std::string& text, float size,
                                   engine::Color color, engine::ui::TextAnchor alignment, bool bold = false);
    // A button with a caption label (returned through `caption`) sized for a finger.
    static engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, ButtonStyle style,
                                          engine::ui::Text** caption = nullptr, float width = 220.0f);
    // Draws the popup icon atlases once.
    static void EnsureIcons();
};

} // namespace Korvane::UI::Popup
