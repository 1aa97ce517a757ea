#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/framework/UtcTime.h"
#include "foundation/uikit/UIText.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::UI {

// A button that locks itself for a while after a claim, timed on the synchronised game clock and
// remembered in "stats"/"timers" from one run to the next.
class TimedButton : public engine::Behaviour {
public:
    using Span = std::chrono::milliseconds;
    static constexpr const char* TIMER_ENTRY = "timers";
    // The end of year 9999: a lock that never ends.
    static constexpr UtcTime MaxDate{Span{253402300799999}};
    static constexpr Span MaxSpan = Span::max();
    // Ticks (100 ns since 0001-01-01) of MaxDate.
    static constexpr int64_t MAX_TICKS = 3155378975999999999;

    // Where the button reads the game clock; the real one unless a test swaps it.
    struct ClockSource {
        std::function<bool()> synced;
        std::function<UtcTime()> now;
    };
    static void SetClock(ClockSource clock);
    static bool ClockSynced();

    float intervalSeconds = 60.0f;
    std::string id;
    UIText clock;

    static void DateSynced();
    static engine::Event<>& OnDateSync();

    float Interval() const { return intervalSeconds; }
    void Interval(float value) { intervalSeconds = value; }
    const std::string& ID() const { return id; }
    engine::ui::Button* Button() const { return m_button.Get(); }
    engine::ui::Image* Effect() const { return m_effect.Get(); }
    UtcTime TimerEnd() const { return m_timerEnd; }
    bool Interactable() const { return m_interactable; }
    void Interactable(bool value) { m_interactable = value; }
    UtcTime CurrentTime() const;
    Span RemaningTime() const;
    bool HaveReachTime() const { return RemaningTime() <= Span::zero(); }

    static int64_t ToTicks(UtcTime time);
    static UtcTime FromTicks(int64_t ticks);
    // The clock's format with "{0}", "{1}", "{2}" as hours, minutes and seconds, two digits at
    // least; days drop out.
    static void FormatClock(std::string_view format, Span remaining, std::string& out);

    void Awake() override;
    void Start() override;
    void LateUpdate() override { RefreshUI(); }
    void OnDestroy() override;

    virtual void Click();
    virtual void StartCount();
    virtual void RefreshUI();
    virtual void FetchData();
    virtual void ResetCount();
    virtual bool CanInteract() const;

protected:
    // The start of the button: fetch now or at the clock's sync, bind the click once.
    void StartTimer();
    void WriteTimer();

    UtcTime m_timerEnd{};
    // The seconds the clock shows now; -1 when it shows anything else.
    long long m_shownSeconds = -1;
    std::string m_clockText;

private:
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_effect;
    bool m_interactable = true;
    engine::Event<>::Handle m_syncHandle = 0;
    bool m_clickBound = false;
};

} // namespace Korvane::UI
