#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/framework/GameTimerOptions.h"
#include "foundation/framework/Singleton.h"
#include "foundation/framework/UtcTime.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameTimer;

// Makes the regenerating timers, updates them group by group at each group's pace and hands
// them out by id. Kept across scene loads.
class GameTimerManager : public Plimber::Singleton<GameTimerManager> {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::InstantiatedManager};
    // Counts are kept in 8 bits: a 256th timer or group is refused.
    static constexpr size_t kMaxTimers = 255;
    static constexpr size_t kMaxGroups = 255;
    static constexpr const char* kDefaultGroup = "default";

    class IGameTimerDateTime {
    public:
        virtual ~IGameTimerDateTime() = default;
        virtual bool synced() const = 0;
        virtual UtcTime UtcNow() const = 0;
    };
    // The game clock of the server sync.
    class GameTimerDateTimeServerU : public IGameTimerDateTime {
    public:
        bool synced() const override;
        UtcTime UtcNow() const override;
    };

    class GameTimerGroup;
    class IGameTimer {
    public:
        virtual ~IGameTimer() = default;
        virtual GameTimerGroup* group() const = 0;
        virtual void SetGroup(GameTimerGroup* group) = 0;
        virtual void OnUpdate(const IGameTimerDateTime& clock) = 0;
    };

    // One update pace, on its own object under the manager's.
    class GameTimerGroup : public engine::Behaviour {
    public:
        float updateInterval = 0.9f;
        bool canUpdate() const { return enabled() && m_interval >= updateInterval; }
        void UpdateInterval(float deltaTime) {
            if (enabled()) m_interval += deltaTime;
        }
        void ResetInterval() {
            if (m_interval >= updateInterval) m_interval -= updateInterval;
        }

    private:
        float m_interval = 0.0f;
    };

    void Awake() override;

    float defaultTimersUpdateInterval() const { return m_defaultTimersUpdateInterval; }
    void SetDefaultTimersUpdateInterval(float seconds) { m_defaultTimersUpdateInterval = seconds; }
    // The clock of every timer; the server-synchronised one unless another is set.
    const IGameTimerDateTime& dateTimeFeeder() const { return *m_dateTimeFeeder; }
    void SetDateTimeFeeder(std::shared_ptr<IGameTimerDateTime> feeder);

    // The new timer, disabled until it is asked for; null when the id exists or no room is left.
    GameTimer* CreateTimer(const std::string& group, const std::string& id, std::chrono::milliseconds interval,
                           float updateInterval, int maxValue, Plimber::Game::GameTimerOptions options);
    GameTimer* CreateTimer(const std::string& group, const std::string& id, std::chrono::milliseconds interval,
                           int maxValue, Plimber::Game::GameTimerOptions options) {
        return CreateTimer(group, id, interval, m_defaultTimersUpdateInterval, maxValue, options);
    }
    GameTimer* CreateTimer(const std::string& id, std::chrono::milliseconds interval, float updateInterval,
                           int maxValue, Plimber::Game::GameTimerOptions options) {
        return CreateTimer(kDefaultGroup, id, interval, updateInterval, maxValue, options);
    }
    GameTimer* CreateTimer(const std::string& id, std::chrono::milliseconds interval, int maxValue,
                           Plimber::Game::GameTimerOptions options) {
        return CreateTimer(kDefaultGroup, id, interval, m_defaultTimersUpdateInterval, maxValue, options);
    }

    // The timer, switched on; null (with a debug line) for an unknown id.
    GameTimer* GetTimer(const std::string& id);
    GameTimer* operator[](const std::string& id) { return GetTimer(id); }
    void SetTimerEnabled(const std::string& id, bool enabled);
    void EnableTimer(const std::string& id) { SetTimerEnabled(id, true); }
    void DisableTimer(const std::string& id) { SetTimerEnabled(id, false); }
    void SaveDataAll();

    // The id of a timer just updated.
    engine::Event<const std::string&> onTimerUpdate;

private:
    engine::Routine UpdateTimers();
    GameTimer* Find(const std::string& id) const;
    void UnknownTimer(const std::string& id) const;

    float m_defaultTimersUpdateInterval = 0.9f;
    std::map<std::string, engine::Ref<GameTimer>> m_timers;
    std::vector<engine::Ref<GameTimer>> m_timerArray; // creation order
    std::map<std::string, engine::Ref<GameTimerGroup>> m_groups;
    std::vector<engine::Ref<GameTimerGroup>> m_groupArray;
    std::shared_ptr<IGameTimerDateTime> m_dateTimeFeeder;
};
