#pragma once

#include "engine/core/System.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A frame-driven service that writes each hook it receives into a shared trace, so tests can
// check where the engine calls platform services within a frame.
class FakeSystem final : public engine::System {
public:
    explicit FakeSystem(std::vector<std::string>* trace = nullptr, int order = 0) : m_trace(trace), m_order(order) {}

    int Order() const override { return m_order; }
    void BeginFrame() override { Note("BeginFrame"); }
    void FixedStep(float) override {
        ++steps;
        Note("FixedStep");
    }
    void DispatchFixedStepEvents() override {
        Note("Contacts");
        if (onContacts) onContacts();
    }
    void Render() override { Note("Render"); }
    void EndFrame() override { Note("EndFrame"); }

    int steps = 0;
    std::function<void()> onContacts;

private:
    void Note(const char* what) {
        if (m_trace) m_trace->push_back(std::string("sys:") + what);
    }
    std::vector<std::string>* m_trace;
    int m_order;
};

} // namespace testsupport
