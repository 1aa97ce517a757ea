// The game's sounds play through the mixer groups the settings' sliders drive.
#include "MenuFlowFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Slider.h"
#include "menus/GameSounds.h"
#include "menus/PlaySounds.h"
#include "menus/SettingsUI.h"

#include <gtest/gtest.h>

using namespace menustest;

namespace {

// Names are matched to groups one by one, and a name outside the list falls back to SFX. The last
// case covers that fallback, which is why there are six cases for a list of five.
TEST(GameSoundList, EachSoundHasItsGroup) {
    struct Case {
        const char* name;
        const char* group;
    };
    for (const Case& c : {Case{"Open", "UI"}, Case{"Click", "UI"}, Case{"Win", "SFX"}, Case{"Loss", "SFX"},
                          Case{"Booster", "SFX"}, Case{"Unknown", "SFX"}})
        EXPECT_STREQ(GameSounds::GroupOf(c.name), c.group) << c.name;
    EXPECT_EQ(GameSounds::List().size(), 5u);
}

TEST_F(MenuFlow, AMenuClickFollowsTheInterfaceSliderAndTheOpeningSoundPlaysOnce) {
    BootToMenu();
    auto* older = MainMenuGUI2::instance();
    auto* opening = older->gameObject().GetComponent<PlaySounds>();
    ASSERT_NE(opening, nullptr);
    // Exactly one source is expected, so indexing the first entry below is valid.
    ASSERT_EQ(opening->Audios().size(), 1u);
    EXPECT_NE(opening->Audios()[0]->clip, nullptr) << "the synthesised clip is found";
    // A static flag, so it outlives the menu object and keeps the opening sound from playing again
    // on a return to the menu.
    EXPECT_TRUE(MainMenuGUI2::m_soundPlayed);

    engine::AudioSource* click = nullptr;
    std::vector<engine::AudioSource*> sources;
    h.engine().FindObjectsOfType(sources, true);
    // Both conditions matter: the clip name finds the click, and the group is what ties it to the
    // interface slider tested below.
    for (auto* s : sources)
        if (s->clip && s->clip->name().find("Click") != std::string::npos && s->outputGroup == "UI") click = s;
    ASSERT_NE(click, nullptr);
    Tap(Widget("SettingsButton"));
    EXPECT_TRUE(click->isPlaying()) << "a tapped button clicks";

    auto* settings = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    ASSERT_NE(settings, nullptr);
    auto& mixer = h.engine().Service<engine::AudioSystem>().mixer();
    struct Step {
        float master, ui, effect;
        float clickGain, effectGain;
    };
    // Expected gain is the master times the group's own slider: 0.5 * 0.5 = 0.25 for clicks and
    // 0.5 * 0.2 = 0.1 for effects. The last step mutes clicks while effects stay at full, so the
    // two groups are shown to be independent.
    for (const Step& s : {Step{1.0f, 0.5f, 1.0f, 0.5f, 1.0f}, Step{1.0f, 0.5f, 0.2f, 0.5f, 0.2f},
                          Step{0.5f, 0.5f, 0.2f, 0.25f, 0.1f}, Step{1.0f, 0.0f, 1.0f, 0.0f, 1.0f}}) {
        // All three sliders are set in every step, so no step depends on values left by the one
        // before.
        settings->masterVolume->SetValue(s.master);
        settings->uiVolume->SetValue(s.ui);
        settings->effectVolume->SetValue(s.effect);
        EXPECT_NEAR(mixer.EffectiveVolume(click->outputGroup), s.clickGain, 1e-3f) << s.master << " " << s.ui;
        EXPECT_NEAR(mixer.EffectiveVolume(GameSounds::EFFECT_GROUP), s.effectGain, 1e-3f) << s.effect;
    }
}

} // namespace
