/*
 * Turns a match record into JSON text and back. Writing stores every field under its short name;
 * Parse treats the text as untrusted, checks kind and range of each value through the small
 * readers, and gives up on the whole record at the first bad one. Absent keys are accepted and
 * keep their defaults. The ids and positions travel as two parallel lists, with a count that Parse
 * limits to the shorter one.
 */
#include "match/MatchStatusJson.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

MatchStatusJson::MatchStatusJson(bool otherQueue, bool firstPlayer, bool firstShot, bool firstTime, bool tableOpen,
                                 bool moveInTable, int ballType, std::vector<int> potedBalls,
                                 const std::vector<std::pair<int, engine::Vec3>>& ballPositions)
    : oQ(otherQueue), fP(firstPlayer), fS(firstShot), fT(firstTime), tO(tableOpen), mIT(moveInTable), bT(ballType),
      pB(std::move(potedBalls)), bC(static_cast<int>(ballPositions.size())) {
    // Splits the pairs into parallel lists: bPI[i] is the id of the ball at bP[i], so both must
    // keep the same order.
    for (const auto& [id, position] : ballPositions) {
        bPI.push_back(id);
        bP.push_back(position);
    }
}

std::string MatchStatusJson::ToJson() const {
    // ordered_json keeps the keys in the record's own order.
    nlohmann::ordered_json json;
    json["oQ"] = oQ;
    json["fP"] = fP;
    json["fS"] = fS;
    json["fT"] = fT;
    json["tO"] = tO;
    json["mIT"] = mIT;
    json["bT"] = bT;
    json["pB"] = pB;
    json["bC"] = bC;
    json["bPI"] = bPI;
    nlohmann::ordered_json positions = nlohmann::ordered_json::array();
    for (const engine::Vec3& p : bP)
        positions.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}});
    json["bP"] = positions;
    return json.dump();
}

namespace {

// A peer's record is outside input: numbers of the wrong kind or size are refused, never cast.
bool ReadIntValue(const nlohmann::json& v, int& out) {
    // A number written with a fraction, even 3.0, is refused here.
    if (!v.is_number_integer()) return false;
    // The unsigned case is compared as unsigned, since a value above the signed 64-bit range would
    // wrap if read as int64_t. For example, 3000000000 exceeds 2147483647 and is refused.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int>::max()))
        return false;
    out = v.get<int>();
    return true;
}

// A missing key counts as success and leaves `out` untouched; false means the key is there with an
// unusable value.
bool ReadInt(const nlohmann::json& json, const char* key, int& out) {
    return !json.contains(key) || ReadIntValue(json.at(key), out);
}

// Appends as it goes, so after a failure `out` may hold the items read so far; Parse then drops
// the whole record.
bool ReadInts(const nlohmann::json& json, const char* key, std::vector<int>& out) {
    if (!json.contains(key)) return true;
    const auto& list = json.at(key);
    if (!list.is_array()) return false;
    for (const auto& item : list) {
        int v = 0;
        if (!ReadIntValue(item, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Far past any table: a value beyond it is damage, not a position.
constexpr double kMaxCoordinate = 1000.0;

bool ReadCoordinate(const nlohmann::json& point, const char* key, float& out) {
    if (!point.contains(key)) return true;
    const auto& v = point.at(key);
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Checked as a double, before narrowing to float. The limit itself still passes: 1000 is
    // accepted, 1000.5 is not.
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return false;
    out = static_cast<float>(d);
    return true;
}

} // namespace

std::optional<MatchStatusJson> MatchStatusJson::Parse(const std::string& text) {
    // The last argument turns exceptions off, so broken text yields a discarded value, tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("[MatchStatusJson] unreadable match status: not a JSON object");
        return std::nullopt;
    }
    auto reject = [](const std::string& why) -> std::optional<MatchStatusJson> {
        engine::Log::Warning("[MatchStatusJson] match status rejected: " + why);
        return std::nullopt;
    };
    MatchStatusJson record;
    bool* flags[] = {&record.oQ, &record.fP, &record.fS, &record.fT, &record.tO, &record.mIT};
    const char* flagKeys[] = {"oQ", "fP", "fS", "fT", "tO", "mIT"};
    for (size_t i = 0; i < std::size(flags); ++i) {
        if (!json.contains(flagKeys[i])) continue;
        if (!json.at(flagKeys[i]).is_boolean()) return reject(std::string(flagKeys[i]) + " is not true or false");
        *flags[i] = json.at(flagKeys[i]).get<bool>();
    }
    // Only -1, 0 and 1 pass, with 0 standing for an open table as in OtherSideGroup.
    if (!ReadInt(json, "bT", record.bT) || record.bT < -1 || record.bT > 1) return reject("bT is no group");
    if (!ReadInts(json, "pB", record.pB)) return reject("pB is not a list of ball ids");
    if (!ReadInts(json, "bPI", record.bPI)) return reject("bPI is not a list of ball ids");
    int count = 0;
    if (!ReadInt(json, "bC", count)) return reject("bC is not a count");
    if (json.contains("bP")) {
        const auto& points = json.at("bP");
        if (!points.is_array()) return reject("bP is not a list of positions");
        for (const auto& p : points) {
            // A point that lacks a coordinate keeps 0 for it.
            engine::Vec3 v(0.0f);
            if (!p.is_object() || !ReadCoordinate(p, "x", v.x) || !ReadCoordinate(p, "y", v.y) ||
                !ReadCoordinate(p, "z", v.z))
                return reject("a ball position is not a finite point near the table");
            record.bP.push_back(v);
        }
    }
    // With 4 ids, 3 positions and a sent count of 5, the result is 3; a negative or absent count
    // gives 0. The lists are not shortened, so loops over both must go by the count.
    const int listed = static_cast<int>(std::min(record.bPI.size(), record.bP.size()));
    record.bC = std::clamp(count, 0, listed);
    return record;
}
