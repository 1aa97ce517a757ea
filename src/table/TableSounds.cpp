/*
 * Answers sound requests with null until a catalogue is set.
 */
#include "table/TableSounds.h"

#include "engine/audio/AudioClip.h"

namespace {
const TableSounds* s_current = nullptr;
}

std::shared_ptr<engine::AudioClip> TableSounds::GetAudioFX(std::string_view) const {
    return nullptr;
}

const TableSounds& TableSounds::Current() {
    static const TableSounds silence;
    return s_current ? *s_current : silence;
}

// Not owned, so it must be cleared before the object dies.
void TableSounds::SetCurrent(const TableSounds* sounds) {
    s_current = sounds;
}
