#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>

namespace scenes {

// The sixteen ball faces, drawn at start-up: 0 the cue ball, 1-7 solids, 8 black, 9-15 stripes,
// each with its number in a white disc on two opposite sides.
namespace BallTextures {
engine::Color BallColor(int id);
std::shared_ptr<engine::Texture> Make(int id, int width = 512, int height = 256);
} // namespace BallTextures

} // namespace scenes
