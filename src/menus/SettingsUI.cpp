/*
 * Connects the settings widgets to the stored preferences and tells the rest of the game about
 * changes. Start hooks the sliders and toggles to the Changed methods, which store the value and
 * then fire a static event; the camera choice is stored without an event. OnEnable goes the other
 * way and fills the widgets from the store. Since the events are static, listeners need no
 * reference to this screen, and a change with no listener is still kept for the next start.
 */
#include "menus/SettingsUI.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "engine/core/Application.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ingame_ui/PopupButtonData.h"
#include "ingame_ui/PopupSystem.h"

#include <algorithm>
#include <iterator>

namespace Korvane::UI {

namespace {

engine::PreferenceStore& Prefs() {
    return engine::PreferenceStore::Current();
}

// Stores before firing, so a listener that reads the preference already finds the new value.
void StoreAndFire(const char* key, float value, engine::Event<float>& event) {
    Prefs().SetFloat(key, value);
    if (event.HasListeners()) event.Fire(value);
}

} // namespace

void SettingsUI::RefreshUI() {
    auto& p = Prefs();
    // Widgets are optional: a screen without one of these sliders simply skips it. The fallback is
    // shown until a value has been stored.
    const auto set = [&](engine::Ref<engine::ui::Slider>& slider, const char* key, float fallback) {
        if (slider) slider->SetValue(p.GetFloat(key, fallback));
    };
    set(masterVolume, PrefKeys::MASTERVOLUME, Consts::DEFAULT_VOLUME);
    set(uiVolume, PrefKeys::UIVOLUME, Consts::DEFAULT_VOLUME);
    set(effectVolume, PrefKeys::EFFECTVOLUME, Consts::DEFAULT_VOLUME);
    set(musicVolume, PrefKeys::MUSICVOLUME, Consts::DEFAULT_VOLUME);
    set(sensibility, PrefKeys::SENSITIVITY, Consts::DEFAULT_SENSIBILITY);
    // The store keeps switches as integers; 1 is on and anything else is off.
    if (vibration) vibration->SetIsOn(p.GetInt(PrefKeys::VIBRATE, Consts::DEFAULT_VIBRATION ? 1 : 0) == 1);
    // Until the player chooses, the table opens in perspective; the switch shows what the table will do.
    if (camera3D) camera3D->SetIsOn(p.GetInt(CAMERA_KEY, 1) == 1);
    ShowLanguage();
}

void SettingsUI::MasterVolumeChanged(float value) {
    StoreAndFire(PrefKeys::MASTERVOLUME, value, OnMasterVolumeChange);
}
void SettingsUI::UIVolumeChanged(float value) {
    StoreAndFire(PrefKeys::UIVOLUME, value, OnUIVolumeChange);
}
void SettingsUI::EffectVolumeChanged(float value) {
    StoreAndFire(PrefKeys::EFFECTVOLUME, value, OnEffectVolumeChange);
}
void SettingsUI::MusicVolumeChanged(float value) {
    StoreAndFire(PrefKeys::MUSICVOLUME, value, OnMusicVolumeChange);
}
void SettingsUI::SensibilityChanged(float value) {
    StoreAndFire(PrefKeys::SENSITIVITY, value, OnSensibilityChange);
}

void SettingsUI::VibrationChanged(bool value) {
    // Written as 1 or 0 to match the == 1 test in RefreshUI and in SettingsListener::Awake.
    Prefs().SetInt(PrefKeys::VIBRATE, value ? 1 : 0);
    if (OnVibrationChange.HasListeners()) OnVibrationChange.Fire(value);
}

// The table reads this choice each time it picks its camera; storing it is all it takes.
void SettingsUI::CameraChanged(bool use3D) {
    Prefs().SetInt(CAMERA_KEY, use3D ? 1 : 0);
}

void SettingsUI::NextLanguage() {
    auto& texts = engine::ui::Localization::Current();
    const auto* at = std::find(std::begin(LANGUAGES), std::end(LANGUAGES), texts.language());
    // From "es" at index 3 the next is (3 + 1) % 4 = 0, "en" again. A language outside the list
    // also starts at "en". The 4 is the length of LANGUAGES and must change with it.
    const size_t next = at == std::end(LANGUAGES) ? 0 : (static_cast<size_t>(at - std::begin(LANGUAGES)) + 1) % 4;
    const std::string language = LANGUAGES[next];
    Prefs().SetString(LANGUAGE_KEY, language);
    // The language itself is switched by the listener, SettingsListener, not here. It must happen
    // before ShowLanguage, which reads the label's text in the language now current.
    if (OnLanguageChange.HasListeners()) OnLanguageChange.Fire(language);
    ShowLanguage();
}

// Each language's table holds its own name under this key, so the label follows the current
// language and not the stored one.
void SettingsUI::ShowLanguage() {
    if (languageLabel) languageLabel->SetText(engine::ui::Localization::Current().Get("OPTIONS_LANGUAGE_NAME"));
}

void SettingsUI::DisplayAbout() {
    using Popup::ButtonData;
    using Popup::PopupSystem;
    auto& texts = engine::ui::Localization::Current();
    const auto& info = engine::ApplicationInfo::Get();
    // The view is looked up when the button is pressed, not captured now, so the callback holds no
    // pointer that could go stale.
    auto ok = std::make_shared<ButtonData>(texts.Get("GENERIC_OKAY"), [] {
        if (auto* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
    });
    PopupSystem::Confirm(texts.Get("OPTIONS_ABOUT"), texts.Format("MENU_CREDITS", {info.productName, info.version}),
                         nullptr, ok, true);
}

void SettingsUI::Start() {
    // The lambdas capture this, so each is registered with this as its owner for OnDestroy to
    // remove.
    if (masterVolume) masterVolume->onValueChanged.AddListener([this](float v) { MasterVolumeChanged(v); }, this);
    if (uiVolume) uiVolume->onValueChanged.AddListener([this](float v) { UIVolumeChanged(v); }, this);
    if (effectVolume) effectVolume->onValueChanged.AddListener([this](float v) { EffectVolumeChanged(v); }, this);
    if (musicVolume) musicVolume->onValueChanged.AddListener([this](float v) { MusicVolumeChanged(v); }, this);
    if (sensibility) sensibility->onValueChanged.AddListener([this](float v) { SensibilityChanged(v); }, this);
    if (vibration) vibration->onValueChanged.AddListener([this](bool v) { VibrationChanged(v); }, this);
    if (camera3D) camera3D->onValueChanged.AddListener([this](bool v) { CameraChanged(v); }, this);
}

void SettingsUI::OnEnable() {
    RefreshUI();
}

void SettingsUI::OnDestroy() {
    // The widgets may outlive this component; a handler left on them would call into a destroyed
    // object.
    for (auto* slider : {masterVolume.Get(), uiVolume.Get(), effectVolume.Get(), musicVolume.Get(), sensibility.Get()})
        if (slider) slider->onValueChanged.RemoveOwner(this);
    for (auto* toggle : {vibration.Get(), camera3D.Get()})
        if (toggle) toggle->onValueChanged.RemoveOwner(this);
}

} // namespace Korvane::UI
