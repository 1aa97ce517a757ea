#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/System.h"

#include <array>
#include <vector>

namespace engine {

class AudioSource;

// Opens the sound device (SDL2_mixer) unless the app runs headless or no device opens; either way
// sources keep their playing state by the clips' lengths, so game logic reads the same.
class AudioSystem final : public System {
public:
    static constexpr int kChannels = 32;

    AudioSystem();
    ~AudioSystem() override;
    int Order() const override { return 200; }
    void EndFrame() override;

    static AudioSystem& Get();
    static AudioSystem* Find();

    AudioMixer& mixer() { return m_mixer; }
    bool hasDevice() const { return m_device; }

    void Register(AudioSource* s) { m_sources.push_back(s); }
    void Unregister(AudioSource* s);

    // A device channel for a voice; -1 when there is no device or every channel is busy.
    int Play(void* chunk, bool loop, const void* owner);
    void Halt(int channel, const void* owner);
    bool ChannelPlaying(int channel, const void* owner) const;
    void SetChannelVolume(int channel, float linear);

private:
    AudioMixer m_mixer;
    bool m_device = false;
    std::vector<AudioSource*> m_sources;
    std::array<const void*, kChannels> m_owners{};
};

} // namespace engine
