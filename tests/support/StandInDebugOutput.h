#pragma once

#include "DebugOutput.h"

#include "platform/StandIn.h"

namespace tarvell::test
{
/** The debugger output capture for code that calls the platform stand-in's OutputDebugString:
    each call's text is one text of the capture, which then no longer reaches standard error. */
class StandInDebugOutputCapture final : public DebugOutputCapture
{
public:
    StandInDebugOutputCapture()
        : previous (platform::setDebugOutputHook ([this] (const std::string& text) { add (text); }))
    {
    }

    ~StandInDebugOutputCapture() override { platform::setDebugOutputHook (previous); }

private:
    platform::DebugOutputHook previous;
};
} // namespace tarvell::test
