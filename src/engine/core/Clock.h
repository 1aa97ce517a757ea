#pragma once

#include <chrono>

namespace engine {

// Source of real time for the frame loop; tests drive a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0; // seconds
};

class SteadyClock final : public Clock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
public:
    double Now() override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

} // namespace engine
