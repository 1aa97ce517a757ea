#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class Chalk;
namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine
namespace Korvane::Core {
class ChalkController;
}

// The chalk picker's panel: a row per chalk with its stats and owned count, and a button that
// equips it, says it is equipped, or buys a pack when none is owned. A HUD button opens it.
class ChalkPickerView final : public engine::Behaviour {
public:
    enum class RowState { Equipped, Owned, ForSale };

    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Image> back;
        engine::Ref<engine::ui::Text> name, stats, count, action;
        engine::Ref<engine::ui::Button> button;
    };

    engine::Ref<Korvane::Core::ChalkController> picker;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> hudCount;
    std::vector<Row> rows;

    // The panel and its HUD button for the match's picker, on a canvas of their own.
    static ChalkPickerView* Build(Korvane::Core::ChalkController& picker);

    // How a chalk's row reads for the player now.
    static RowState StateOf(const Chalk* chalk, const Chalk* equipped, bool isDefault);
    void Open(bool value);
    bool IsOpen() const;
    void Press(size_t row);
    void Refresh();
    void LateUpdate() override { Refresh(); }
};
