#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Decoded sound. Keeps its length even where no device plays it, so "is playing" can be answered
// headless.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }

    // A WAV file; null with a log line when it is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // Mono 16-bit samples, e.g. made by code.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<int16_t>& mono, int frequency);

    // The device's copy, made on first use when a mixer device is open.
    Mix_Chunk* chunk();

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0.0f;
    int m_frequency = 0;
    int m_channels = 0;
    std::vector<uint8_t> m_wav; // the file as read; the mixer decodes it when a device exists
    Mix_Chunk* m_chunk = nullptr;
    bool m_chunkTried = false;
};

} // namespace engine
