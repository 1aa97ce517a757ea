/*
 * Builds clips either from a WAV file or from generated samples, and keeps both as the same
 * in-memory WAV image. Name, rate, channels and length are worked out when the clip is made,
 * without needing a device. The mixer's chunk is decoded from that image only when chunk() is
 * first called with a device open, and is freed with the clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
// Low byte first on every host, as RIFF requires: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
} // namespace

AudioClip::~AudioClip() {
    if (m_chunk) Mix_FreeChunk(m_chunk);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("[AudioClip] no sound file '" + path + "'");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw even when loading fails. The decoded samples are used only to
    // measure the sound and are freed below.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Log::Warning("[AudioClip] can't read '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    // For 16-bit stereo this is 16 / 8 * 2 = 4, so 176400 bytes at 44100 Hz are 44100 frames, or 1
    // second.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::filesystem::path(path).stem().string();
    clip->m_frequency = spec.freq;
    clip->m_channels = spec.channels;
    clip->m_length =
        bytesPerFrame > 0 && spec.freq > 0
            ? static_cast<float>(length / static_cast<Uint32>(bytesPerFrame)) / static_cast<float>(spec.freq)
            : 0.0f;
    SDL_FreeWAV(buffer);
    clip->m_wav = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<int16_t>& mono, int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_frequency = frequency;
    clip->m_channels = 1;
    clip->m_length = frequency > 0 ? static_cast<float>(mono.size()) / static_cast<float>(frequency) : 0.0f;
    auto& b = clip->m_wav;
    const auto dataBytes = static_cast<uint32_t>(mono.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data, so
    // 3 samples give 42.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, static_cast<uint32_t>(frequency));
    // Byte rate, then block size and bit depth: one mono frame is 2 bytes.
    Put32(b, static_cast<uint32_t>(frequency * 2));
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t s : mono)
        Put16(b, static_cast<uint16_t>(s));
    return clip;
}

Mix_Chunk* AudioClip::chunk() {
    if (m_chunk || m_chunkTried) return m_chunk;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr; // no device yet: try again later
    // Set only once a device exists, so earlier calls don't use up the one attempt. A failed
    // decode is then logged once and not repeated on each play.
    m_chunkTried = true;
    SDL_RWops* rw = SDL_RWFromConstMem(m_wav.data(), static_cast<int>(m_wav.size()));
    m_chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m_chunk) Log::Warning("[AudioClip] the mixer can't take '" + m_name + "': " + Mix_GetError());
    return m_chunk;
}

} // namespace engine
