#pragma once

#include "Printing.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>

/** Collects what juce::Logger writes to the debugger output while it lives (with no logger
    installed, the framework writes those lines to std::cerr on this platform). */
class DebugOutputCapture
{
public:
    DebugOutputCapture()
        : previous (std::cerr.rdbuf (captured.rdbuf()))
    {
    }
    ~DebugOutputCapture() { std::cerr.rdbuf (previous); }

    juce::StringArray lines() const
    {
        juce::StringArray result;
        result.addLines (juce::String (captured.str()));
        result.removeEmptyStrings (false);
        return result;
    }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};
