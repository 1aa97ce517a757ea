#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Slider;
class Text;
class Toggle;
} // namespace engine::ui

namespace Korvane::UI {

// The settings screen: four volumes, aim sensitivity, vibration, the table camera and the language.
// Each change is stored at once and announced; the settings listener applies it.
class SettingsUI final : public engine::Behaviour {
public:
    static constexpr const char* CAMERA_KEY = "Current Camera"; // 1: the 3D camera, else the top-down one
    static constexpr const char* LANGUAGE_KEY = "language";
    static constexpr const char* LANGUAGES[] = {"en", "fr", "pt", "es"};

    engine::Ref<engine::ui::Slider> masterVolume, uiVolume, effectVolume, musicVolume, sensibility;
    engine::Ref<engine::ui::Toggle> vibration;
    engine::Ref<engine::ui::Toggle> camera3D;
    engine::Ref<engine::ui::Text> languageLabel;

    inline static engine::Event<float> OnMasterVolumeChange, OnUIVolumeChange, OnEffectVolumeChange,
        OnMusicVolumeChange, OnSensibilityChange;
    inline static engine::Event<bool> OnVibrationChange;
    inline static engine::Event<const std::string&> OnLanguageChange;

    void RefreshUI();
    void MasterVolumeChanged(float value);
    void UIVolumeChanged(float value);
    void EffectVolumeChanged(float value);
    void MusicVolumeChanged(float value);
    void SensibilityChanged(float value);
    void VibrationChanged(bool value);
    void CameraChanged(bool use3D);
    // The next of the game's languages, after the last the first again.
    void NextLanguage();
    void DisplayAbout();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowLanguage();
};

} // namespace Korvane::UI
