#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Plimber {

// An id that names no counter, property or achievement.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace Game {
enum class GVOperationType : int {
    GreaterThan = 0,
    GreaterOrEqual = 1,
    LesserThan = 2,
    LesserOrEqual = 3,
    EqualsTo = 4
};
}

namespace GameInternal {

class GVCounter {
public:
    GVCounter(std::string id, int32_t initialValue, uint16_t groupTag)
        : m_id(std::move(id)), m_initialValue(initialValue), m_groupTag(groupTag) {}
    const std::string& id() const { return m_id; }
    uint16_t groupTag() const { return m_groupTag; }
    int32_t value() const { return m_value; }
    void value(int32_t v) { m_value = v; }
    // Saturates at the 32-bit limits.
    void Add(int32_t v);
    void Set(int32_t v) { m_value = v; }
    // Tag 0 resets whatever the counter's group.
    void Reset(uint16_t groupTag) {
        if (groupTag == 0 || groupTag == m_groupTag) Reset();
    }
    void Reset() { m_value = m_initialValue; }
    std::string ToString() const;

private:
    std::string m_id;
    int32_t m_value = 0;
    int32_t m_initialValue = 0;
    uint16_t m_groupTag = 0;
};

class GVProperty {
public:
    GVProperty(Game::GVOperationType operation, int32_t achieveValue, std::shared_ptr<GVCounter> counter)
        : m_achieveOpeation(operation), m_achieveValue(achieveValue), m_counter(std::move(counter)) {}
    bool achieved() const;
    // c / t clamped to 0..1; with a target of 0: 1 once the property holds or the counter is above 0, else 0.
    float progress() const;
    const GVCounter& counter() const { return *m_counter; }

private:
    Game::GVOperationType m_achieveOpeation;
    int32_t m_achieveValue;
    std::shared_ptr<GVCounter> m_counter;
};

} // namespace GameInternal

namespace Game {

// Named 32-bit counters and the properties that compare them with targets; one registry per process.
class GameValues {
public:
    struct GVValueData {
        std::string i;
        int32_t v = 0;
        const std::string& counterId() const { return i; }
        int32_t counterValue() const { return v; }
    };

    static GameValues& instance();
    static void Init() { instance(); }

    static void DefineCounter(const std::string& counterId, int32_t initialValue, uint16_t groupTag);
    static void DefineProperty(const std::string& propertyId, const std::string& counterId, int32_t initialValue,
                               GVOperationType operation, int32_t achieveValue, uint16_t groupTag);
    static bool ContainsCounter(std::string_view counterId);
    static int32_t GetValue(std::string_view counterId);
    static void SetValue(std::string_view counterId, int32_t value);
    static void AddValue(int32_t value, const std::vector<std::string>& counterIds);
    static void ResetValues(uint16_t groupTag);
    static void ResetValues(const std::vector<std::string>& counterIds);
    static void ResetAllValues();
    static const GameInternal::GVProperty& GetPropertie(std::string_view propertyId);
    static std::vector<GameInternal::GVProperty> GetProperties(const std::vector<std::string>& propertyIds);
    static std::vector<GVValueData> GetData();
    // Records whose counter is no longer defined are skipped with a log line.
    static void SetData(const std::vector<GVValueData>* data);
    static std::string ToString();

    // Forgets every definition (tests only).
    static void ClearForTests();

private:
    GameInternal::GVCounter& Counter(std::string_view id, const char* prefix);
    std::vector<std::shared_ptr<GameInternal::GVCounter>> m_counters; // definition order
    std::unordered_map<std::string, size_t> m_counterIndex;
    std::vector<std::pair<std::string, GameInternal::GVProperty>> m_properties;
    std::unordered_map<std::string, size_t> m_propertyIndex;
};

} // namespace Game
} // namespace Plimber
