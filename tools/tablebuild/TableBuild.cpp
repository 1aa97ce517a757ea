// tablebuild OUT.db [TABLE.csv ...]: one table per CSV file, named after the file.
// A table that does not parse is left out with a message naming the file and the row, so one bad
// file never stops everyone's build; the store is written whole or not at all.
#include "engine/storage/DataTableStore.h"
#include "engine/storage/SqliteDatabase.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: tablebuild OUT.db [TABLE.csv ...]\n";
        return 2;
    }
    const std::string out = argv[1];
    engine::DataTableStore store;
    engine::CsvImportOptions options;
    options.lineBreaksSeparateRows = true;
    options.limits.maxTextBytes = 64u << 20;
    options.limits.maxRows = 1000000;
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path csv = argv[i];
        std::ifstream in(csv, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "tablebuild: warning: can't read " << csv << "\n";
            ++bad;
            continue;
        }
        const auto result = store.ImportCsv(csv.stem().string(), text.str(), options);
        if (!result.ok) {
            std::cerr << "tablebuild: warning: " << csv.string() << ": " << result.error << " (table left out)\n";
            ++bad;
        }
    }
    const std::string temp = out + ".tmp";
    engine::SqliteDatabase::RemoveFiles(temp);
    if (!store.SaveTo(temp)) {
        std::cerr << "tablebuild: can't write " << temp << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::cerr << "tablebuild: can't move " << temp << " to " << out << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << "tablebuild: " << out << ": " << store.tables().tables().size() << " tables";
    if (bad > 0) std::cout << ", " << bad << " file(s) left out";
    std::cout << "\n";
    return 0;
}
