/*
 * Turns the JSON text of a recorded shot into checked structs, writes seen outcomes back into such
 * text, and words the differences between two outcomes. Parse hands the parsed document to Shot,
 * which descends through StrokeAt, Outcome and Spots; the readers are given the path of their
 * value so that a message can name the field. The first fault throws BadField out of the whole
 * descent, and Parse turns it into an empty optional and an error text. WithOutcomes starts again
 * from the text rather than from the structs, so what the structs normalise or drop is kept.
 * Nothing is remembered between calls.
 */
#include "ShotFile.h"

#include "scenes/TableConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace shottest {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A field that is missing, of the wrong kind or out of range: the message names it by its path.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers such as Field go straight on to use what they have just checked.
[[noreturn]] void Bad(const std::string& path, const std::string& what) {
    throw BadField("\"" + path + "\" " + what);
}

// `path` is the prefix with its dot, or empty at the root: key "aim" under "strokes[0]." is
// reported as "strokes[0].aim". The result refers into `object`, so the document must outlive it.
// Callers check for an object first; on any other kind find() gives end(), and the message would
// wrongly say the key is missing.
const json& Field(const json& object, const std::string& key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) Bad(path + key, "is missing");
    return *it;
}

// Both bounds are inclusive. The check is made in double before the value is narrowed, so a number
// too large for a float is refused rather than converted.
float Number(const json& value, const std::string& path, float low, float high) {
    if (!value.is_number()) Bad(path, "must be a number");
    const double v = value.get<double>();
    // A NaN is neither below `low` nor above `high`, so the comparisons alone would let it
    // through.
    if (!std::isfinite(v) || v < low || v > high) {
        std::ostringstream range;
        range << "must lie in [" << low << ", " << high << "], not " << v;
        Bad(path, range.str());
    }
    return static_cast<float>(v);
}

int Integer(const json& value, const std::string& path, int low, int high) {
    // A number written as 3.0 is a floating-point value to the library and is refused here, even
    // though it is whole.
    if (!value.is_number_integer()) Bad(path, "must be a whole number");
    // Read wide and narrowed only after the range check, so that 4294967299 is refused instead of
    // wrapping to 3.
    const long long v = value.get<long long>();
    if (v < low || v > high)
        Bad(path, "must lie in [" + std::to_string(low) + ", " + std::to_string(high) + "], not " + std::to_string(v));
    return static_cast<int>(v);
}

// Only an absent key gives the fallback. A key that is present with another kind of value, null
// included, is an error.
bool Flag(const json& object, const std::string& key, const std::string& path, bool fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) Bad(path + key, "must be true or false");
    return it->get<bool>();
}

// The match is exact, case included. The list of names is put together first because both messages
// quote it.
std::string OneOf(const json& value, const std::string& path, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    if (!value.is_string()) Bad(path, "must be one of " + list);
    const std::string text = value.get<std::string>();
    if (std::find(names.begin(), names.end(), text) == names.end())
        Bad(path, "must be one of " + list + ", not \"" + text + "\"");
    return text;
}

engine::Vec2 Pair(const json& value, const std::string& path, float low, float high) {
    if (!value.is_array() || value.size() != 2) Bad(path, "must be a pair of numbers");
    return {Number(value[0], path + "[0]", low, high), Number(value[1], path + "[1]", low, high)};
}

// Shot passes only names that OneOf has accepted, so the last line is reached for "Standard"
// alone. A name added to that list but not here would silently be played as Standard.
GameRule RuleNamed(const std::string& name) {
    if (name == "Solo") return GameRule::Solo;
    if (name == "Simple") return GameRule::Simple;
    if (name == "NoGuideLine") return GameRule::NoGuideLine;
    return GameRule::Standard;
}

// Where a ball's centre may be: inside the cushion noses when laid; at rest, also pressed a little into a
// cushion or hanging in a pocket's mouth.
struct Bed {
    // Half extents around the middle of the table: Spots accepts x from -x to x and z from -z to
    // z.
    float x = 0.0f, z = 0.0f;
    float ballRadius = 0.0f;
    Bed Grown(float by) const { return {x + by, z + by, ballRadius}; }
};

// A ball touching a cushion has its centre one radius inside it, hence the subtraction. A bed 20
// by 10 with balls of radius 0.25 would give half extents of 9.75 and 4.75.
Bed BedForCentres() {
    const scenes::TableConfig c = scenes::TableConfig::Shipped();
    return {c.bedLength * 0.5f - c.ballRadius, c.bedWidth * 0.5f - c.ballRadius, c.ballRadius};
}

// {"0": [x, z], "3": [x, z], ...}: ids 0 to 15, each once, on the bed.
std::vector<BallSpot> Spots(const json& value, const std::string& path, const Bed& bed) {
    if (!value.is_object()) Bad(path, "must map ball numbers to [x, z]");
    std::vector<BallSpot> spots;
    for (const auto& [key, at] : value.items()) {
        const std::string where = path + "." + key;
        int id = -1;
        // The order matters: stoi runs only on one or two digits, so it can neither throw nor
        // overflow, and it sets `id` as part of the test. "16" fails on its value, "three" on its
        // length and "" on being empty, while "03" passes as ball 3.
        if (key.empty() || key.size() > 2 ||
            !std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
            (id = std::stoi(key)) > 15)
            Bad(where, "is not a ball number from 0 to 15");
        if (!at.is_array() || at.size() != 2) Bad(where, "must be a pair of numbers");
        spots.push_back({id, Number(at[0], where + "[0]", -bed.x, bed.x), Number(at[1], where + "[1]", -bed.z, bed.z)});
    }
    // Brings equal ids side by side for the check below. Shot also relies on this order to find
    // the cue ball at the front.
    std::sort(spots.begin(), spots.end(), [](const BallSpot& a, const BallSpot& b) { return a.id < b.id; });
    // "3" and "03" are different keys to JSON but the same ball, so the parser cannot catch this
    // repeat.
    for (size_t i = 1; i < spots.size(); ++i)
        if (spots[i].id == spots[i - 1].id) Bad(path, "names ball " + std::to_string(spots[i].id) + " twice");
    return spots;
}

// Every key is required here, unlike the optional ones of the shot itself, so an outcome is either
// complete or refused.
ShotOutcome Outcome(const json& value, const std::string& path, const Bed& bed) {
    if (!value.is_object()) Bad(path, "must be an object");
    ShotOutcome out;
    const json& first = Field(value, "first", path + ".");
    // Null stands for a stroke that touched no ball and becomes -1. Ball 0 is refused, because the
    // cue ball cannot be its own first contact.
    out.first = first.is_null() ? -1 : Integer(first, path + ".first", 1, 15);
    const json& pots = Field(value, "pots", path + ".");
    if (!pots.is_array()) Bad(path + ".pots", "must be a list");
    for (size_t i = 0; i < pots.size(); ++i) {
        const std::string at = path + ".pots[" + std::to_string(i) + "]";
        if (!pots[i].is_object()) Bad(at, "must be {\"ball\": n, \"pocket\": n}");
        // The range starts at 0 here, unlike for the first contact, because the cue ball can be
        // potted too.
        out.pots.push_back({Integer(Field(pots[i], "ball", at + "."), at + ".ball", 0, 15),
                            Integer(Field(pots[i], "pocket", at + "."), at + ".pocket", 1, 6)});
    }
    const json& foul = Field(value, "foul", path + ".");
    if (!foul.is_boolean()) Bad(path + ".foul", "must be true or false");
    out.foul = foul.get<bool>();
    out.turn = OneOf(Field(value, "turn", path + "."), path + ".turn", {"player", "opponent"});
    out.result = OneOf(Field(value, "result", path + "."), path + ".result", {"playing", "won", "lost"});
    out.group = OneOf(Field(value, "group", path + "."), path + ".group", {"open", "solid", "stripe"});
    // Resting balls get one unit more on each side than laid ones, since they may end beyond the
    // line of the cushion noses.
    out.balls = Spots(Field(value, "balls", path + "."), path + ".balls", bed.Grown(1.0f));
    return out;
}

// The stroke keeps only the direction of the aim: [3, 4] has length 5 and is stored as (0.6, 0.8).
RecordedStroke StrokeAt(const json& value, const std::string& path, bool outcomesRequired, const Bed& bed) {
    if (!value.is_object()) Bad(path, "must be an object");
    RecordedStroke s;
    s.aim = Pair(Field(value, "aim", path + "."), path + ".aim", -1e3f, 1e3f);
    const float length = std::hypot(s.aim.x, s.aim.y);
    // Must come before the division, which would otherwise turn [0, 0] into NaN.
    if (length < 1e-3f) Bad(path + ".aim", "must point somewhere, not [0, 0]");
    s.aim /= length;
    s.power = Number(Field(value, "power", path + "."), path + ".power", 0.01f, 1.0f);
    if (const auto tip = value.find("tip"); tip != value.end()) {
        s.tip = Pair(*tip, path + ".tip", -1.0f, 1.0f);
        // Pair bounds each coordinate alone, which still admits corners such as [0.9, 0.9] at
        // length 1.27. The small slack is for tips on the circle itself, whose length may round to
        // just above 1.
        if (std::hypot(s.tip.x, s.tip.y) > 1.0f + 1e-6f) Bad(path + ".tip", "must lie inside the unit circle");
    }
    // An outcome that is present is checked even when none is required, so a malformed one stops a
    // recording as well.
    if (const auto expect = value.find("expect"); expect != value.end())
        s.expect = Outcome(*expect, path + ".expect", bed);
    else if (outcomesRequired)
        Bad(path + ".expect",
            "is missing: this stroke was never recorded (run the replay once with POOL_RECORD_SHOTS=1 and review "
            "what it wrote)");
    return s;
}

// Faults are reported in the order of the checks below, not in the order of the file, and only the
// first one is reported.
RecordedShot Shot(const json& root, bool outcomesRequired) {
    if (!root.is_object()) Bad("(file)", "must be a JSON object");
    const Bed bed = BedForCentres();
    RecordedShot shot;
    if (const auto d = root.find("description"); d != root.end()) {
        if (!d->is_string()) Bad("description", "must be a text");
        shot.description = d->get<std::string>();
    }
    shot.rule = RuleNamed(OneOf(Field(root, "rule", ""), "rule", {"Standard", "Solo", "Simple", "NoGuideLine"}));
    shot.isBreak = Flag(root, "break", "", false);
    shot.scratchLoses = Flag(root, "scratchLoses", "", true);
    if (const auto b = root.find("blockedPockets"); b != root.end()) {
        if (!b->is_array()) Bad("blockedPockets", "must be a list of pocket numbers");
        for (size_t i = 0; i < b->size(); ++i)
            shot.blockedPockets.push_back(Integer((*b)[i], "blockedPockets[" + std::to_string(i) + "]", 1, 6));
    }
    // Without the key the shot keeps the default tolerance of its struct.
    if (const auto t = root.find("tolerance"); t != root.end()) shot.tolerance = Number(*t, "tolerance", 1e-4f, 2.0f);

    const json& layout = Field(root, "layout", "");
    if (!layout.is_object()) Bad("layout", "must be an object");
    shot.rack = Flag(layout, "rack", "layout.", false);
    if (const auto balls = layout.find("balls"); balls != layout.end()) shot.balls = Spots(*balls, "layout.balls", bed);
    // Spots sorts by id and lets no id below 0 through, so a laid cue ball can only be the first
    // entry.
    const bool cueLaid = !shot.balls.empty() && shot.balls.front().id == 0;
    if (!shot.rack && !cueLaid) Bad("layout.balls", "must place the cue ball \"0\" (or set \"rack\": true)");
    // Compares each pair of listed balls once. Balls that only the rack places are not in this
    // list and are not compared.
    for (size_t i = 0; i < shot.balls.size(); ++i)
        for (size_t j = i + 1; j < shot.balls.size(); ++j) {
            const BallSpot &a = shot.balls[i], &b = shot.balls[j];
            // Two touching balls have their centres two radii apart. The slack of 0.001 admits
            // touching balls whose positions were rounded: with a radius of 0.25, a distance of
            // 0.4995 passes and 0.498 is refused.
            if (std::hypot(a.x - b.x, a.z - b.z) < 2.0f * bed.ballRadius - 1e-3f)
                Bad("layout.balls",
                    "puts balls " + std::to_string(a.id) + " and " + std::to_string(b.id) + " inside each other");
        }

    const json& strokes = Field(root, "strokes", "");
    if (!strokes.is_array() || strokes.empty()) Bad("strokes", "must be a list of at least one stroke");
    for (size_t i = 0; i < strokes.size(); ++i)
        shot.strokes.push_back(StrokeAt(strokes[i], "strokes[" + std::to_string(i) + "]", outcomesRequired, bed));
    return shot;
}

// Keeps three decimals: 1.23449 becomes 1234.49, rounds to 1234 and gives 1.234. A tiny negative
// such as -0.0001 rounds to -0.0, which compares equal to 0.0 and is replaced by it.
double Rounded(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0.0" in the file
}

// The inverse of Outcome: the keys and words must match what that function reads. They are written
// in the order they are assigned here.
ordered_json ToJson(const ShotOutcome& o) {
    ordered_json out;
    out["first"] = o.first < 0 ? ordered_json(nullptr) : ordered_json(o.first);
    // Created as an array up front, so that a stroke without pots writes [] and not null, which
    // Outcome would refuse. The same holds for the object of balls below.
    out["pots"] = ordered_json::array();
    for (const PocketedBall& p : o.pots)
        out["pots"].push_back(ordered_json{{"ball", p.ball}, {"pocket", p.pocket}});
    out["foul"] = o.foul;
    out["turn"] = o.turn;
    out["result"] = o.result;
    out["group"] = o.group;
    out["balls"] = ordered_json::object();
    for (const BallSpot& b : o.balls)
        out["balls"][std::to_string(b.id)] = ordered_json::array({Rounded(b.x), Rounded(b.z)});
    return out;
}

// Objects and lists of plain values go on one line when short; everything else one entry a line.
bool Flat(const ordered_json& v) {
    if (!v.is_structured()) return true;
    // One nested list or object is enough to spread the parent over several lines, however short
    // it is. An empty list or object has no children and stays flat.
    for (const auto& child : v)
        if (child.is_structured()) return false;
    // The length is that of the compact dump, without the spaces that Inline adds, so a finished
    // line can run somewhat over 80.
    return v.dump().size() <= 80;
}

// Does the work of dump() but with a space after each comma and colon: {"ball":3,"pocket":4}
// becomes {"ball": 3, "pocket": 4}.
std::string Inline(const ordered_json& v) {
    if (!v.is_structured()) return v.dump();
    std::string out = v.is_array() ? "[" : "{";
    bool firstItem = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        out += firstItem ? "" : ", ";
        firstItem = false;
        // Passing the key through json quotes and escapes it.
        if (v.is_object()) out += json(it.key()).dump() + ": ";
        out += Inline(*it);
    }
    return out + (v.is_array() ? "]" : "}");
}

// Appends to `out` at the current position; the caller has already written the indent and the key.
// Entries are indented by depth + 1 steps of four spaces and the closing bracket by depth steps,
// so at depth 0 that is four spaces and none.
void Pretty(const ordered_json& v, int depth, std::string& out) {
    if (Flat(v)) {
        out += Inline(v);
        return;
    }
    const std::string pad(static_cast<size_t>(depth + 1) * 4, ' ');
    out += v.is_array() ? "[\n" : "{\n";
    bool firstItem = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        out += firstItem ? "" : ",\n";
        firstItem = false;
        out += pad;
        if (v.is_object()) out += json(it.key()).dump() + ": ";
        Pretty(*it, depth + 1, out);
    }
    out += "\n" + std::string(static_cast<size_t>(depth) * 4, ' ') + (v.is_array() ? "]" : "}");
}

std::string Ball(int id) {
    return id < 0 ? "none" : "ball " + std::to_string(id);
}

// Keeps the order of potting: {3, 4} and {0, 2} give "3 in 4, 0 in 2".
std::string Pots(const std::vector<PocketedBall>& pots) {
    if (pots.empty()) return "none";
    std::string out;
    for (const PocketedBall& p : pots)
        out += (out.empty() ? "" : ", ") + std::to_string(p.ball) + " in " + std::to_string(p.pocket);
    return out;
}

} // namespace

// `error` is written only on failure; on success it keeps whatever the caller had in it.
std::optional<RecordedShot> ShotFile::Parse(const std::string& text, bool outcomesRequired, std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    try {
        return Shot(root, outcomesRequired);
    } catch (const BadField& e) {
        // The second handler below catches errors of the JSON library itself, so that they too end
        // as a message and not as an exception in the caller.
        error = e.what();
    } catch (const json::exception& e) {
        error = std::string("unreadable: ") + e.what();
    }
    return std::nullopt;
}

// Expects text that Parse has accepted; text that is not JSON makes the parse here throw. The
// ordered type keeps the keys in the order of the file, where plain json would sort them.
std::string ShotFile::WithOutcomes(const std::string& text, const std::vector<ShotOutcome>& outcomes) {
    ordered_json root = ordered_json::parse(text);
    ordered_json& strokes = root["strokes"];
    // Outcomes belong to strokes by index. An existing "expect" is replaced where it stands, a new
    // one goes after the stroke's other keys, and strokes beyond the last outcome stay unchanged.
    for (size_t i = 0; i < outcomes.size() && i < strokes.size(); ++i)
        strokes[i]["expect"] = ToJson(outcomes[i]);
    std::string out;
    Pretty(root, 0, out);
    return out + "\n";
}

// Goes through all the fields instead of stopping at the first mismatch, so one run shows
// everything that changed.
std::vector<std::string> ShotFile::Differences(const ShotOutcome& want, const ShotOutcome& seen, float tolerance) {
    std::vector<std::string> out;
    if (want.first != seen.first)
        out.push_back("first contact: expected " + Ball(want.first) + ", saw " + Ball(seen.first));
    // The lists are compared in order, so the same pots made in another sequence count as a
    // difference.
    if (want.pots != seen.pots) out.push_back("pots: expected " + Pots(want.pots) + ", saw " + Pots(seen.pots));
    if (want.foul != seen.foul)
        out.push_back(std::string("foul: expected ") + (want.foul ? "a foul" : "none") + ", saw " +
                      (seen.foul ? "a foul" : "none"));
    if (want.turn != seen.turn) out.push_back("turn: expected the " + want.turn + "'s, saw the " + seen.turn + "'s");
    if (want.result != seen.result) out.push_back("result: expected " + want.result + ", saw " + seen.result);
    if (want.group != seen.group) out.push_back("group: expected " + want.group + ", saw " + seen.group);

    // Holds the seen balls not yet matched. The pointers lead into `seen.balls`, which is not
    // changed here, so `s` stays valid when its map entry is erased.
    std::map<int, const BallSpot*> seenById;
    for (const BallSpot& b : seen.balls)
        seenById[b.id] = &b;
    for (const BallSpot& w : want.balls) {
        const auto it = seenById.find(w.id);
        if (it == seenById.end()) {
            out.push_back(Ball(w.id) + ": expected on the bed, but it is gone");
            continue;
        }
        const BallSpot& s = *it->second;
        // Distance on the bed in a straight line, not per axis: 0.03 off in x and 0.04 off in z
        // count as 0.05. A ball off by exactly the tolerance still passes.
        const float off = std::hypot(s.x - w.x, s.z - w.z);
        if (off > tolerance) {
            std::ostringstream line;
            line << Ball(w.id) << ": expected at (" << w.x << ", " << w.z << "), rests at (" << s.x << ", " << s.z
                 << "), " << off << " away (tolerance " << tolerance << ")";
            out.push_back(line.str());
        }
        seenById.erase(it);
    }
    // Whatever was not erased above has no counterpart in `want`.
    for (const auto& [id, spot] : seenById)
        out.push_back(Ball(id) + ": expected gone, but it rests on the bed");
    return out;
}

} // namespace shottest
