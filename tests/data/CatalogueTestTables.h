/*
 * Gives data tests a small store of their own in place of the game's tables. SetUp swaps it into
 * the shared environment and TearDown puts back what was there, so tests fill it through Import or
 * Levels before running the code that reads it.
 */
#pragma once

#include "boot/Consts.h"
#include "data/DataEnvironment.h"
#include "engine/storage/DataTableStore.h"

#include <gtest/gtest.h>

#include <string>

namespace cataloguetest {

// A game-data store made of small table texts, bound as the game's store while the test runs.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousStore = Korvane::Core::DataEnvironment::Get().GameData;
        m_previousMin = Korvane::Core::DataEnvironment::Get().MinStats;
        m_previousMax = Korvane::Core::DataEnvironment::Get().MaxStats;
        Korvane::Core::DataEnvironment::Get().GameData = &store;
    }
    void TearDown() override {
        // The store dies with the fixture, so the environment must stop pointing to it here.
        Korvane::Core::DataEnvironment::Get().GameData = m_previousStore;
        Korvane::Core::DataEnvironment::Get().MinStats = m_previousMin;
        Korvane::Core::DataEnvironment::Get().MaxStats = m_previousMax;
    }

    void Import(const std::string& table, const std::string& text) {
        engine::CsvImportOptions options;
        options.lineBreaksSeparateRows = true;
        // A failed assertion leaves only this helper; the calling test goes on, marked as failed.
        const auto result = store.ImportCsv(table, text, options);
        ASSERT_TRUE(result.ok) << table << ": " << result.error;
    }

    // "levels" rows "1".."count", each a Solo level on table 0.
    void Levels(int count) {
        // Two header rows come first, the names and then the types. Levels(2) adds "1,0,Solo" and
        // "2,0,Solo".
        std::string text = "DB_FIELD_NAMES,table,rule\nDB_FIELD_TYPES,IntType,StringType\n";
        for (int i = 1; i <= count; ++i)
            text += std::to_string(i) + ",0,Solo\n";
        Import("levels", text);
    }

    engine::DataTableStore store;

private:
    engine::DataTableStore* m_previousStore = nullptr;
    CueStats::Stats m_previousMin, m_previousMax;
};

} // namespace cataloguetest
