#pragma once

#include "MatchTable.h"
#include "RecordedShot.h"

#include "table/Stroke.h"

#include <memory>
#include <optional>
#include <string>

namespace shottest {

// A recorded shot laid out on the real match table, against a computer opponent that never takes
// its turn, so each stroke's end is seen as the referee hands the turn on.
class ShotReplay {
public:
    explicit ShotReplay(const RecordedShot& shot);

    // Plays the stroke through the cue's own seams and watches it to its end.
    // Empty, with `error` set, when the cue refused it or the table never came to rest.
    std::optional<ShotOutcome> Play(const RecordedStroke& stroke, std::string& error);
    // The stroke the cue really struck last, as the shot code saw it.
    const Stroke& played() const { return m_played; }
    // Balls left on the bed whose centre is not at one radius above the cloth.
    std::vector<std::string> OffTheCloth() const;
    matchtest::MatchTable& table() { return *m_table; }

private:
    ShotOutcome Observe() const;
    bool AllRest() const;

    std::unique_ptr<matchtest::MatchTable> m_table;
    Stroke m_played;
    int m_first = -1;
    std::vector<PocketedBall> m_pots;
    bool m_struck = false;
};

} // namespace shottest
