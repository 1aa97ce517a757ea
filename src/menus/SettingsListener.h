#pragma once

#include "foundation/framework/Singleton.h"

#include <string>

namespace engine {
class AudioMixer;
}

namespace Korvane::Core {

// Kept for the whole run: loads the stored settings into Consts, turns volume changes into mixer
// levels and language changes into the shown texts.
class SettingsListener final : public Plimber::Singleton<SettingsListener> {
public:
    engine::AudioMixer* mixer = nullptr; // the engine's mixer when unset
    std::string masterVolumeKey = "Volume";
    std::string uiVolumeKey = "UI";
    std::string effectVolumeKey = "Effect";
    std::string musicVolumeKey = "Music";

    engine::AudioMixer* Mixer() const;
    const std::string& MasterVolumeKey() const { return masterVolumeKey; }
    const std::string& UIVolumeKey() const { return uiVolumeKey; }
    const std::string& EffectVolumeKey() const { return effectVolumeKey; }
    const std::string& MusicVolumeKey() const { return musicVolumeKey; }

    // 20 log10 of the volume, from -80 dB at 0.0001 and below to 0 dB at 1.
    static float MixerLevel(float volume);

    void OnMasterVolumeChange(float value);
    void OnUIVolumeChange(float value);
    void OnEffectVolumeChange(float value);
    void OnMusicVolumeChange(float value);
    void OnSensibilityChange(float value);
    void OnVibrationChange(bool value);
    void OnLanguageChange(const std::string& language);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ExposeGroups();
    void SetLevel(const std::string& key, float volume);
    bool m_subscribed = false;
};

} // namespace Korvane::Core
