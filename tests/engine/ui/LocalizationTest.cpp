/*
 * Loads translation tables from CSV text or a file and checks lookup, language fallback,
 * placeholder filling and the messages logged for bad rows. The tests work on the object returned
 * by Localization::Current(), each under its own Harness, and a LogCapture made before loading
 * collects the messages. One test reads the real strings file instead of the inline table.
 */
#include "engine/ui/Localization.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::ui::Localization;

namespace {
constexpr const char* CSV = "key,en,fr,pt,es\n"
                            "# comment\n"
                            "OK,OK,D'accord,,Vale\n"
                            "LEVEL,Level {0} of {1},Niveau {0} sur {1},,\n"
                            "QUOTED,\"Hello, \"\"you\"\"\nthere\",,,\n"
                            ",orphan,,,\n"
                            "WIDE,a,b,c,d,e\n"
                            "OK,again,,,\n"
                            "AFTER,After,,,\n";
}

TEST(Localization, LooksUpWithFallbacksAndLogsAMissingKeyOnce) {
    testsupport::Harness h;
    engine::LogCapture log;
    Localization& loc = Localization::Current();
    loc.LoadFromText(CSV, "strings.csv");
    EXPECT_TRUE(log.Contains("strings.csv:7: row without a key"));
    EXPECT_TRUE(log.Contains("strings.csv:8: row \"WIDE\" has more cells"));
    EXPECT_TRUE(log.Contains("strings.csv:9: duplicate key \"OK\""));
    // A row with too many cells is dropped whole rather than cut to the known languages.
    EXPECT_FALSE(loc.Has("WIDE"));
    EXPECT_EQ(loc.Get("QUOTED"), "Hello, \"you\"\nthere");
    EXPECT_EQ(loc.Get("AFTER"), "After") << "a quoted line break does not lose the rows after it";

    EXPECT_TRUE(loc.SetLanguage("fr"));
    EXPECT_EQ(loc.Get("OK"), "D'accord");
    EXPECT_TRUE(loc.SetLanguage("pt"));
    EXPECT_EQ(loc.Get("OK"), "OK") << "an empty cell falls back to English";
    EXPECT_FALSE(loc.SetLanguage("de"));
    // A refused language leaves the previous choice in place.
    EXPECT_EQ(loc.language(), "pt");

    log.Clear();
    EXPECT_EQ(loc.Get("NOPE"), "NOPE");
    // The repeat is deliberate: both calls return the key, but only one message may be logged.
    EXPECT_EQ(loc.Get("NOPE"), "NOPE");
    EXPECT_EQ(log.Count("Missing text for key \"NOPE\""), 1);
}

TEST(Localization, PlaceholdersAndKeysInBraces) {
    testsupport::Harness h;
    Localization& loc = Localization::Current();
    loc.LoadFromText(CSV);
    EXPECT_EQ(loc.Format("LEVEL", {"3", "10"}), "Level 3 of 10");
    // Filling is a single pass: the {1} that arrives inside the first argument is kept as text and
    // not replaced by "b".
    EXPECT_EQ(Localization::FillPlaceholders("{0}{0}-{1}", {"a{1}", "b"}), "a{1}a{1}-b");
    loc.SetLanguage("es");
    // An unknown key and an empty pair of braces stay as written. In "{{OK}" the first brace is
    // plain text and the second opens the key, which gives "{Vale".
    EXPECT_EQ(loc.ReplaceKeys("Press {OK} or {NOPE}, {} {{OK}"), "Press Vale or {NOPE}, {} {Vale");
}

TEST(Localization, ShippedFileHasEveryLanguageForEveryKey) {
    testsupport::Harness h;
    engine::LogCapture log;
    Localization& loc = Localization::Current();
    // POOL_ASSETS names the assets folder; without it the path is relative to the working
    // directory.
    const char* assets = std::getenv("POOL_ASSETS");
    ASSERT_TRUE(loc.Load(std::string(assets ? assets : "assets") + "/lang/strings.csv"));
    EXPECT_FALSE(log.Contains("[Localization]")) << log.Text();
    for (const char* lang : {"en", "fr", "pt", "es"}) {
        loc.SetLanguage(lang);
        EXPECT_NE(loc.Get("LEVEL").find("{0}"), std::string::npos) << lang;
    }
    EXPECT_FALSE(log.Contains("Missing text"));
    // The region part is ignored when matching, and a language the table does not offer becomes
    // English.
    EXPECT_EQ(Localization::PickLanguage("pt_BR"), "pt");
    EXPECT_EQ(Localization::PickLanguage("de_DE"), "en");
}

TEST(Localization, MissingFileGivesKeys) {
    testsupport::Harness h;
    engine::LogCapture log;
    Localization& loc = Localization::Current();
    EXPECT_FALSE(loc.Load("/nonexistent/strings.csv"));
    EXPECT_TRUE(log.Contains("Cannot open"));
    EXPECT_EQ(loc.Get("OK"), "OK");
}
