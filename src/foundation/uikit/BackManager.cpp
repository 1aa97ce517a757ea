/*
 * Keeps the registered back handlers sorted and, on a press found by Update, runs those of one
 * order from a copy of the list. The static functions reach the list through the current instance
 * and tidy it after a change. OnBack follows the callbacks, but an empty list ends the press
 * before it.
 */
#include "foundation/uikit/BackManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace Korvane::Core {

void BackManager::Awake() {
    if (s_instance) return; // a second manager keeps an empty list
    s_instance = this;
    engine::DontDestroyOnLoad(&transform().root().gameObject());
}

void BackManager::Update() {
    const auto* input = engine::Engine::Current().FindService<engine::Input>();
    if (input && input->BackPressed()) Back();
}

// Drops null records and those without a callback. The sort must be stable, because registration
// order decides between equal orders.
void BackManager::Tidy() {
    std::erase_if(m_list, [](const Config& c) { return !c || !c->Callback; });
    // A plain ordering: the list's own comparers order nothing consistently around order 0.
    std::stable_sort(m_list.begin(), m_list.end(),
                     [](const Config& a, const Config& b) { return a->Order < b->Order; });
}

void BackManager::RegisterBack(const Config& config) {
    engine::Log::Info("[BackManager] Register back");
    BackManager* m = Instance();
    if (!m || !config) return;
    // Records are compared by pointer: the same one is held once, while two with equal contents
    // both stay.
    if (std::find(m->m_list.begin(), m->m_list.end(), config) != m->m_list.end()) return;
    m->m_list.push_back(config);
    m->Tidy();
}

BackManager::Config BackManager::RegisterBack(int order, std::function<void()> callback, bool exclusive) {
    Config c = std::make_shared<BackConfig>(order, std::move(callback), exclusive);
    if (Instance()) RegisterBack(c);
    return c;
}

void BackManager::UnregisterBack(const Config& config) {
    BackManager* m = Instance();
    if (!m) return;
    auto it = std::find(m->m_list.begin(), m->m_list.end(), config);
    if (it == m->m_list.end()) return;
    m->m_list.erase(it);
    m->Tidy();
}

void BackManager::Back() {
    engine::Log::Info("[BackManager] Back");
    if (m_list.empty()) return;
    engine::Log::Info("[BackManager] List");
    // A snapshot: callbacks close screens, and closing a screen unregisters it.
    std::vector<Config> run;
    // Stops after the first order that has entries: with orders 5, 5 and 2, both 5s are collected
    // and 2 is not. Orders outside the range are not found.
    for (int order = MAX_ORDER; order >= MIN_ORDER && run.empty(); --order)
        for (const Config& c : m_list)
            if (c->Order == order) run.push_back(c);
    // Exclusive first; among equals the earliest registered.
    std::stable_partition(run.begin(), run.end(), [](const Config& c) { return c->Exclusive; });
    // The copied pointers keep the records alive, so an entry unregistered by an earlier callback
    // still runs in this press.
    for (const Config& c : run) {
        if (!c->Callback) continue;
        c->Callback();
        if (c->Exclusive) break;
    }
    OnBack.Fire();
}

} // namespace Korvane::Core
