#pragma once

namespace scenes {

// Registers the game's four scenes and its templates with the running engine.
void RegisterAll();

} // namespace scenes
