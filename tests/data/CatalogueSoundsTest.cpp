#include "EconomyFixture.h"

#include "data/CueModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using economytest::EconomyTest;

namespace {

// A short silent 16-bit mono sound, the shape the game's own sounds have.
void WriteWav(const std::string& name) {
    const std::string folder = engine::ApplicationInfo::Get().buildAssetsPath + "/sounds";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/" + name + ".wav", std::ios::binary);
    const uint32_t rate = 22050, samples = 2205, dataBytes = samples * 2;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(0);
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
