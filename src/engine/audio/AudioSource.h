#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

// Plays clips on its object. Play() restarts the source's own clip; PlayOneShot layers extra
// sounds over it. "Is playing" holds while any of them sounds.
class AudioSource final : public Behaviour {
public:
    static constexpr int kOneShots = 4;

    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f; // changes how long a sound lasts; the desktop device plays at the clip's own rate
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;
    std::string outputGroup = "SFX";

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    float time() const { return m_main.time; }

    void Awake() override;
    void OnDisable() override { Stop(); }

    // Advanced by the audio system once a frame.
    void Advance(float seconds, float groupVolume);

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        int channel = -1;
        bool playing = false;
        bool looping = false;
    };
    void StartVoice(Voice& v, const std::shared_ptr<AudioClip>& c, float volumeScale, bool looping);
    void Halt(Voice& v);
    Voice m_main;
    std::array<Voice, kOneShots> m_oneShots;
};

} // namespace engine
