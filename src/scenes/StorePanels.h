#pragma once

namespace engine {
class GameObject;
namespace ui {
class Canvas;
class RectTransform;
} // namespace ui
} // namespace engine
class CurrencyGUI;

namespace scenes {

// The store panel of the menu (tabs, currency cards, bundles, item packs), its entry button on the
// main page and the counters that open its gold and gem lists. Returns the panel's root, inactive.
engine::GameObject* BuildStore(engine::ui::Canvas& canvas, engine::ui::RectTransform& main, CurrencyGUI& counters);

} // namespace scenes
