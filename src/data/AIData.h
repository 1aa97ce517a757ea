/*
 * Carries the computer opponent's name, level, level cap and cue id, set by the constructor and
 * read through getters. Nothing is checked: a level above levelCap is kept as given.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The computer opponent of a level's parameters.
class AIData {
public:
    AIData(std::string name, int32_t level, int32_t levelCap, int32_t cueID)
        : name(std::move(name)), level(level), levelCap(levelCap), cueID(cueID) {}

    const std::string& Name() const { return name; }
    int32_t Level() const { return level; }
    int32_t LevelCap() const { return levelCap; }
    int32_t CueID() const { return cueID; }

private:
    std::string name;
    int32_t level;
    int32_t levelCap;
    int32_t cueID;
};
