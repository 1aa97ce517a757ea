/*
 * Loads the catalogue from the assets folder and checks that its match music exists in the build
 * output and can be opened as clips.
 */
#include "data/CatalogueLoader.h"
#include "data/GameDataBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

// The referee picks the music by career level modulo 3, so keys 0 to 2 each need a tune.
TEST(ShippedMusic, EachMusicKeyOfTheCatalogueNamesATuneTheBuildMakes) {
    const auto& info = engine::ApplicationInfo::Get();
    GameDataBase db = CatalogueLoader::LoadFile(info.assetsPath + "/" + GameDataBase::ASSET_PATH);
    for (int key : {0, 1, 2}) {
        SCOPED_TRACE(key);
        // This has to stop the test, because at(key) below throws for a missing key.
        ASSERT_TRUE(db.ingameMusic.count(key));
        for (const std::string& tune : db.ingameMusic.at(key))
            EXPECT_TRUE(std::filesystem::exists(info.buildAssetsPath + "/sounds/" + tune + ".wav")) << tune;
        // A file that exists may still fail to load, so the clip is opened too.
        const auto clip = db.GetIngameMusic(key);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 4.0f) << "long enough to loop without a stutter";
    }
}
