/*
 * Brings the player's stored settings into effect and keeps them so while the game runs. Awake
 * reads the preferences into Consts; Start then subscribes to the static events of SettingsUI and
 * pushes the loaded volumes through the same handlers that later changes use. A volume handler
 * updates Consts and sends the level to the mixer by way of SetLevel. Nothing is stored here:
 * SettingsUI writes the preference before it fires the event.
 */
#include "menus/SettingsListener.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "menus/GameSounds.h"
#include "menus/SettingsUI.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Core {

using Korvane::UI::SettingsUI;

// Turns a linear slider value into decibels: 0.5 gives about -6 dB and 0.1 gives -20 dB. The lower
// clamp keeps zero away from log10, which would give minus infinity.
float SettingsListener::MixerLevel(float volume) {
    return 20.0f * std::log10(std::clamp(volume, 0.0001f, 1.0f));
}

// A mixer set on the component wins over the engine's. The result is null when no engine runs, and
// ExposeGroups and SetLevel then do nothing.
engine::AudioMixer* SettingsListener::Mixer() const {
    if (mixer) return mixer;
    engine::Engine* running = engine::Engine::CurrentOrNull();
    return running ? &running->Service<engine::AudioSystem>().mixer() : nullptr;
}

void SettingsListener::ExposeGroups() {
    engine::AudioMixer* m = Mixer();
    if (!m) return;
    // The engine's mixer has Master, Music and the effects' "SFX", where every effect plays by
    // default; only the interface group is the game's own.
    for (const char* group : {GameSounds::UI_GROUP, GameSounds::EFFECT_GROUP, GameSounds::MUSIC_GROUP})
        if (!m->HasGroup(group)) m->AddGroup(group);
    // Ties the key that SetLevel writes to with the group whose volume it moves; the groups must
    // exist by now, hence the loop above.
    m->ExposeVolume(masterVolumeKey, "Master");
    m->ExposeVolume(uiVolumeKey, GameSounds::UI_GROUP);
    m->ExposeVolume(effectVolumeKey, GameSounds::EFFECT_GROUP);
    m->ExposeVolume(musicVolumeKey, GameSounds::MUSIC_GROUP);
}

void SettingsListener::Awake() {
    Singleton<SettingsListener>::Awake();
    auto& p = engine::PreferenceStore::Current();
    // Just a stored 1 means on. The defaults here are the ones SettingsUI::RefreshUI uses, so the
    // screen and Consts agree before the player has changed anything.
    Consts::Vibration = p.GetInt(PrefKeys::VIBRATE, Consts::DEFAULT_VIBRATION ? 1 : 0) == 1;
    Consts::Sensibility = p.GetFloat(PrefKeys::SENSITIVITY, Consts::DEFAULT_SENSIBILITY);
    Consts::MasterVolume = p.GetFloat(PrefKeys::MASTERVOLUME, Consts::DEFAULT_VOLUME);
    Consts::UIVolume = p.GetFloat(PrefKeys::UIVOLUME, Consts::DEFAULT_VOLUME);
    Consts::EffectVolume = p.GetFloat(PrefKeys::EFFECTVOLUME, Consts::DEFAULT_VOLUME);
    Consts::MusicVolume = p.GetFloat(PrefKeys::MUSICVOLUME, Consts::DEFAULT_VOLUME);
}

void SettingsListener::Start() {
    // A second listener, as when a scene holding one loads again, removes itself before it
    // subscribes; otherwise every change would be handled twice.
    if (instance() != this) {
        engine::Log::Info("Destroy");
        engine::Destroy(&gameObject());
        return;
    }
    engine::DontDestroyOnLoad(&gameObject());
    // The events are static and outlive this object, so it is named as the owner and OnDestroy can
    // take its handlers off again.
    SettingsUI::OnMasterVolumeChange.Add([this](float v) { OnMasterVolumeChange(v); }, this);
    SettingsUI::OnUIVolumeChange.Add([this](float v) { OnUIVolumeChange(v); }, this);
    SettingsUI::OnEffectVolumeChange.Add([this](float v) { OnEffectVolumeChange(v); }, this);
    SettingsUI::OnMusicVolumeChange.Add([this](float v) { OnMusicVolumeChange(v); }, this);
    SettingsUI::OnSensibilityChange.Add([this](float v) { OnSensibilityChange(v); }, this);
    SettingsUI::OnVibrationChange.Add([this](bool v) { OnVibrationChange(v); }, this);
    SettingsUI::OnLanguageChange.Add([this](const std::string& l) { OnLanguageChange(l); }, this);
    m_subscribed = true;
    // Must come before the levels below, which reach the mixer through the keys exposed here.
    ExposeGroups();
    // All four levels, not only the master: a player's muted music stays muted after a restart.
    OnMasterVolumeChange(Consts::MasterVolume);
    OnUIVolumeChange(Consts::UIVolume);
    OnEffectVolumeChange(Consts::EffectVolume);
    OnMusicVolumeChange(Consts::MusicVolume);
    const std::string language = engine::PreferenceStore::Current().GetString(SettingsUI::LANGUAGE_KEY);
    // With no stored choice the localization keeps the language it already has.
    if (!language.empty()) OnLanguageChange(language);
}

void SettingsListener::OnDestroy() {
    Singleton<SettingsListener>::OnDestroy();
    // A duplicate that left Start early has no subscriptions to remove.
    if (!m_subscribed) return;
    SettingsUI::OnMasterVolumeChange.RemoveOwner(this);
    SettingsUI::OnUIVolumeChange.RemoveOwner(this);
    SettingsUI::OnEffectVolumeChange.RemoveOwner(this);
    SettingsUI::OnMusicVolumeChange.RemoveOwner(this);
    SettingsUI::OnSensibilityChange.RemoveOwner(this);
    SettingsUI::OnVibrationChange.RemoveOwner(this);
    SettingsUI::OnLanguageChange.RemoveOwner(this);
}

void SettingsListener::SetLevel(const std::string& key, float volume) {
    if (engine::AudioMixer* m = Mixer()) m->SetFloat(key, MixerLevel(volume));
}

void SettingsListener::OnMasterVolumeChange(float value) {
    Consts::MasterVolume = value;
    SetLevel(masterVolumeKey, value);
}
void SettingsListener::OnUIVolumeChange(float value) {
    Consts::UIVolume = value;
    SetLevel(uiVolumeKey, value);
}
void SettingsListener::OnEffectVolumeChange(float value) {
    Consts::EffectVolume = value;
    SetLevel(effectVolumeKey, value);
}
void SettingsListener::OnMusicVolumeChange(float value) {
    Consts::MusicVolume = value;
    SetLevel(musicVolumeKey, value);
}
void SettingsListener::OnSensibilityChange(float value) {
    Consts::Sensibility = value;
}
void SettingsListener::OnVibrationChange(bool value) {
    Consts::Vibration = value;
}
void SettingsListener::OnLanguageChange(const std::string& language) {
    engine::ui::Localization::Current().SetLanguage(language);
}

} // namespace Korvane::Core
