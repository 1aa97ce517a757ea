#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A multicast event. Listeners run in the order they were added; a listener added while the
// event fires waits for the next fire, one removed while it fires is skipped.
template <class... Args> class Event {
public:
    using Handle = uint64_t;
    using Listener = std::function<void(Args...)>;

    Handle Add(Listener listener, const void* owner = nullptr) {
        const Handle h = ++m_nextHandle;
        // While firing, new listeners wait aside so the running one is never moved.
        (m_depth > 0 ? m_pendingAdd : m_slots).push_back(Slot{h, owner, std::move(listener), true});
        return h;
    }
    bool Remove(Handle handle) {
        bool removed = false;
        ForEachLive([&](Slot& s) {
            if (s.handle == handle) {
                Drop(s);
                removed = true;
            }
        });
        return removed;
    }
    // Removes every listener added with this owner tag.
    void RemoveOwner(const void* owner) {
        ForEachLive([&](Slot& s) {
            if (s.owner == owner) Drop(s);
        });
    }
    void Clear() {
        ForEachLive([&](Slot& s) { Drop(s); });
    }
    bool HasListeners() const { return ListenerCount() > 0; }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& s : m_slots)
            n += s.live ? 1 : 0;
        for (const auto& s : m_pendingAdd)
            n += s.live ? 1 : 0;
        return n;
    }
    // Null-safe: firing with no listeners does nothing.
    void Fire(Args... args) {
        // A listener that throws must not leave the event believing it still fires: listeners
        // added after that would wait aside for ever.
        struct Depth {
            Event& e;
            explicit Depth(Event& ev) : e(ev) { ++e.m_depth; }
            ~Depth() {
                if (--e.m_depth == 0) e.Settle();
            }
        } depth(*this);
        const size_t count = m_slots.size();
        for (size_t i = 0; i < count; ++i)
            if (m_slots[i].live) m_slots[i].fn(args...);
    }
    void operator()(Args... args) { Fire(args...); }

private:
    struct Slot {
        Handle handle;
        const void* owner;
        Listener fn;
        bool live;
    };
    template <class F> void ForEachLive(F f) {
        for (auto& s : m_slots)
            if (s.live) f(s);
        for (auto& s : m_pendingAdd)
            if (s.live) f(s);
        if (m_depth == 0) Settle();
    }
    void Drop(Slot& s) {
        s.live = false;
        m_dirty = true;
    }
    void Settle() {
        if (m_dirty) {
            std::erase_if(m_slots, [](const Slot& s) { return !s.live; });
            std::erase_if(m_pendingAdd, [](const Slot& s) { return !s.live; });
            m_dirty = false;
        }
        if (!m_pendingAdd.empty()) {
            for (auto& s : m_pendingAdd)
                m_slots.push_back(std::move(s));
            m_pendingAdd.clear();
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Slot> m_pendingAdd;
    Handle m_nextHandle = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

// An event whose listeners are wired by scene builders (a button's click, a slider's change).
template <class... Args> class PersistentEvent : public Event<Args...> {
public:
    typename Event<Args...>::Handle AddListener(typename Event<Args...>::Listener l, const void* owner = nullptr) {
        return this->Add(std::move(l), owner);
    }
    void RemoveAllListeners() { this->Clear(); }
    void Invoke(Args... args) { this->Fire(args...); }
};

} // namespace engine
