// Every parser of outside text (remote tables, saves, a peer's record, files a player can edit) takes
// mutated inputs without a crash, a hang or a sanitizer report, and what it accepts is in range.
#include "Mutator.h"

#include "data/FormationString.h"
#include "data/GameMath.h"
#include "data/ProfileData.h"
#include "data/TableValueRules.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/CsvTableText.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/SimpleAES.h"
#include "match/MatchStatusJson.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using fuzztest::Mutator;

namespace {

// Reads a whole asset from the folder in POOL_ASSETS, or from "assets" under the working
// directory. A file that can't be opened gives an empty text, so callers add samples of their own.
std::string Asset(const std::string& name) {
    const char* root = std::getenv("POOL_ASSETS");
    std::ifstream in(std::string(root ? root : "assets") + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Printable form of a failing input, so it can be added as a case.
std::string Shown(const std::string& input) {
    std::string out;
    // Cut to 400 bytes to keep the message readable. The bytes are taken as unsigned, so those
    // from 0x80 up print as two hex digits and not as a sign-extended number.
    for (unsigned char c : input.substr(0, 400)) {
        // The backslash is escaped as well, so an escape in the output can't be mistaken for text
        // from the input.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    return out;
}

// Feeds `runs` mutants to `parse`, which returns an empty text when the outcome is sound, else what
// is wrong. Stops at the first fault, naming the input. The log is muted: parsers log every reject.
void RunMutants(uint32_t seed, std::vector<std::string> samples, std::vector<std::string> tokens,
                const std::function<std::string(const std::string&)>& parse) {
    Mutator mutator(seed, std::move(samples), std::move(tokens));
    // The previous sink is kept, to be put back after the loop; the sink is shared by the whole
    // process.
    const auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const long runs = Mutator::Runs();
    std::string fault, input;
    double slowest = 0.0;
    // Ends on the first fault without drawing another mutant, so `input` still holds the text that
    // caused it.
    for (long i = 0; i < runs && fault.empty(); ++i) {
        input = mutator.Next();
        const auto start = std::chrono::steady_clock::now();
        fault = parse(input);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        // Measured once the parser has returned. A fault from the parser itself keeps its own text
        // and isn't replaced by the time.
        if (fault.empty() && seconds > 2.0) fault = "took " + std::to_string(seconds) + " s";
    }
    // Comes before the expectation, so logging is back to normal whether or not the check holds.
    engine::Log::SetSink(previous);
    EXPECT_EQ(fault, "") << "input: \"" << Shown(input) << "\"";
    ::testing::Test::RecordProperty("slowest_input_ms", static_cast<int>(slowest * 1000.0));
}

// Splits on '\n' and returns at most `max` lines. A newline at the end adds no empty line:
// "a\nb\n" gives "a" and "b". A '\r' stays with its line.
std::vector<std::string> Lines(const std::string& text, size_t max) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size() && out.size() < max) {
        // On the last line without a newline, find returns npos and min turns that into the end of
        // the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

TEST(ParserMutation, RemoteTableTextMergesWholeOrNotAtAllWithOneKindPerColumn) {
    // Real game data gives the mutants realistic columns. The cut at 4000 bytes may fall inside a
    // row, which is one more broken input.
    const std::string levels = Asset("data/gamedata/levels.csv");
    std::vector<std::string> samples = {
        levels.substr(0, 4000),
        "DB_FIELD_NAMES,shots,rule,formation,next||DB_FIELD_TYPES,IntType,StringType,StringType,BoolType||2,8,"
        "Standard,\"Ball (0)|1,0.5,0|1|0\",true",
        "DB_FIELD_NAMES,price,name||DB_FIELD_TYPES,FloatType,StringType||a,1.5,\"x,\"\"y\"\"\"||DB_IGNORE,1,2",
        "DB_FIELD_NAMES,blocked_holes,points_per_hole||DB_FIELD_TYPES,StringType,StringType||1,1|2,5|5|5",
    };
    RunMutants(17, samples,
               {"||", "DB_FIELD_NAMES,", "DB_FIELD_TYPES,", "IntType", "LongType", "BoolType", "FloatType",
                "StringType", "DB_IGNORE", "\"\"", ",,"},
               [](const std::string& text) -> std::string {
                   // A new table for each mutant, already holding an integer and a text column, so
                   // the import has existing kinds to respect.
                   engine::TableSet tables;
                   engine::TableEntry& e = tables.GetOrAdd("levels").GetOrAdd("1");
                   e.Put("shots", int32_t{5});
                   e.Put("rule", std::string("Solo"));
                   engine::CsvImportOptions options;
                   options.check = &Korvane::Core::TableValueRules::Check;
                   options.rowCheck = &Korvane::Core::TableValueRules::CheckRow;
                   // Taken from the text's length so that both settings are used, while the same
                   // input always gets the same one and a failure can be repeated.
                   options.lineBreaksSeparateRows = text.size() % 2 == 0;
                   const auto result = engine::CsvTableText::Import(tables, "levels", text, options);
                   if (!result.ok && result.error.empty()) return "a reject without a reason";
                   std::map<std::string, engine::CellKind> kinds;
                   // Runs after rejected imports too, since a refused text must not leave half of
                   // its cells behind with another kind.
                   for (const auto& entry : tables.Find("levels")->entries())
                       for (const auto& cell : entry.cells()) {
                           // emplace keeps the first kind seen for a column and reports `added` as
                           // false from then on. If "shots" is an integer in one row and a float
                           // in the next, the second row is the fault.
                           const auto [known, added] = kinds.emplace(cell.column, engine::KindOf(cell.value));
                           if (!added && known->second != engine::KindOf(cell.value))
                               return "column '" + cell.column + "' holds two kinds";
                       }
                   return {};
               });
}

TEST(ParserMutation, FormationStringsParseEveryEntryTheCheckAccepts) {
    std::vector<std::string> samples;
    for (const std::string& line : Lines(Asset("data/gamedata/levels.csv"), 40)) {
        const size_t q = line.find("\"Ball");
        // Takes the text between the quotes: with the opening one at 10 and the closing one at 30,
        // it starts at 11 and is 19 long. Without a closing quote the length is huge, and substr
        // stops at the end of the line.
        if (q != std::string::npos) samples.push_back(line.substr(q + 1, line.find('"', q + 1) - q - 1));
    }
    // Also keeps the list from being empty when the asset is missing or has no such line, as the
    // mutator must have a sample to pick.
    samples.push_back("Ball (0)|-22.286,0.5,0|1|0#Blocker|1,0.5,2|1.5|90");
    RunMutants(
        23, samples, {"#", "|", ",", "Ball (", ")", "Ball", " ", "+"}, [](const std::string& text) -> std::string {
            using Korvane::Rackline::FormationString;
            const auto entries = FormationString::Parse(text);
            for (const auto& e : entries)
                if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.position.z) ||
                    !std::isfinite(e.scale) || !std::isfinite(e.rotation) || e.templateName.empty())
                    return "an entry with a non-finite number or no template";
            const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
            // One more part than there are '#' signs, so "a#b" has two; a blank text has none.
            const size_t parts = blank ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), '#')) + 1;
            // Checks both directions. No reported problem means every part became an entry, and a
            // problem means at least one didn't: two parts with one entry must come with a
            // message.
            if (FormationString::Problem(text).empty() != (entries.size() == parts))
                return "the check and the parser disagree";
            return {};
        });
}

TEST(ParserMutation, CipherTextEitherDecryptsOrIsACipherError) {
    const std::string key = "k3y-for-tests-16";
    // One cipher object serves both to make the samples and to decrypt every mutant, so real
    // samples start out decryptable.
    Plimber::Encryption::SimpleAES aes(key, key);
    const std::vector<std::string> samples = {aes.EncryptToString(R"({"currency":[250,50],"level":3})"),
                                              aes.EncryptToString(""), "000111222"};
    RunMutants(29, samples, {"000", "255", "256", "999", "16"}, [&](const std::string& text) -> std::string {
        // Any decrypted text counts as sound, since damage may still leave something that
        // decrypts. A CipherError is the accepted refusal and matches first; other standard
        // exceptions reach the second handler and become the fault.
        try {
            (void)aes.DecryptString(text);
        } catch (const Plimber::Encryption::CipherError&) {
        } catch (const std::exception& e) {
            return std::string("an exception other than a cipher error: ") + e.what();
        }
        return {};
    });
}

TEST(ParserMutation, AReconnectRecordIsRejectedOrHoldsOnlyPlacesOnTheTable) {
    const MatchStatusJson record(true, false, false, true, false, true, -1, {3, 11},
                                 {{0, engine::Vec3(0.5f, 0.35f, -2.0f)}, {8, engine::Vec3(-1.0f, 0.35f, 1.5f)}});
    // One sample with its fields filled and one default record, so mutants start from both long
    // and nearly empty lists.
    RunMutants(31, {record.ToJson(), MatchStatusJson().ToJson()},
               {"{", "}", "[", "]", ":", ",", "\"x\":", "null", "true"}, [](const std::string& text) -> std::string {
                   const auto parsed = MatchStatusJson::Parse(text);
                   // A refusal is a sound outcome here; only a record that was accepted has to
                   // pass the range checks below.
                   if (!parsed) return {};
                   if (parsed->ballType() < -1 || parsed->ballType() > 1) return "a group that is none";
                   // The count must fit both lists, because a reader using it as a limit would
                   // index positions and IDs alike. The casts keep the comparison signed.
                   if (parsed->ballsCount() < 0 ||
                       parsed->ballsCount() > static_cast<int>(parsed->ballPositions().size()) ||
                       parsed->ballsCount() > static_cast<int>(parsed->ballPositionID().size()))
                       return "a count past its lists";
                   // The finite test is needed beside the limit: a comparison with NaN is false,
                   // so `fabs(x) > 1000` alone would let it through.
                   for (const auto& p : parsed->ballPositions())
                       if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
                           std::fabs(p.x) > 1000.0f || std::fabs(p.y) > 1000.0f || std::fabs(p.z) > 1000.0f)
                           return "a position no table holds";
                   return {};
               });
}

TEST(ParserMutation, TheLocalisationTableLoadsWhateverItsRowsHold) {
    // The first 30 lines are enough for a header and some rows; they are joined again with the
    // newlines that Lines removed.
    const auto lines = Lines(Asset("lang/strings.csv"), 30);
    std::string head;
    for (const auto& l : lines)
        head += l + "\n";
    // The second sample covers quoted commas, doubled quotes, empty cells and placeholders,
    // whatever the asset holds.
    RunMutants(37, {head, "key,en,fr,pt,es\nA,\"x,y\",\"say \"\"hi\"\"\",c,d\nB,{0} of {1},,,\n"},
               {",", "\"", "\"\"", "\n", "\r\n", "key,en", "{0}", "#"}, [](const std::string& text) -> std::string {
                   engine::ui::Localization table;
                   // Whether the text loads isn't checked. The lookups that follow must cope with
                   // a table in any state, with missing keys and with a brace left open.
                   table.LoadFromText(text);
                   (void)table.Get("A");
                   (void)table.Format("B", {"1", "2"});
                   (void)table.ReplaceKeys("{A} {B} {");
                   // Nothing here can report a fault, so this test fails only through a crash, an
                   // exception or the time limit.
                   return {};
               });
}

TEST(ParserMutation, SettingsFilesGiveOneLineValues) {
    // The file lives in memory: a hundred thousand writes to a disk would be most of the run.
    const int fd = memfd_create("settings.ini", 0);
    ASSERT_GE(fd, 0);
    // Gives the memory file a name that Settings can open like any other. Each open starts reading
    // at the beginning, apart from the position of `fd`.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    RunMutants(
        41, {"# comment\nprofile_key = 0123456789abcdef\nonline = true\n[section]\nstore_url = \"https://x/\"\n"},
        {"=", "\n", "\"", "#", ";", "[", " ", "\r"}, [&](const std::string& text) -> std::string {
            // Emptied first, or a shorter mutant would keep the tail of the one before. pwrite at
            // offset 0 leaves the file position alone, and a short write is reported because the
            // parser would then see a different text.
            if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
                return "can't write the settings file";
            engine::Settings settings;
            settings.Load(path);
            // A mutant may have damaged or removed a key, so a missing one is fine; a value that
            // is found must not run over a line end.
            for (const char* key : {"profile_key", "online", "store_url"})
                if (auto v = settings.Find(key); v && v->find('\n') != std::string::npos) return "a value across lines";
            (void)settings.GetBool("online", false);
            (void)settings.GetInt("online", 0);
            (void)settings.GetFloat("online", 0.0f);
            return {};
        });
    // Closed only after the last run, since the path stops working together with the descriptor.
    close(fd);
}

TEST(ParserMutation, AProfileRecordIsRejectedOrInRange) {
    Pocketry::Old::ProfileData full;
    full.currency = {1234, 56};
    full.chatData = {1, 2};
    full.level = 17;
    // Three points past the start of level 17, to agree with the level set above; a total from
    // another level would break the rule tested below.
    full.exp = GameMath::TargetExp(17) + 3;
    full.items = std::vector<Pocketry::Old::ProfileData::ItemData>{{"chalk", 3}};
    full.levelsParameters = std::vector<Korvane::Core::LevelData::Data>{{"level-3", {"stars:2"}}};
    full.gvData = std::vector<Plimber::Game::GameValues::GVValueData>{{"c_tw", 3}};
    // The default record is the second sample, so fields that were never filled in are mutated as
    // well.
    RunMutants(43, {full.ToJson(), Pocketry::Old::ProfileData().ToJson()},
               {"{", "}", "[", "]", ":", ",", "\"level\":", "\"exp\":", "null", "-"},
               [](const std::string& text) -> std::string {
                   std::string error;
                   const auto p = Pocketry::Old::ProfileData::FromJson(text, error);
                   // An empty return means sound: a refusal passes as long as it says why.
                   if (!p) return error.empty() ? "a reject without a reason" : "";
                   if (p->level < 1 || p->level > 100) return "level " + std::to_string(p->level);
                   for (int32_t balance : p->currency)
                       if (balance < 0) return "a negative balance";
                   const uint32_t lo = GameMath::TargetExp(p->level);
                   // The last point before the next level begins, so level 17 runs from
                   // TargetExp(17) to TargetExp(18) - 1. Level 100 has no level after it and gets
                   // the largest uint32 as its end.
                   const uint32_t hi = p->level < 100 ? GameMath::TargetExp(p->level + 1) - 1 : UINT32_MAX;
                   if (p->exp < lo || p->exp > hi) return "experience outside its level";
                   return {};
               });
}
