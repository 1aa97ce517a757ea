/*
 * Regenerates a stock of charges from a stored timestamp instead of counting frames. OnUpdate
 * divides the time since the stamp by the interval to get the charges regained, which stay apart
 * from the stored value until the stock is full or Set or Add folds them in. Init must succeed
 * before OnUpdate or Add does anything. Changes through Set and Add fire onValueChange, whose own
 * listener saves the timer when auto save is on.
 */
#include "foundation/framework/GameTimer.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/DebugU.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

using Plimber::DebugU;
using Plimber::Game::GameTimerOptions;
using Plimber::Game::HasOption;

namespace {

// Clamps to the int range instead of wrapping: 3000000000 becomes 2147483647.
int SaturatedInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Timers outside any manager still read the game clock.
const GameTimerManager::GameTimerDateTimeServerU kServerClock;

} // namespace

std::string GameTimer::Prefix() const {
    return "[GameTimer<" + m_id + ">]";
}

// The manager's clock is looked up on each call, so a timer follows a manager that appears or goes
// away later.
const GameTimerManager::IGameTimerDateTime& GameTimer::Clock() const {
    if (GameTimerManager::hasInstance()) return GameTimerManager::instance()->dateTimeFeeder();
    return kServerClock;
}

void GameTimer::Init(const std::string& id, Span interval, int maxValue, GameTimerOptions options,
                     Plimber::DataSaveLocation save) {
    if (m_initialized) {
        if (DebugU::enabled()) engine::Log::Warning(Prefix() + " is already initialized;");
        return;
    }
    if (id.empty() || interval.count() < 1 || interval.count() > INT_MAX) {
        // A zero interval would divide by zero at every update.
        engine::Log::Error("[GameTimer<" + id + ">] refused: the interval must be from 1 ms to " +
                           std::to_string(INT_MAX) + " ms and the id not empty;");
        return;
    }
    // The id, interval, maximum and options must be in place before LoadData, which builds its
    // keys from the id and falls back to the interval and maximum.
    m_id = id;
    m_intervalMilliseconds = static_cast<int>(interval.count());
    m_maxValue = maxValue;
    m_save = save;
    m_forceMax = HasOption(options, GameTimerOptions::ForceMax);
    m_onlyOnline = HasOption(options, GameTimerOptions::OnlyOnline);
    m_autoSave = HasOption(options, GameTimerOptions::AutoSaveData);
    m_dynamicSpan = HasOption(options, GameTimerOptions::DynamicInterval);
    onValueChange.Add([this](int amount) { OnValueChanged(amount); }, this);
    LoadData();
    // Set last, after the saved state is in, so OnUpdate and Add stay inert until then.
    m_initialized = true;
    if (DebugU::enabled()) engine::Log::Info(Prefix() + " initialized;");
}

void GameTimer::LoadData() {
    if (m_save != Plimber::DataSaveLocation::LOCAL) return;
    auto& prefs = engine::PreferenceStore::Current();
    // Without a saved value the timer starts full.
    m_value = prefs.GetInt(ValueKey(), m_maxValue);
    const std::string stamp = prefs.GetString(StampKey());
    // A missing stamp is normal on a first run and restarts the clock silently; a stamp that is
    // present but unreadable is logged as well.
    if (auto read = UtcTimeText::FromIso8601(stamp)) {
        m_lostValueTimeStamp = *read;
    } else {
        if (!stamp.empty())
            engine::Log::Warning(Prefix() + " unreadable stamp \"" + stamp + "\"; regeneration starts from now");
        m_lostValueTimeStamp = Clock().UtcNow();
    }
    if (m_dynamicSpan) {
        // The saved interval is the timer's own record and wins over the one it was made with.
        const int stored = prefs.GetInt(IntervalKey(), m_intervalMilliseconds);
        // A stored interval of zero or less is refused because OnUpdate divides by it.
        if (stored > 0)
            m_intervalMilliseconds = stored;
        else
            engine::Log::Warning(Prefix() + " stored interval " + std::to_string(stored) + " ms refused; kept " +
                                 std::to_string(m_intervalMilliseconds) + " ms");
    }
}

void GameTimer::SaveData() {
    if (m_save != Plimber::DataSaveLocation::LOCAL) return;
    auto& prefs = engine::PreferenceStore::Current();
    // The regained charges are not saved: they follow from the stamp, so adding them here would
    // count them twice after loading.
    prefs.SetInt(ValueKey(), m_value);
    prefs.SetString(StampKey(), UtcTimeText::ToIso8601(m_lostValueTimeStamp));
    if (m_dynamicSpan) prefs.SetInt(IntervalKey(), m_intervalMilliseconds);
}

void GameTimer::OnUpdate() {
    OnUpdate(Clock());
}

void GameTimer::OnUpdate(const GameTimerManager::IGameTimerDateTime& clock) {
    // A full stock doesn't regenerate, and an online-only timer keeps its last figures while the
    // clock is not synced.
    if (!m_initialized || m_value >= m_maxValue || (m_onlyOnline && !clock.synced())) return;
    // A stamp in the future (the clock went back) counts as no time passed.
    long long sinceStamp = 0;
    const long long now = clock.UtcNow().time_since_epoch().count();
    const long long stamp = m_lostValueTimeStamp.time_since_epoch().count();
    // The largest date some callers use for "never" must not overflow the difference.
    if (__builtin_sub_overflow(now, stamp, &sinceStamp)) sinceStamp = now > stamp ? LLONG_MAX : 0;
    // Capped at INT_MAX milliseconds, about 24.8 days, so the arithmetic below stays within int.
    const int elapsed = SaturatedInt(std::max(0LL, sinceStamp));
    // Whole intervals only: 150000 ms at an interval of 60000 gives n = 2, and the remaining span
    // is 60000 - (150000 - 120000) = 30000 ms. At exactly 120000 ms the remaining span is a full
    // interval, not 0.
    const int n = elapsed / m_intervalMilliseconds;
    m_passedInterval = SaturatedInt(static_cast<long long>(n) * m_intervalMultiplier);
    m_remainingSpan = Span(m_intervalMilliseconds - (elapsed - n * m_intervalMilliseconds));
    if (static_cast<long long>(m_value) + m_passedInterval >= m_maxValue) Set(m_maxValue);
    if (DebugU::enabled())
        engine::Log::Info(Prefix() + " : it's been " + SpanText(Span(elapsed)) +
                          " since value dropped from full (now " + std::to_string(m_value) + "). " +
                          std::to_string(m_passedInterval) + " reloads. Left: " + std::to_string(value()) +
                          ". next reload:" + SpanText(m_remainingSpan) + " s.");
}

// Replaces the whole visible stock: regained charges are dropped and the clock restarts. The event
// carries the visible difference, so with 3 stored and 1 regained, Set(5) fires 5 - 3 - 1 = 1. The
// value is not limited to the maximum.
void GameTimer::Set(int v) {
    const int oldValue = m_value;
    const int oldPassed = m_passedInterval;
    m_value = v;
    m_lostValueTimeStamp = Clock().UtcNow();
    m_remainingSpan = Span(0);
    m_passedInterval = 0;
    onValueChange.Fire(SaturatedInt(static_cast<long long>(v) - oldValue - oldPassed));
}

void GameTimer::Add(int a) {
    if (a == 0 || !m_initialized) return;
    // The clock starts when a use takes a full stock below full. From above the maximum too: the
    // stamp of an old refill would otherwise give back at once charges that never regenerated.
    if (a < 0 && m_value >= m_maxValue && static_cast<long long>(m_value) + a < m_maxValue)
        m_lostValueTimeStamp = Clock().UtcNow();
    // The stored value may go below zero while regained charges cover it: 1 stored plus 3
    // regained, less 2, is -1 + 3 = 2 visible. The stamp is left alone, so progress towards the
    // next charge is kept.
    m_value = SaturatedInt(static_cast<long long>(m_value) + a);
    if (static_cast<long long>(m_value) + m_passedInterval >= m_maxValue) {
        // Folds the regained charges into the stored value on reaching full. With a maximum of 5,
        // 3 stored and 1 regained, Add(2) ends at 5 with ForceMax and at 6 without.
        m_value = m_forceMax ? m_maxValue : SaturatedInt(static_cast<long long>(m_value) + m_passedInterval);
        m_lostValueTimeStamp = Clock().UtcNow();
        m_remainingSpan = Span(0);
        m_passedInterval = 0;
    }
    // Refreshes the regained charges before listeners run, so they read a current value().
    OnUpdate(Clock());
    onValueChange.Fire(a);
}

void GameTimer::Fill() {
    // The gap is measured from the visible value. With a maximum of 5, 2 stored and 1 regained, it
    // adds 2, and Add then folds 4 + 1 into 5.
    if (value() < m_maxValue) Add(m_maxValue - value());
}

void GameTimer::AddSpan(Span span) {
    // Moves the stamp and nothing else: value() changes at the next OnUpdate, and no event fires
    // here.
    m_lostValueTimeStamp += span;
    if (m_autoSave) SaveData();
}

void GameTimer::RemoveSpan(Span span) {
    m_lostValueTimeStamp -= span;
    if (m_autoSave) SaveData();
}

void GameTimer::SetInterval(Span interval) {
    if (!m_dynamicSpan) {
        if (DebugU::enabled()) engine::Log::Error(Prefix() + " isn't a dynamic span;");
        return;
    }
    if (interval.count() < 1 || interval.count() > INT_MAX) {
        engine::Log::Error(Prefix() + " interval " + std::to_string(interval.count()) + " ms refused;");
        return;
    }
    // The next OnUpdate measures all the time since the stamp with the new interval: 150 s is 2
    // intervals of 60 s but 5 of 30 s.
    m_intervalMilliseconds = static_cast<int>(interval.count());
    if (m_autoSave && m_save == Plimber::DataSaveLocation::LOCAL)
        engine::PreferenceStore::Current().SetInt(IntervalKey(), m_intervalMilliseconds);
}

void GameTimer::OnValueChanged(int a) {
    if (m_autoSave) SaveData();
    if (DebugU::enabled())
        engine::Log::Info(Prefix() + " value changed: " + std::to_string(m_value - a) + " + " + std::to_string(a) +
                          " = " + std::to_string(m_value) + " passed:" + std::to_string(m_passedInterval) +
                          " value:" + std::to_string(value()) + " auto saved:" + (m_autoSave ? "True" : "False"));
}

float GameTimer::normalizedRemainingSpan() const {
    // The interval is 0 until Init succeeds, so this avoids dividing by zero.
    if (m_intervalMilliseconds <= 0) return 0.0f;
    return static_cast<float>(m_remainingSpan.count()) / static_cast<float>(m_intervalMilliseconds);
}

std::string GameTimer::remainingSpanFormated() const {
    // Drops the sign and the fraction of a second. The hours wrap at 24, so 90061 s, a day and
    // 01:01:01, reads "01:01:01".
    const long long totalSeconds = std::llabs(m_remainingSpan.count()) / 1000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(totalSeconds / 3600 % 24),
                  static_cast<int>(totalSeconds / 60 % 60), static_cast<int>(totalSeconds % 60));
    return buf;
}

// Days and the fraction appear only when they are not zero: -90061500 ms gives
// "-1.01:01:01.5000000". The three millisecond digits are followed by four zeros to fill seven
// places.
std::string GameTimer::SpanText(Span span) {
    const bool negative = span.count() < 0;
    const long long ms = std::llabs(span.count());
    const long long seconds = ms / 1000;
    const long long days = seconds / 86400;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%lld.", days);
    n += std::snprintf(buf + n, sizeof buf - n, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                       static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    if (ms % 1000 != 0) std::snprintf(buf + n, sizeof buf - n, ".%03d0000", static_cast<int>(ms % 1000));
    return buf;
}
