/*
 * Keeps a process-wide registry of integer counters and of properties that compare a counter with
 * a target. Both live in vectors in definition order, with maps from id to vector position beside
 * them, so each pair must change together. A property shares ownership of its counter and reads it
 * live, which is why changing a value needs no notification. Counters must be defined before they
 * are read, changed or restored by SetData; GetData and SetData carry only ids and values, not
 * definitions.
 */
#include "foundation/framework/GameValues.h"

#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"

#include <algorithm>
#include <limits>

namespace Plimber {
namespace GameInternal {

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then clamped:
// 2147483647 plus 1 stays 2147483647.
void GVCounter::Add(int32_t v) {
    const int64_t sum = static_cast<int64_t>(m_value) + v;
    m_value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string GVCounter::ToString() const {
    return "counter(" + m_id + ") [v:" + std::to_string(m_value) + "g:" + std::to_string(m_groupTag) + "]";
}

bool GVProperty::achieved() const {
    const int32_t c = m_counter->value();
    const int32_t t = m_achieveValue;
    switch (m_achieveOpeation) {
    case Game::GVOperationType::GreaterThan:
        return c > t;
    case Game::GVOperationType::GreaterOrEqual:
        return c >= t;
    case Game::GVOperationType::LesserThan:
        return c < t;
    case Game::GVOperationType::LesserOrEqual:
        return c <= t;
    case Game::GVOperationType::EqualsTo:
        return c == t;
    }
    // Reached only when the operation holds a number outside the enumerators, such as one cast
    // from an integer.
    return false;
}

float GVProperty::progress() const {
    const int32_t c = m_counter->value();
    // Handled apart to avoid dividing by zero. With the counter at 0, GreaterOrEqual holds and
    // gives 1, while GreaterThan does not and gives 0.
    if (m_achieveValue == 0) return (c > 0 || (c == 0 && achieved())) ? 1.0f : 0.0f;
    // Dividing as double keeps 32-bit values exact until the final narrowing. Counter 3 with
    // target 10 gives 0.3, and 12 is clamped to 1.
    return std::clamp(static_cast<float>(static_cast<double>(c) / m_achieveValue), 0.0f, 1.0f);
}

} // namespace GameInternal

namespace Game {

using GameInternal::GVCounter;
using GameInternal::GVProperty;

GameValues& GameValues::instance() {
    static GameValues values;
    return values;
}

// The shared lookup behind reading and changing values by id. It throws for an unknown id, and
// prefix opens the message so that it shows which kind of access failed.
GVCounter& GameValues::Counter(std::string_view id, const char* prefix) {
    auto it = m_counterIndex.find(std::string(id));
    if (it == m_counterIndex.end()) throw KeyNotFoundError(std::string(prefix) + std::string(id) + "] was not found;");
    return *m_counters[it->second];
}

void GameValues::DefineCounter(const std::string& counterId, int32_t initialValue, uint16_t groupTag) {
    auto& self = instance();
    // The first definition wins: a repeated call changes neither the initial value nor the group
    // tag.
    if (self.m_counterIndex.count(counterId)) {
        if (DebugU::enabled())
            engine::Log::Warning("[GameValues] Unecessary DefineCounter called: Counter[" + counterId +
                                 "] is already defines");
        return;
    }
    // The size before the push is the position of the new counter: with two present, it gets index
    // 2.
    self.m_counterIndex.emplace(counterId, self.m_counters.size());
    self.m_counters.push_back(std::make_shared<GVCounter>(counterId, initialValue, groupTag));
}

void GameValues::DefineProperty(const std::string& propertyId, const std::string& counterId, int32_t initialValue,
                                GVOperationType operation, int32_t achieveValue, uint16_t groupTag) {
    // Defining the counter first lets several properties share one, as a known id is left alone.
    // The counter stays defined even if the duplicate property id below throws.
    DefineCounter(counterId, initialValue, groupTag);
    auto& self = instance();
    if (self.m_propertyIndex.count(propertyId))
        throw std::invalid_argument("GProperty key[" + propertyId + "] is already defined;");
    auto counter = self.m_counters[self.m_counterIndex.at(counterId)];
    self.m_propertyIndex.emplace(propertyId, self.m_properties.size());
    self.m_properties.emplace_back(propertyId, GVProperty(operation, achieveValue, counter));
}

bool GameValues::ContainsCounter(std::string_view counterId) {
    return instance().m_counterIndex.count(std::string(counterId)) > 0;
}

int32_t GameValues::GetValue(std::string_view counterId) {
    return instance().Counter(counterId, "GValue key[").value();
}

void GameValues::SetValue(std::string_view counterId, int32_t value) {
    instance().Counter(counterId, "GValues key[").Set(value);
}

// Ids are handled in order, and an id listed twice is added to twice. An unknown one throws after
// the earlier counters have already changed.
void GameValues::AddValue(int32_t value, const std::vector<std::string>& counterIds) {
    for (const auto& id : counterIds)
        instance().Counter(id, "GValues key[").Add(value);
}

void GameValues::ResetValues(uint16_t groupTag) {
    for (auto& c : instance().m_counters)
        c->Reset(groupTag);
}

void GameValues::ResetValues(const std::vector<std::string>& counterIds) {
    for (const auto& id : counterIds)
        instance().Counter(id, "GValues key[").Reset();
}

void GameValues::ResetAllValues() {
    for (auto& c : instance().m_counters)
        c->Reset();
}

// The reference points into m_properties, so a later DefineProperty can invalidate it when the
// vector grows; don't hold on to it.
const GVProperty& GameValues::GetPropertie(std::string_view propertyId) {
    auto& self = instance();
    auto it = self.m_propertyIndex.find(std::string(propertyId));
    if (it == self.m_propertyIndex.end())
        throw KeyNotFoundError("GProperty key[" + std::string(propertyId) + "] was not found;");
    return self.m_properties[it->second].second;
}

// The copies still share their counters with the registry, so achieved and progress follow later
// changes.
std::vector<GVProperty> GameValues::GetProperties(const std::vector<std::string>& propertyIds) {
    std::vector<GVProperty> out;
    out.reserve(propertyIds.size());
    for (const auto& id : propertyIds)
        out.push_back(GetPropertie(id));
    return out;
}

std::vector<GameValues::GVValueData> GameValues::GetData() {
    std::vector<GVValueData> out;
    for (const auto& c : instance().m_counters)
        out.push_back({c->id(), c->value()});
    return out;
}

void GameValues::SetData(const std::vector<GVValueData>* data) {
    // Null data leaves the counters untouched, as does a record's absence for its counter.
    if (!data) return;
    for (const auto& d : *data) {
        if (!ContainsCounter(d.i)) {
            engine::Log::Warning("[GameValues] saved counter '" + d.i + "' is no longer defined; skipped");
            continue;
        }
        SetValue(d.i, d.v);
    }
}

std::string GameValues::ToString() {
    auto& self = instance();
    std::string s = "properties:[";
    for (size_t i = 0; i < self.m_properties.size(); ++i) {
        s += self.m_properties[i].first;
        s += i + 1 < self.m_properties.size() ? ", " : "]\ncounters:[";
    }
    for (size_t i = 0; i < self.m_counters.size(); ++i) {
        s += self.m_counters[i]->ToString();
        s += i + 1 < self.m_counters.size() ? ", " : "]";
    }
    return s;
}

// Vectors and maps are emptied together because the maps hold positions in the vectors. Property
// copies held elsewhere keep their counters alive.
void GameValues::ClearForTests() {
    auto& self = instance();
    self.m_counters.clear();
    self.m_counterIndex.clear();
    self.m_properties.clear();
    self.m_propertyIndex.clear();
}

} // namespace Game
} // namespace Plimber
