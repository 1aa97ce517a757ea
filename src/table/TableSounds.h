#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

// The catalogue's sounds by name ("Shot", "Ball", a layer's name). Until the catalogue fills it
// in, the table asks and gets silence.
class TableSounds {
public:
    virtual ~TableSounds() = default;
    virtual std::shared_ptr<engine::AudioClip> GetAudioFX(std::string_view name) const;

    static const TableSounds& Current();
    static void SetCurrent(const TableSounds* sounds);
};
