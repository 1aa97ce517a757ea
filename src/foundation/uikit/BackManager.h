#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace Korvane::Core {

// What the device's back button does: visible screens register a BackConfig and a back press runs
// the callbacks of the highest order present, exclusive ones first, stopping after an exclusive one.
class BackManager final : public engine::Behaviour {
public:
    class BackConfig {
    public:
        BackConfig(int order, std::function<void()> callback, bool exclusive)
            : Order(order), Callback(std::move(callback)), Exclusive(exclusive) {}
        int Order;
        std::function<void()> Callback;
        bool Exclusive;
    };
    using Config = std::shared_ptr<BackConfig>;

    static constexpr int MAX_ORDER = 99;
    static constexpr int MIN_ORDER = -1;

    static BackManager* Instance() { return s_instance.Get(); }
    static void SetInstance(BackManager* manager) { s_instance = manager; }

    static void RegisterBack(const Config& config);
    // Registers when a manager exists; returns the record either way, for a later unregister.
    static Config RegisterBack(int order, std::function<void()> callback, bool exclusive);
    static void UnregisterBack(const Config& config);

    // Runs a back press.
    void Back();
    engine::Event<> OnBack;
    // Ascending by order, and in registration order within one order.
    const std::vector<Config>& ExecutionList() const { return m_list; }

    void Awake() override;
    void Update() override;

private:
    void Tidy();

    inline static engine::Ref<BackManager> s_instance;
    std::vector<Config> m_list;
};

} // namespace Korvane::Core
