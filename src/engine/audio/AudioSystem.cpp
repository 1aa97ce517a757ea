/*
 * Owns the mixer device and hands its channels to voices, recording in m_owners which voice last
 * took each one. Without a device the channel calls do nothing or report failure, while EndFrame
 * still advances the sources so their clocks run on. EndFrame also passes each source its group's
 * current gain, which is how mixer changes reach sounds already playing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem() {
    m_sources.reserve(64);
    // Read once here, so changing the flag later neither opens nor closes the device.
    if (ApplicationInfo::Get().headless) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[AudioSystem] no audio, playing silently: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("[AudioSystem] no sound device, playing silently: ") + Mix_GetError());
        // Undone here because the destructor returns early when m_device is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    m_device = true;
}

AudioSystem::~AudioSystem() {
    if (!m_device) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem& AudioSystem::Get() {
    return Engine::Current().Service<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase(m_sources, s);
}

int AudioSystem::Play(void* chunk, bool loop, const void* owner) {
    if (!m_device || !chunk) return -1;
    // Channel -1 asks for any free one; a loop count of -1 repeats forever and 0 plays once.
    const int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    m_owners[static_cast<size_t>(ch)] = owner;
    return ch;
}

void AudioSystem::Halt(int channel, const void* owner) {
    // A sound may end and its channel go to another voice; the owner check stops the old voice
    // from cutting off the new one.
    if (!m_device || channel < 0 || channel >= kChannels || m_owners[static_cast<size_t>(channel)] != owner) return;
    Mix_HaltChannel(channel);
    m_owners[static_cast<size_t>(channel)] = nullptr;
}

bool AudioSystem::ChannelPlaying(int channel, const void* owner) const {
    if (!m_device || channel < 0 || channel >= kChannels) return false;
    // The owner entry stays after a sound ends by itself, so the mixer has to be asked as well.
    return m_owners[static_cast<size_t>(channel)] == owner && Mix_Playing(channel);
}

void AudioSystem::SetChannelVolume(int channel, float linear) {
    if (!m_device || channel < 0 || channel >= kChannels) return;
    // A gain of 0.5 becomes 64 of 128. Anything above 1 is cut to 1, so a group's boost can only
    // make up for lower levels elsewhere.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(linear, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::EndFrame() {
    // Unscaled time keeps sounds running to their end while the time scale is 0.
    const float dt = Time::Get().unscaledDeltaTime;
    for (AudioSource* s : m_sources)
        if (s->IsAlive()) s->Advance(dt, m_mixer.EffectiveVolume(s->outputGroup));
}

} // namespace engine
