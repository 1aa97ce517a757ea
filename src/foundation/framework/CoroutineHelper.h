#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/framework/AutoSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Plimber {

// Runs routines for code that is not a scene component, each under a text tag, on a host object
// of its own kept under "_CoroutineHelper" across scene loads.
class CoroutineHelper : public AutoSingleton<CoroutineHelper> {
public:
    // The host of one tag's routines.
    class Tavrin : public engine::Behaviour {
    public:
        void OnEnable() override;
    };

    // With clearOnFinish, the host goes once no routine of the tag is left running.
    static void StartCoroutine(engine::Routine routine, const std::string& tag, bool clearOnFinish);
    // `finish` runs when the routine has ended, also when it was stopped.
    static void StartCoroutine(engine::Routine routine, const std::string& tag, std::function<void()> finish);
    static void StopCoroutine(const std::string& tag);
    // Stops the tag's routines and forgets its host at once (the object goes at the end of the frame).
    void DisposeMono(const std::string& tag);

    engine::Routine Routine(engine::Routine routine, std::string tag, std::function<void()> finish);

    // The tag's host, null when it has none.
    Tavrin* Host(const std::string& tag) const;

private:
    struct Entry {
        engine::Ref<Tavrin> host;
        int running = 0;
        // Tells a tag's entry from one made for the same tag after it was disposed.
        uint64_t serial = 0;
    };
    std::map<std::string, Entry> m_coroutinesTags;
    uint64_t m_nextSerial = 0;
};

// A wait on real time, unaffected by the time scale: `co_await WaitForUnscaledSeconds(2).Wait()`.
class WaitForUnscaledSeconds {
public:
    explicit WaitForUnscaledSeconds(float seconds);
    bool keepWaiting() const;
    engine::WaitWhile Wait() const {
        return engine::WaitWhile{[self = *this] { return self.keepWaiting(); }};
    }

private:
    double m_waitTime;
};

} // namespace Plimber
