#pragma once

#include "engine/core/System.h"
#include "engine/services/LocalServiceDatabase.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The stand-in for the outside analytics service: each event is a row of the table "events" in
// "analytics.db" in the data folder (name, parameters as a JSON object in their order, UTC time).
// Nothing leaves the machine. The setting "analytics" (default on) turns it off; the table keeps
// the newest "analytics_max_rows" rows (default 10000), dropping the oldest.
//
// How to bind: nothing to create; `Engine::Current().Service<LocalAnalyticsService>()` makes it.
class LocalAnalyticsService final : public EngineService {
public:
    static constexpr const char* kFileName = "analytics.db";
    static constexpr int kDefaultMaxRows = 10000;

    struct Parameter {
        std::string name;
        std::variant<std::string, int64_t> value;
    };
    struct Row {
        long long id;
        std::string name;
        std::string parametersJson;
        std::string time;
    };

    LocalAnalyticsService();

    // False when the service is off or the file can't be written.
    bool LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    // Every kept row, oldest first (tests, developer tools).
    std::vector<Row> Rows();
    void Close() { m_db.Close(); }

    static std::string ToJson(const std::vector<Parameter>& parameters);

private:
    LocalServiceDatabase m_db;
};

} // namespace engine
