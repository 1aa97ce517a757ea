/*
 * Runs one main voice and a fixed set of one-shot voices, each timed by its own clock and
 * optionally backed by a device channel. StartVoice sets a voice going, and Advance moves its
 * clock, ends or wraps it, and refreshes its volume. A voice's address is its owner token in
 * AudioSystem, so voices must stay at a fixed place in memory while they hold a channel.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() {
    AudioSystem::Get().Register(this);
}

AudioSource::~AudioSource() {
    // Find() instead of Get(), because a source may be destroyed when no audio system is left.
    if (auto* a = AudioSystem::Find()) {
        a->Halt(m_main.channel, &m_main);
        for (auto& v : m_oneShots)
            a->Halt(v.channel, &v);
        a->Unregister(this);
    }
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::StartVoice(Voice& v, const std::shared_ptr<AudioClip>& c, float volumeScale, bool looping) {
    // Gives back the voice's old channel before its number is overwritten.
    Halt(v);
    v.clip = c;
    v.time = 0.0f;
    v.volumeScale = volumeScale;
    v.looping = looping;
    v.playing = true;
    auto& sys = AudioSystem::Get();
    v.channel = sys.Play(c->chunk(), looping, &v);
    // A mixer channel keeps the volume of its previous sound, so it is set now and not left to the
    // next Advance. With channel -1 the call does nothing, yet the voice still counts as playing.
    sys.SetChannelVolume(v.channel, mute ? 0.0f : volume * volumeScale * sys.mixer().EffectiveVolume(outputGroup));
}

void AudioSource::Halt(Voice& v) {
    if (v.channel >= 0)
        if (auto* a = AudioSystem::Find()) a->Halt(v.channel, &v);
    v.channel = -1;
    v.playing = false;
}

void AudioSource::Play() {
    if (!clip) return;
    StartVoice(m_main, clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // A free voice, else the one nearest its end.
    Voice* best = &m_oneShots[0];
    for (auto& v : m_oneShots) {
        if (!v.playing) {
            best = &v;
            break;
        }
        // Compares the fraction played, not seconds: 0.9 s of a 1 s clip (0.9) is replaced before
        // 2 s of a 4 s clip (0.5). The minimum avoids dividing by a zero length.
        if (v.time / std::max(v.clip->length(), 1e-3f) > best->time / std::max(best->clip->length(), 1e-3f)) best = &v;
    }
    StartVoice(*best, oneShot, volumeScale, false);
}

void AudioSource::Stop() {
    Halt(m_main);
    for (auto& v : m_oneShots)
        Halt(v);
}

bool AudioSource::isPlaying() const {
    if (m_main.playing) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [](const Voice& v) { return v.playing; });
}

void AudioSource::Advance(float seconds, float groupVolume) {
    auto* sys = AudioSystem::Find();
    auto step = [&](Voice& v) {
        if (!v.playing) return;
        // A negative pitch holds the clock still and never runs it backwards.
        v.time += seconds * std::max(pitch, 0.0f);
        // Only a voice that got a channel can be ended by the device; the others end by their
        // clock alone.
        const bool deviceDone = sys && sys->hasDevice() && v.channel >= 0 && !sys->ChannelPlaying(v.channel, &v);
        // Subtracting keeps the overshoot: a 1 s clip at 1.1 s continues at 0.1 s. A looping clip
        // of zero length would never leave the inner loop, so it ends through the other branch.
        if (v.looping && v.clip->length() > 0.0f) {
            while (v.time >= v.clip->length())
                v.time -= v.clip->length();
        } else if (v.time >= v.clip->length() || deviceDone) {
            Halt(v);
            return;
        }
        if (sys) sys->SetChannelVolume(v.channel, mute ? 0.0f : volume * v.volumeScale * groupVolume);
    };
    step(m_main);
    for (auto& v : m_oneShots)
        step(v);
}

} // namespace engine
