#pragma once

#include <memory>
#include <string>
#include <vector>

class MatchCardData;

// The "levels" table as the level builder writes it from the career cards, one line per card in
// card order, in the columns the career refresh reads back.
class LevelsTableText {
public:
    // Without "next_level" and "tutorial_step"; a Solo line leaves the opponent's cells empty.
    static std::string MakeLevelsCSV(const std::vector<std::shared_ptr<MatchCardData>>& cards);
    // The names and kinds rows that make the lines above an importable table text.
    static std::string Header();
};
