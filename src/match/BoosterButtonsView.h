#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
} // namespace engine::ui

namespace Korvane::Core {

class BoosterController;
class UndoController;

// The booster buttons as the player sees them: a column at the left edge of the screen, clear of
// the cloth, each with its name, its count and its lock; the undo's countdown beside its button.
class BoosterButtonsView : public engine::Behaviour {
public:
    // The face of a button that can't be tapped now.
    static constexpr engine::Color DIMMED{0.16f, 0.2f, 0.24f, 1.0f};

    struct Entry {
        engine::Ref<BoosterController> booster;
        engine::ui::Button* button = nullptr;
        engine::ui::Image* face = nullptr;
        engine::ui::Text* count = nullptr;
    };

    // Draws the buttons of `boosters` top to bottom; a tap uses the booster.
    static BoosterButtonsView* Build(const std::vector<BoosterController*>& boosters, UndoController* undo);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The middle of a booster's button, from the canvas centre; the centre when it has none.
    engine::Vec2 CentreOf(const BoosterController* booster) const;
    engine::ui::Canvas* canvas() const { return m_canvas; }

    void LateUpdate() override;

private:
    engine::ui::Canvas* m_canvas = nullptr;
    std::vector<Entry> m_entries;
    engine::ui::Image* m_undoCountdown = nullptr;
    engine::Ref<UndoController> m_undo;
};

} // namespace Korvane::Core
