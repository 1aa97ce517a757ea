/*
 * Feeds CSV text to CsvTableText::Import and checks what ends up in a TableSet. A names row sets
 * the columns, a types row sets their kinds, and the rows after that each carry an entry name
 * followed by its cells. The import is all or nothing: a single bad cell leaves the tables as they
 * were and returns a reason in the error text. Most of the rules are listed as data in one table
 * of cases, while file line breaks, the size limit and the caller's own check have tests of their
 * own.
 */
#include "engine/storage/CsvTableText.h"
#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Rows are separated by "||". The trailing separator lets a case append its data row directly.
const char* kHead = "DB_FIELD_NAMES,shots,rule,formation,next||DB_FIELD_TYPES,IntType,StringType,StringType,BoolType||";

// One import and its outcome. For a rejected text, expect and absent are still checked, which
// shows that nothing was half merged.
struct MergeCase {
    const char* name;
    std::string text;
    bool ok;
    // How many entries the import reports, whether new or already present; 0 when the text is
    // rejected.
    int entries;
    // Expected cells after the merge onto a table holding levels/1 = {shots 5, rule "Solo"}.
    std::vector<std::tuple<const char*, const char*, CellValue>> expect;
    // Entry and column pairs that must have no cell, either because the column is missing or
    // because the whole entry is.
    std::vector<std::pair<const char*, const char*>> absent;
};

} // namespace

TEST(CsvTableText, MergeCases) {
    // Kinds belong to column positions. In the last case the second names row swaps n and m, so
    // "20,3,4" puts 3 in m and 4 in n, which works as both are ints. With n an int and t a string
    // the same swap would put t under IntType, so that text is rejected. A blank cell writes
    // nothing: "1,,Simple" changes the rule and leaves shots at 5.
    const std::vector<MergeCase> cases = {
        {"new entry added with its columns",
         std::string(kHead) + "2,8,Standard,,true",
         true,
         1,
         {{"2", "shots", int32_t{8}}, {"2", "rule", std::string("Standard")}, {"2", "next", true}},
         {{"2", "formation"}}},
        {"existing entry: blank cells keep their column",
         std::string(kHead) + "1,,Simple",
         true,
         1,
         {{"1", "shots", int32_t{5}}, {"1", "rule", std::string("Simple")}},
         {}},
        {"quoted cells with commas and doubled quotes",
         std::string(kHead) + "3,1,\"a,b\",\"say \"\"hi\"\"\"",
         true,
         1,
         {{"3", "rule", std::string("a,b")}, {"3", "formation", std::string("say \"hi\"")}},
         {}},
        {"DB_IGNORE row and column, empty first cell, empty rows",
         "DB_FIELD_NAMES,shots,DB_IGNORE||DB_FIELD_TYPES,IntType,IntType||||DB_IGNORE,9,9||,9,9||4,7,99",
         true,
         1,
         {{"4", "shots", int32_t{7}}, {"1", "shots", int32_t{5}}},
         {{"4", "DB_IGNORE"}}},
        {"line breaks are no row separators",
         "DB_FIELD_NAMES,shots\nDB_FIELD_TYPES,IntType\n5,1",
         true,
         0,
         {{"1", "shots", int32_t{5}}},
         {{"5", "shots"}}},
        {"CR/LF never belong to a cell",
         std::string(kHead) + "6,2,Solo\r\n",
         true,
         1,
         {{"6", "rule", std::string("Solo")}},
         {}},
        {"entry before the names row",
         "1,5||DB_FIELD_NAMES,shots||DB_FIELD_TYPES,IntType",
         false,
         0,
         {{"1", "shots", int32_t{5}}},
         {}},
        {"a value of the wrong kind rejects the whole text",
         std::string(kHead) + "7,3||8,three",
         false,
         0,
         {},
         {{"7", "shots"}}},
        {"kind differs from the column's kind in the table",
         "DB_FIELD_NAMES,shots||DB_FIELD_TYPES,FloatType||9,1.5",
         false,
         0,
         {},
         {{"9", "shots"}}},
        {"int out of range", std::string(kHead) + "10,99999999999", false, 0, {}, {{"10", "shots"}}},
        {"NaN float", "DB_FIELD_NAMES,f||DB_FIELD_TYPES,FloatType||11,nan", false, 0, {}, {{"11", "f"}}},
        {"unsupported type", "DB_FIELD_NAMES,c||DB_FIELD_TYPES,ColorType||12,FF0000", false, 0, {}, {{"12", "c"}}},
        {"unterminated quote", std::string(kHead) + "13,1,\"open", false, 0, {}, {{"13", "shots"}}},
        {"more cells than names", std::string(kHead) + "14,1,a,b,true,extra", false, 0, {}, {{"14", "shots"}}},
        {"a second types row",
         "DB_FIELD_NAMES,n||DB_FIELD_TYPES,IntType||15,1||DB_FIELD_TYPES,StringType||16,one",
         false,
         0,
         {},
         {{"15", "n"}, {"16", "n"}}},
        {"a second names row moving a column under another kind",
         "DB_FIELD_NAMES,n,t||DB_FIELD_TYPES,IntType,StringType||17,1,a||DB_FIELD_NAMES,t,n||18,2,b",
         false,
         0,
         {},
         {{"17", "n"}, {"18", "n"}}},
        {"a second names row keeping each column's kind",
         "DB_FIELD_NAMES,n,m||DB_FIELD_TYPES,IntType,IntType||19,1,2||DB_FIELD_NAMES,m,n||20,3,4",
         true,
         2,
         {{"19", "n", int32_t{1}}, {"20", "n", int32_t{4}}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh set, so no case sees cells from an earlier one.
        TableSet tables;
        TableEntry& e = tables.GetOrAdd("levels").GetOrAdd("1");
        // shots is seeded as an int, which is what the FloatType case collides with.
        e.Put("shots", int32_t{5});
        e.Put("rule", std::string("Solo"));
        const auto r = CsvTableText::Import(tables, "levels", c.text);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.entries, c.entries);
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
        }
        // The seeding above created this table, so it is found even after a rejected import.
        const DataTable* t = tables.Find("levels");
        for (const auto& [entry, column, value] : c.expect) {
            const TableEntry* te = t->Find(entry);
            // ASSERT leaves the whole test, not just this case, so the pointer is never used when
            // null.
            ASSERT_NE(te, nullptr) << entry;
            const CellValue* v = te->Find(column);
            ASSERT_NE(v, nullptr) << entry << "/" << column;
            EXPECT_EQ(*v, value) << entry << "/" << column;
        }
        for (const auto& [entry, column] : c.absent) {
            const TableEntry* te = t->Find(entry);
            // A missing entry counts as a missing cell, so the column is looked up only when the
            // entry exists.
            EXPECT_TRUE(!te || !te->Find(column)) << entry << "/" << column;
        }
    }
}

TEST(CsvTableText, FilesMayKeepOneRowPerLine) {
    TableSet tables;
    CsvImportOptions file;
    // With this option a line break ends a row, as "||" does by default. The text mixes both kinds
    // of line ending and has an empty line, which must not become an entry.
    file.lineBreaksSeparateRows = true;
    const auto r = CsvTableText::Import(
        tables, "cue_stats",
        "DB_FIELD_NAMES,inc_power ,max_level\r\nDB_FIELD_TYPES,FloatType,FloatType\n\ncommon,0.5,10\n", file);
    ASSERT_TRUE(r.ok) << r.error;
    // The blank at the end of the column name is part of the name and survives the import.
    EXPECT_EQ(*tables.Find("cue_stats")->Find("common")->Find("inc_power "), CellValue(0.5f));
}

TEST(CsvTableText, LimitsAndChecksRejectWithAReason) {
    TableSet tables;
    // 10 << 20 is 10485760 characters. The refusal must come without even creating the table.
    std::string huge(10u << 20, 'x');
    auto r = CsvTableText::Import(tables, "levels", huge);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("over the limit"), std::string::npos);
    EXPECT_EQ(tables.Find("levels"), nullptr);

    CsvImportOptions opts;
    // The check returns an empty string to accept a cell and a reason to reject it. get_if gives
    // null for a cell of another kind, so only float prices are compared.
    opts.check = [](std::string_view, std::string_view column, const CellValue& v) -> std::string {
        const float* f = std::get_if<float>(&v);
        return (column == "price" && f && *f < 0) ? "negative price" : "";
    };
    // The price 10 for a is fine, but -5 for b rejects the text as a whole, so a is not kept
    // either and the table does not appear.
    r = CsvTableText::Import(tables, "boosters", "DB_FIELD_NAMES,price||DB_FIELD_TYPES,FloatType||a,10||b,-5", opts);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("negative price"), std::string::npos);
    EXPECT_EQ(tables.Find("boosters"), nullptr);
}
