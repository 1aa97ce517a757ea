#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

// A list of sound sources played by index, for screens that wire sounds to buttons.
class PlaySounds final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioSource>> audios;

    const std::vector<engine::Ref<engine::AudioSource>>& Audios() const { return audios; }
    // Out of range or unset plays nothing.
    void Play(int index);
};
