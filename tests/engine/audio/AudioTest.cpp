/*
 * Checks clips, sources and the mixer mostly without a sound device. Clips are built in memory by
 * Tone or loaded from wav files, then played on a source whose state is read while the harness
 * steps frames of a sixtieth of a second. With no device a source must still stop once its clip's
 * time has passed. The last test asks for a real driver and skips if there is none.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
using engine::AudioClip;
using engine::AudioSource;

// Makes a clip of a known length: 0.5 s at 8000 samples a second is 4000 samples. They all hold
// the same value, as these tests depend on the length alone.
std::shared_ptr<AudioClip> Tone(float seconds) {
    return AudioClip::FromSamples("tone", std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 1000), 8000);
}

// <build>/tests/engine/audio/engine_audio_tests -> <build>/assets/sounds
std::filesystem::path SoundsDir() {
    std::error_code ec;
    // Starts from the running program, so the working directory does not matter. Four steps up
    // drop the file name, audio, engine and tests.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path().parent_path().parent_path() / "assets" / "sounds";
}

TEST(AudioClips, TheGeneratedSoundsLoadWithTheirLengths) {
    for (const char* name : {"Ball", "Shot", "Cushion", "Pocket", "Click"}) {
        auto clip = AudioClip::LoadWav((SoundsDir() / (std::string(name) + ".wav")).string());
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 1.0f) << name;
    }
}

TEST(AudioClips, AMissingOrBrokenFileGivesNoClipAndALogLine) {
    testsupport::TempDir dir;
    const std::string broken = dir.File("broken.wav");
    { std::ofstream(broken) << "not a wave"; }
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(dir.File("missing.wav")), nullptr);
    EXPECT_EQ(AudioClip::LoadWav(broken), nullptr);
    // Exactly two, so each failed load must log once.
    EXPECT_EQ(log.Count("[AudioClip]"), 2);
}

TEST(HeadlessSources, PlayForTheClipsLengthScaledByPitch) {
    testsupport::Harness h;
    ASSERT_FALSE(engine::AudioSystem::Get().hasDevice());
    auto* src = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Tone(0.5f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    h.StepFrames(27); // 0.45 s
    EXPECT_TRUE(src->isPlaying());
    // Now 31 frames or about 0.52 s, just past the clip's half second.
    h.StepFrames(4);
    EXPECT_FALSE(src->isPlaying());

    src->pitch = 2.0f;
    src->Play();
    h.StepFrames(16); // 0.27 s at double speed is past the end
    EXPECT_FALSE(src->isPlaying());

    src->pitch = 1.0f;
    src->loop = true;
    src->Play();
    // Two seconds, four times the clip's length, so only looping can keep it playing.
    h.StepFrames(120);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(HeadlessSources, OneShotsLayerOverTheClipAndDisablingStopsEverything) {
    testsupport::Harness h;
    auto* src = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->PlayOneShot(Tone(0.2f));
    src->PlayOneShot(Tone(1.0f), 0.5f);
    EXPECT_TRUE(src->isPlaying());
    // Half a second outlasts the 0.2 s shot but not the 1 s one.
    h.StepFrames(30);
    EXPECT_TRUE(src->isPlaying()) << "the long one still sounds";
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(nullptr);
    EXPECT_FALSE(src->isPlaying());
}

TEST(Mixer, ExposedVolumesInDecibelsMultiplyDownTheGroups) {
    engine::AudioMixer mixer;
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume("SFX"), 1.0f);
    // Decibels become a factor of 10^(dB / 20), so -6.0206 is one half.
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -80.0f));
    EXPECT_NEAR(mixer.EffectiveVolume("Music"), 0.5f, 1e-3f);
    // Must be exactly zero, though the formula would give 0.0001 at -80.
    EXPECT_EQ(mixer.EffectiveVolume("SFX"), 0.0f);
    EXPECT_TRUE(mixer.AddGroup("UI", "SFX"));
    EXPECT_FALSE(mixer.AddGroup("UI", "SFX")) << "names are unique";
    EXPECT_FALSE(mixer.AddGroup("Orphan", "Nowhere"));
    EXPECT_EQ(mixer.EffectiveVolume("UI"), 0.0f);
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", db));
    EXPECT_EQ(db, -80.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", 500.0f));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, engine::AudioMixer::MAX_DB);
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
}

TEST(DeviceSources, PlayOnTheDummyDriver) {
    testsupport::Harness h;
    // The flag is off only while the audio system is fetched, and is put back before the skip can
    // leave the test.
    engine::ApplicationInfo::Get().headless = false;
    auto& audio = engine::AudioSystem::Get();
    engine::ApplicationInfo::Get().headless = true;
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio driver here";
    auto* src = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Tone(0.3f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

} // namespace
