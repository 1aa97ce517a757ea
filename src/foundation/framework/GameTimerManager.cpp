/*
 * Runs the registered timers from one coroutine that Awake starts. Each frame the groups collect
 * scaled time, the enabled timers of groups that have reached their interval are updated with the
 * shared clock and announced through onTimerUpdate, and then those groups give back one interval.
 * CreateTimer registers a timer by id and in an ordered list, attaching it to its group's object.
 * The id map serves lookups, the list serves updating and saving. A timer takes no part in updates
 * until GetTimer or SetTimerEnabled switches it on.
 */
#include "foundation/framework/GameTimerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/GameTimer.h"
#include "foundation/framework/InternalObjectExtensions.h"

using Plimber::DebugU;

namespace {
std::string Prefix() {
    return Plimber::Internal::ObjectExtensions::GetClassLogPrefix<GameTimerManager>(Plimber::EnclosingType::Brackets);
}
} // namespace

bool GameTimerManager::GameTimerDateTimeServerU::synced() const {
    return DateTimeServerU::synced();
}

UtcTime GameTimerManager::GameTimerDateTimeServerU::UtcNow() const {
    return DateTimeServerU::UtcNow();
}

void GameTimerManager::Awake() {
    // The second test lets an object that already is the instance carry on; any other duplicate
    // leaves without a clock or routine, so timers are driven by one manager.
    const bool registered = InitSinglenton(true) || (hasInstance() && instance() == this);
    if (!registered) return;
    // The clock must exist before the routine starts, because UpdateTimers dereferences it
    // unchecked.
    m_dateTimeFeeder = std::make_shared<GameTimerDateTimeServerU>();
    StartRoutine(UpdateTimers());
}

void GameTimerManager::SetDateTimeFeeder(std::shared_ptr<IGameTimerDateTime> feeder) {
    // A null feeder selects the server clock again, so the pointer never becomes empty here.
    m_dateTimeFeeder = feeder ? std::move(feeder) : std::make_shared<GameTimerDateTimeServerU>();
}

engine::Routine GameTimerManager::UpdateTimers() {
    while (true) {
        co_await engine::NextFrame{};
        // Scaled time: timers stand still while the game is paused.
        const float dt = engine::Time::Get().deltaTime;
        for (auto& group : m_groupArray)
            if (group) group->UpdateInterval(dt);
        for (auto& ref : m_timerArray) {
            GameTimer* timer = ref.Get();
            if (!timer || !timer->enabled() || !timer->group() || !timer->group()->canUpdate()) continue;
            timer->OnUpdate(*m_dateTimeFeeder);
            onTimerUpdate.Fire(timer->id());
        }
        // Reset comes last because canUpdate reads the same interval for every timer of a group.
        // The remainder is kept: at a pace of 0.9, two frames of 0.5 reach 1.0, trigger an update
        // and leave 0.1.
        for (auto& group : m_groupArray)
            if (group) group->ResetInterval();
    }
}

GameTimer* GameTimerManager::CreateTimer(const std::string& groupName, const std::string& id,
                                         std::chrono::milliseconds interval, float updateInterval, int maxValue,
                                         Plimber::Game::GameTimerOptions options) {
    if (Find(id)) {
        if (DebugU::enabled()) engine::Log::Error(Prefix() + " timer[" + id + "] already exists;");
        return nullptr;
    }
    if (m_timerArray.size() >= kMaxTimers) {
        engine::Log::Error(Prefix() + " timer[" + id + "] refused: a manager holds at most 255 timers;");
        return nullptr;
    }
    GameTimerGroup* group = nullptr;
    // An existing group keeps its own pace; updateInterval counts only when the group is made
    // here.
    if (auto it = m_groups.find(groupName); it != m_groups.end() && it->second) {
        group = it->second.Get();
    } else {
        if (m_groupArray.size() >= kMaxGroups) {
            engine::Log::Error(Prefix() + " group[" + groupName + "] refused: a manager holds at most 255 groups;");
            return nullptr;
        }
        engine::GameObject* object = engine::GameObject::Create(groupName, &gameObject().transform());
        group = object->AddComponent<GameTimerGroup>();
        group->updateInterval = updateInterval;
        m_groups[groupName] = group;
        m_groupArray.emplace_back(group);
    }
    GameTimer* timer = group->gameObject().AddComponent<GameTimer>();
    timer->Init(id, interval, maxValue, options, Plimber::DataSaveLocation::LOCAL);
    // Init can fail; the timer is then in neither collection, so destroying it is enough, though a
    // group just made for it stays registered.
    if (!timer->initialized()) {
        engine::Destroy(timer);
        return nullptr;
    }
    timer->SetGroup(group);
    // Updated only once somebody asks for it.
    timer->SetEnabled(false);
    m_timers[id] = timer;
    m_timerArray.emplace_back(timer);
    return timer;
}

// A missing id and an emptied reference both give null, which lets CreateTimer use such an id
// again.
GameTimer* GameTimerManager::Find(const std::string& id) const {
    auto it = m_timers.find(id);
    return it == m_timers.end() ? nullptr : it->second.Get();
}

void GameTimerManager::UnknownTimer(const std::string& id) const {
    if (DebugU::enabled()) engine::Log::Error(Prefix() + " timer[" + id + "] don't exists;");
}

GameTimer* GameTimerManager::GetTimer(const std::string& id) {
    GameTimer* timer = Find(id);
    if (!timer) {
        UnknownTimer(id);
        return nullptr;
    }
    if (!timer->enabled()) timer->SetEnabled(true);
    return timer;
}

void GameTimerManager::SetTimerEnabled(const std::string& id, bool enabled) {
    if (GameTimer* timer = Find(id))
        timer->SetEnabled(enabled);
    else
        UnknownTimer(id);
}

// Disabled timers are saved too.
void GameTimerManager::SaveDataAll() {
    for (auto& ref : m_timerArray)
        if (GameTimer* timer = ref.Get()) timer->SaveData();
}
