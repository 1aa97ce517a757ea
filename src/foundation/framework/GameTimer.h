#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "foundation/framework/DataSaveLocation.h"
#include "foundation/framework/GameTimerManager.h"
#include "foundation/framework/GameTimerOptions.h"
#include "foundation/framework/ILoadAndSaveable.h"
#include "foundation/framework/UtcTime.h"

#include <chrono>
#include <string>

// A stock of charges with a maximum: using one from a full stock starts the clock, and a charge
// (or `intervalMultiplier` of them) comes back per interval of game-clock time, also while the game
// is closed. Saved in the preference store under keys made from its id.
class GameTimer : public engine::Behaviour, public GameTimerManager::IGameTimer, public ILoadAndSaveable {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::InstantiatedController};
    using Span = std::chrono::milliseconds;

    // Refused (and left uninitialised) for an empty id or an interval below one millisecond.
    void Init(const std::string& id, Span interval, int maxValue, Plimber::Game::GameTimerOptions options,
              Plimber::DataSaveLocation save);
    void Init(const std::string& id, Span interval, int maxValue, Plimber::Game::GameTimerOptions options) {
        Init(id, interval, maxValue, options, Plimber::DataSaveLocation::LOCAL);
    }

    // Positive refills, negative uses.
    void Add(int amount);
    void Set(int value);
    void Fill();
    // Later / earlier stamp: charges come back later / sooner.
    void AddSpan(Span span);
    void RemoveSpan(Span span);
    // Only for a timer with DynamicInterval.
    void SetInterval(Span interval);

    void OnUpdate();
    void OnUpdate(const GameTimerManager::IGameTimerDateTime& clock) override;
    GameTimerManager::GameTimerGroup* group() const override { return m_group; }
    void SetGroup(GameTimerManager::GameTimerGroup* group) override { m_group = group; }

    void LoadData() override;
    void SaveData() override;

    // The visible stock: the stored one plus the charges regained since the stamp.
    int value() const { return m_value + m_passedInterval; }
    float normalizedValue() const {
        return m_maxValue > 0 ? static_cast<float>(value()) / static_cast<float>(m_maxValue) : 0.0f;
    }
    int intervalSeconds() const { return m_intervalMilliseconds / 1000; }
    Span remainingSpan() const { return m_remainingSpan; }
    float normalizedRemainingSpan() const;
    // "hh:mm:ss" of the remaining time; whole days are not shown.
    std::string remainingSpanFormated() const;
    UtcTime lostValueTimeStamp() const { return m_lostValueTimeStamp; }
    int maxValue() const { return m_maxValue; }
    void SetMaxValue(int value) { m_maxValue = value; }
    int intervalMilliseconds() const { return m_intervalMilliseconds; }
    int intervalMultiplier() const { return m_intervalMultiplier; }
    void SetIntervalMultiplier(int value) { m_intervalMultiplier = value; }
    const std::string& id() const { return m_id; }
    bool initialized() const { return m_initialized; }

    std::string ValueKey() const { return m_id + "_value"; }
    std::string StampKey() const { return m_id + "_lostValueStamp"; }
    // Holds milliseconds, whatever its name says.
    std::string IntervalKey() const { return m_id + "_intervalSeconds"; }

    // The change of the visible value.
    engine::Event<int> onValueChange;

    // The standard text of a span: "[-][d.]hh:mm:ss[.fffffff]".
    static std::string SpanText(Span span);

private:
    void OnValueChanged(int amount);
    const GameTimerManager::IGameTimerDateTime& Clock() const;
    std::string Prefix() const;

    Plimber::DataSaveLocation m_save = Plimber::DataSaveLocation::UNDEFINED;
    std::string m_id;
    bool m_initialized = false;
    bool m_forceMax = false;
    bool m_onlyOnline = false;
    bool m_autoSave = false;
    bool m_dynamicSpan = false;
    int m_maxValue = 0;
    int m_value = 0;
    int m_passedInterval = 0;
    int m_intervalMilliseconds = 0;
    int m_intervalMultiplier = 1;
    Span m_remainingSpan{0};
    UtcTime m_lostValueTimeStamp{};
    GameTimerManager::GameTimerGroup* m_group = nullptr;
};
