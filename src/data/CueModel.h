#pragma once

#include "engine/math/Color.h"

#include <string>

// How a cue looks and sounds: its mesh and texture, the colours of its parts, its effects, and
// the sound key its stroke plays (a key of the catalogue's sound look-up).
struct CueModel {
    std::string mesh;
    std::string texture;
    engine::Color shaftColor = engine::Color::White();
    engine::Color buttColor = engine::Color::Black();
    engine::Color ringColor = engine::Color::White();
    std::string cueFx;
    std::string ballFx;
    std::string shotFx;
    std::string sound;
};
