#pragma once

#include "data/GameRule.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace shottest {

// A ball on the bed, seen from above: x along the table, z across it.
struct BallSpot {
    int id = 0;
    float x = 0.0f;
    float z = 0.0f;
};

struct PocketedBall {
    int ball = 0;
    int pocket = 0;
    bool operator==(const PocketedBall&) const = default;
};

// How a stroke ended, as the referee and the table left it once the turn was handed on.
struct ShotOutcome {
    int first = -1; // the ball the cue ball met first; -1 for none
    std::vector<PocketedBall> pots;
    bool foul = false;              // ball in hand for the incoming side, or the match lost on the shot
    std::string turn = "player";    // "player" or "opponent"
    std::string result = "playing"; // "playing", "won" or "lost"
    std::string group = "open";     // the player's group: "open", "solid" or "stripe"
    std::vector<BallSpot> balls;    // every ball left on the bed
};

// One stroke as the cue plays it: flat aim, force value and the tip's point on the ball face.
struct RecordedStroke {
    engine::Vec2 aim{1.0f, 0.0f}; // (x, z), unit length once read
    float power = 0.5f;
    engine::Vec2 tip{0.0f};            // x side, y up, inside the unit circle; the cue's spin stat scales it
    std::optional<ShotOutcome> expect; // empty until recorded
};

struct RecordedShot {
    std::string description;
    GameRule rule = GameRule::Standard;
    bool isBreak = false;     // the opening shot of the match
    bool scratchLoses = true; // the referee's own setting: a potted cue ball loses the match
    std::vector<int> blockedPockets;
    bool rack = false; // the match's own rack, with `balls` moved on top of it
    std::vector<BallSpot> balls;
    float tolerance = 0.05f; // how far a final position may stray, in table units
    std::vector<RecordedStroke> strokes;
};

} // namespace shottest
