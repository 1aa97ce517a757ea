/*
 * Locks a button until a stored end time has passed. StartTimer loads that time once the server
 * clock is synced, or waits for the shared sync event; Click starts a new count and saves it under
 * the button's id. RefreshUI turns the state into the button's look and a countdown. While the
 * clock is not synced, MaxDate stands for the unknown time and the button stays locked.
 */
#include "ingame_ui/TimedButton.h"

#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DateTimeServerU.h"

#include <cstdio>

namespace Korvane::UI {

namespace {

// Ticks of 1970-01-01 counted from 0001-01-01.
constexpr int64_t EPOCH_TICKS = 621355968000000000;
// A tick is 100 nanoseconds, while UtcTime counts milliseconds.
constexpr int64_t TICKS_PER_MS = 10000;

TimedButton::ClockSource& Clock() {
    static TimedButton::ClockSource source;
    return source;
}

engine::Event<>& DateSyncEvent() {
    static engine::Event<> event;
    return event;
}

// Takes the hh:mm:ss part, which starts at index 11; a text too short for that is returned whole.
std::string ShortTime(UtcTime t) {
    const std::string iso = UtcTimeText::ToIso8601(t);
    return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

} // namespace

void TimedButton::SetClock(ClockSource clock) {
    Clock() = std::move(clock);
}

bool TimedButton::ClockSynced() {
    // A hook left empty falls back to the server clock, so a replacement may supply just one of
    // the two.
    return Clock().synced ? Clock().synced() : DateTimeServerU::synced();
}

UtcTime TimedButton::CurrentTime() const {
    // MaxDate is the mark for "time unknown"; callers test for it before they calculate.
    if (!ClockSynced()) return MaxDate;
    return Clock().now ? Clock().now() : DateTimeServerU::Now();
}

TimedButton::Span TimedButton::RemaningTime() const {
    const UtcTime now = CurrentTime();
    if (now == MaxDate) return MaxSpan;
    return m_timerEnd - now;
}

int64_t TimedButton::ToTicks(UtcTime time) {
    if (time >= MaxDate) return MAX_TICKS;
    // One second after the epoch is 1000 ms, so 10000000 ticks are added to EPOCH_TICKS.
    return time.time_since_epoch().count() * TICKS_PER_MS + EPOCH_TICKS;
}

UtcTime TimedButton::FromTicks(int64_t ticks) {
    // The limit is built from the millisecond before MaxDate, because ToTicks(MaxDate) gives the
    // special MAX_TICKS. Anything from there up, MAX_TICKS included, reads as MaxDate.
    if (ticks >= ToTicks(UtcTime(MaxDate - Span{1})) + TICKS_PER_MS) return MaxDate;
    return UtcTime(Span{(ticks - EPOCH_TICKS) / TICKS_PER_MS});
}

void TimedButton::FormatClock(std::string_view format, Span remaining, std::string& out) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    const long long s = total < 0 ? 0 : total;
    // Hours wrap at 24 and days are dropped: 3725 seconds give 01, 02, 05, and 90061 seconds give
    // 01, 01, 01. Negative time was raised to zero above.
    const long long parts[3] = {(s / 3600) % 24, (s / 60) % 60, s % 60};
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        // Only {0}, {1} and {2} are replaced; any other brace is copied as it stands. The length
        // check keeps both look-aheads inside the format.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '2') {
            char buf[24];
            const int n = std::snprintf(buf, sizeof buf, "%02lld", parts[format[i + 1] - '0']);
            out.append(buf, static_cast<size_t>(n));
            i += 2;
        } else {
            out.push_back(format[i]);
        }
    }
}

void TimedButton::DateSynced() {
    engine::Log::Info("[TimedButton] Date Synced");
    DateSyncEvent().Fire();
}

engine::Event<>& TimedButton::OnDateSync() {
    return DateSyncEvent();
}

void TimedButton::Awake() {
    m_button = GetComponent<engine::ui::Button>();
    m_effect = GetComponent<engine::ui::Image>();
    // The button's own setting is kept here because RefreshUI later overwrites interactable with
    // the computed state.
    if (m_button) m_interactable = m_button->interactable;
}

void TimedButton::Start() {
    StartTimer();
}

void TimedButton::StartTimer() {
    if (ClockSynced())
        FetchData();
    else if (!m_syncHandle)
        m_syncHandle = DateSyncEvent().Add([this] { FetchData(); }, this);
    // Bound once: a second start (a popup setting the button up for a new id) must not make one
    // tap claim twice.
    if (m_button && !m_clickBound) {
        m_button->onClick.AddListener([this] { Click(); }, this);
        m_clickBound = true;
    }
}

void TimedButton::OnDestroy() {
    // Both lambdas hold a raw this, so they must be gone before the object is; the sync event
    // outlives every button.
    DateSyncEvent().RemoveOwner(this);
    m_syncHandle = 0;
    if (m_button) m_button->onClick.RemoveOwner(this);
    m_clickBound = false;
}

void TimedButton::Click() {
    StartCount();
}

void TimedButton::WriteTimer() {
    // An end time made without a synced clock is MaxDate and must not be saved, or it would lock
    // the button for good.
    if (id.empty() || !ClockSynced()) return;
    Core::PlayerData::SetData<int64_t>(Core::PlayerData_KEYS::stats::TableName, TIMER_ENTRY, id, ToTicks(m_timerEnd),
                                       true);
}

void TimedButton::StartCount() {
    const UtcTime now = CurrentTime();
    // A negative interval locks the button without end, and so does a count started with no known
    // time. Otherwise the fraction is kept to the millisecond: 1.5 seconds add 1500 ms.
    if (intervalSeconds < 0.0f || now == MaxDate)
        m_timerEnd = MaxDate;
    else
        m_timerEnd = now + std::chrono::duration_cast<Span>(std::chrono::duration<double>(intervalSeconds));
    engine::Log::Info("[TimedButton] " + ShortTime(m_timerEnd) + " against " + ShortTime(now));
    WriteTimer();
}

void TimedButton::ResetCount() {
    engine::Log::Info("[TimedButton] Reset Count");
    // An end time of now leaves nothing to wait for.
    m_timerEnd = CurrentTime();
    WriteTimer();
}

void TimedButton::FetchData() {
    // Without an id there is no entry to read, so the button starts with no wait.
    if (id.empty()) {
        ResetCount();
        return;
    }
    const int64_t stored =
        Core::PlayerData::GetData<int64_t>(Core::PlayerData_KEYS::stats::TableName, TIMER_ENTRY, id, int64_t{0}, true);
    engine::Log::Info("[TimedButton] " + id + ": " + (stored > 0 ? UtcTimeText::ToIso8601(FromTicks(stored)) : "0"));
    // Zero means nothing was saved yet. In that case, or with a negative interval, the count is
    // reset and the current time is saved instead.
    if (stored > 0 && intervalSeconds >= 0.0f) {
        engine::Log::Info("[TimedButton] Set: " + std::to_string(stored));
        m_timerEnd = FromTicks(stored);
    } else {
        engine::Log::Info("[TimedButton] Reset");
        ResetCount();
    }
}

bool TimedButton::CanInteract() const {
    return m_interactable && HaveReachTime() && ClockSynced();
}

void TimedButton::RefreshUI() {
    // CanInteract is virtual, so a derived class's extra conditions also decide the look here.
    const bool can = CanInteract();
    if (m_button) m_button->interactable = can;
    engine::ui::Text* label = clock.skrivoVesk.Get();
    if (can && ClockSynced()) {
        if (m_effect) m_effect->greyscale = false;
        if (label) {
            label->gameObject().SetActive(false);
            // The emptied text also tells a derived RefreshUI that no clock is being shown.
            clock.ApplyText("");
        }
        m_shownSeconds = -1;
        return;
    }
    if (m_effect) m_effect->greyscale = true;
    if (!label) return;
    label->gameObject().SetActive(true);
    if (!ClockSynced()) {
        m_shownSeconds = -1;
        clock.ApplyText(engine::ui::Localization::Current().Get("GENERIC_OFFLINE"));
        return;
    }
    // Written once a second, not every frame.
    const Span remaining = RemaningTime();
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    // The label's own text serves as the format if none is set, and must be read before the clock
    // is written over it.
    if (clock.Format().empty()) clock.SetFormat(label->text);
    // Into a kept buffer: the clock ticks in steady state and must not allocate.
    FormatClock(clock.Format(), remaining, m_clockText);
    label->SetText(m_clockText);
}

} // namespace Korvane::UI
