/*
 * Checks how cue models, shot sounds and match music are found through the catalogue. The tests
 * fill the fixture's catalogue by hand and write silent WAV files for some of the names, so a
 * sound can be missing for lack of an entry or for lack of a file.
 */
#include "EconomyFixture.h"

#include "data/CueModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "support/SilentWav.h"

#include <string>

using economytest::EconomyTest;

namespace {

// Goes into the built assets' sound folder, where the catalogue's clips are looked for by name.
void WriteWav(const std::string& name) {
    testsupport::WriteSilentWav(engine::ApplicationInfo::Get().buildAssetsPath + "/sounds/" + name + ".wav");
}

class CatalogueSoundsTest : public EconomyTest {};

} // namespace

TEST_F(CatalogueSoundsTest, ACueHasTheCataloguesModelAndShotSoundUnderItsId) {
    CueModel oak;
    oak.shotFx = "shot_spark";
    catalogue.modelRelation.emplace_back("cue_oak", oak);
    catalogue.audioCollision.emplace_back("cue_oak", std::vector<std::string>{"OakShot"});
    catalogue.audioCollision.emplace_back("cue_birch", std::vector<std::string>{"NoSuchFile"});
    WriteWav("OakShot");
    struct Case {
        const char* cue;
        bool model, sound;
    };
    // The oak has a model, a sound entry and a file; the birch has an entry whose file doesn't
    // exist; the maple has nothing. The last two must look the same to the caller: null.
    for (const Case& c :
         {Case{"cue_oak", true, true}, Case{"cue_birch", false, false}, Case{"cue_maple", false, false}}) {
        SCOPED_TRACE(c.cue);
        const CueData& cue = Cue(c.cue);
        EXPECT_EQ(cue.Model() != nullptr, c.model);
        const auto clip = cue.ShotAudio();
        EXPECT_EQ(clip != nullptr, c.sound);
        if (clip) {
            EXPECT_EQ(clip->name(), "OakShot");
        }
    }
    EXPECT_EQ(Cue("cue_oak").Model()->shotFx, "shot_spark");
    Consts::gameDB = nullptr;
    EXPECT_EQ(Cue("cue_oak").Model(), nullptr) << "no catalogue, no model";
    EXPECT_EQ(Cue("cue_oak").ShotAudio(), nullptr);
}

// Key 1 has its file, key 2 names one that doesn't exist, and 0 and -1 have no entry.
TEST_F(CatalogueSoundsTest, InMatchMusicIsPickedByKeyAndAMissingKeyOrFileIsSilent) {
    WriteWav("Tune");
    catalogue.ingameMusic[1] = {"Tune"};
    catalogue.ingameMusic[2] = {"Missing"};
    ASSERT_NE(catalogue.GetIngameMusic(1), nullptr);
    EXPECT_EQ(catalogue.GetIngameMusic(1)->name(), "Tune");
    EXPECT_EQ(catalogue.GetIngameMusic(2), nullptr);
    EXPECT_EQ(catalogue.GetIngameMusic(0), nullptr);
    EXPECT_EQ(catalogue.GetIngameMusic(-1), nullptr);
}
