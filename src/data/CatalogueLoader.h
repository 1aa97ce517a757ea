#pragma once

#include <string>
#include <string_view>

class GameDataBase;

// Builds the catalogue asset from its JSON file and the CSV files beside it (chalks, career cards).
// A missing or broken file gives a log line and whatever could be read; never an exception.
class CatalogueLoader {
public:
    static GameDataBase LoadFile(const std::string& path);
    // `folder` is where the CSV files the JSON names are read from.
    static GameDataBase LoadText(std::string_view json, const std::string& folder);
};
