/*
 * Tests how stored settings reach the game: volumes turned into mixer decibels, the vibration
 * flag, and the music slider's path from the settings screen through a static event to the
 * listener and on to the mixer. The listener is a single instance, so tests either remove one
 * before making the next or check that the extra one goes.
 */
#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "menus/SettingsListener.h"
#include "menus/SettingsUI.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Korvane::Core::SettingsListener;
using Korvane::UI::SettingsUI;

// The level is 20 * log10(volume), held between -80 and 0 dB: 0.5 gives -6.0206 and 0.0001 gives
// exactly -80. Zero and negative volumes have no logarithm and take the floor, and 2 is cut to 0
// dB.
TEST(MixerLevel, DecibelsOfAVolume) {
    struct {
        float volume, db;
    } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.0001f, -80.0f}, {0.0f, -80.0f}, {-1.0f, -80.0f}, {2.0f, 0.0f}};
    for (auto c : cases)
        EXPECT_NEAR(SettingsListener::MixerLevel(c.volume), c.db, 1e-3f) << c.volume;
}

class Listener : public ::testing::Test {
protected:
    // Steps a frame so the listener has started and applied the stored settings. A duplicate may
    // already be on its way out when this returns, so its pointer should not be used.
    SettingsListener* Make() {
        auto* l = engine::GameObject::Create("SettingsListener")->AddComponent<SettingsListener>();
        h.StepFrames(1);
        return l;
    }
    testsupport::Harness h;
};

TEST_F(Listener, OnlyAStoredOneTurnsVibrationOn) {
    for (auto [stored, on] : {std::pair{1, true}, std::pair{2, false}, std::pair{-1, false}, std::pair{0, false}}) {
        h.prefs().SetInt(PrefKeys::VIBRATE, stored);
        // Starts from the opposite value, so the expected one can only come from the listener.
        Consts::Vibration = !on;
        auto* l = Make();
        EXPECT_EQ(Consts::Vibration, on) << stored;
        engine::Destroy(&l->gameObject());
        // Destruction needs a frame. A listener still alive would make the next one the duplicate.
        h.StepFrames(1);
    }
}

TEST_F(Listener, TheMusicSliderReachesTheMusicGroupOnlyAndASecondListenerGoes) {
    auto* first = Make();
    auto* second = Make();
    (void)second;
    h.StepFrames(1);
    EXPECT_EQ(SettingsListener::instance(), first);
    std::vector<SettingsListener*> all;
    h.engine().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);

    auto* screen = engine::GameObject::Create("Settings")->AddComponent<SettingsUI>();
    Consts::MasterVolume = 1.0f;
    screen->MusicVolumeChanged(0.0f);
    // The fallback is 1, so a value that was never stored fails the check.
    EXPECT_FLOAT_EQ(h.prefs().GetFloat(PrefKeys::MUSICVOLUME, 1.0f), 0.0f);
    float db = 0.0f;
    auto& mixer = h.engine().Service<engine::AudioSystem>().mixer();
    ASSERT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    // The master group stays at 0 dB while music drops to -80, so the slider has not touched the
    // overall volume.
    ASSERT_TRUE(mixer.GetFloat("Volume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_FLOAT_EQ(Consts::MasterVolume, 1.0f);
    EXPECT_EQ(SettingsUI::OnMusicVolumeChange.ListenerCount(), 1u) << "one listener subscribed";
    engine::Destroy(&first->gameObject());
    h.StepFrames(1);
    // The event is static and outlives the listener, which must therefore unsubscribe when
    // destroyed.
    EXPECT_EQ(SettingsUI::OnMusicVolumeChange.ListenerCount(), 0u);
}

} // namespace
