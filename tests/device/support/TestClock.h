#pragma once

#include "device/BaseDevice.h"

#include <atomic>
#include <chrono>

namespace tarvell::test
{
/** Holds the synth link's clock still while it lives: time moves only when the test moves it, so
    that no patch request is repeated behind a slow test's back, and a test of the repeats waits
    for nothing. One at a time. */
class TestClock
{
public:
    TestClock()
    {
        milliseconds() = 0;
        quorlan::BaseDevice::setTimeSource (&read);
    }

    ~TestClock() { quorlan::BaseDevice::setTimeSource (nullptr); }

    TestClock (const TestClock&) = delete;
    TestClock& operator= (const TestClock&) = delete;

    void advance (int ms) { milliseconds() += ms; }

private:
    static std::atomic<long long>& milliseconds()
    {
        static std::atomic<long long> value{ 0 };
        return value;
    }

    static quorlan::BaseDevice::TimePoint read()
    {
        return quorlan::BaseDevice::TimePoint (std::chrono::milliseconds (milliseconds().load()));
    }
};
} // namespace tarvell::test
