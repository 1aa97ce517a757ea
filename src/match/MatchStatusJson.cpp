#include "match/MatchStatusJson.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

MatchStatusJson::MatchStatusJson(bool otherQueue, bool firstPlayer, bool firstShot, bool firstTime, bool tableOpen,
                                 bool moveInTable, int ballType, std::vector<int> potedBalls,
                                 const std::vector<std::pair<int, engine::Vec3>>& ballPositions)
    : oQ(otherQueue), fP(firstPlayer), fS(firstShot), fT(firstTime), tO(tableOpen), mIT(moveInTable), bT(ballType),
      pB(std::move(potedBalls)), bC(static_cast<int>(ballPositions.size())) {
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

std::optional<MatchStatusJson> MatchStatusJson::Parse(const std::string& text) {
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        MatchStatusJson record;
        record.oQ = json.value("oQ", false);
        record.fP = json.value("fP", false);
        record.fS = json.value("fS", false);
        record.fT = json.value("fT", false);
        record.tO = json.value("tO", false);
        record.mIT = json.value("mIT", false);
        record.bT = json.value("bT", 0);
        record.pB = json.value("pB", std::vector<int>{});
        record.bPI = json.value("bPI", std::vector<int>{});
        if (json.contains("bP"))
            for (const auto& p : json.at("bP"))
                record.bP.emplace_back(p.value("x", 0.0f), p.value("y", 0.0f), p.value("z", 0.0f));
        const int listed = static_cast<int>(std::min(record.bPI.size(), record.bP.size()));
        record.bC = std::clamp(json.value("bC", 0), 0, listed);
        return record;
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning(std::string("[MatchStatusJson] unreadable match status: ") + e.what());
        return std::nullopt;
    }
}
