#pragma once

namespace engine {
class GameObject;
class Component;
namespace ui {
class Canvas;
}
} // namespace engine

namespace Korvane::UI::Inventory {
class CueShopController;
class CueUI;
} // namespace Korvane::UI::Inventory

namespace scenes::CuePanels {

// The menu's cue collection (its Inventory panel): a row of cue cards, one slot per catalogue cue.
// Returns the panel's root, inactive.
engine::GameObject* BuildCollection(engine::ui::Canvas& canvas);

// One cue card, inactive until a cue is set on it. Its "CueModel" child is where the 3D cue goes.
Korvane::UI::Inventory::CueUI* BuildCueCard(engine::Component& parent);

// The older cue shop of the match: four tabs over a table of the catalogue's cues, owned or not.
// Returns the shop's root, inactive.
Korvane::UI::Inventory::CueShopController* BuildOlderCueShop(engine::Component& parent);

} // namespace scenes::CuePanels
