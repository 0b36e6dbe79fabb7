/*
 * Formats a message on the stack and sends it to the debugger if its level is at most 1.
 * OperationTrace reports entry and exit at level 6, so those messages are dropped before any
 * formatting. Its leave method sets a flag that stops the destructor from reporting the exit
 * again.
 */
#include "hidi/directks/DebugPrint.h"

#include "hidi/directks/DebugText.h"
#include "platform/Win32.h"

#include <cstdarg>

namespace
{
// Nothing changes the threshold: only errors reach the debugger output.
constexpr int printThreshold = 1;
} // namespace

void PrintMessage (std::int32_t level, const char* format, ...)
{
    if (level > printThreshold)
        return;

    char text[directks::debugMessageBufferSize];
    va_list values;
    va_start (values, format);
    directks::formatDebugMessage (text, format, values);
    va_end (values);

    // The line end is sent separately, so a text cut to fit the buffer still gets one.
    OutputDebugStringA (text);
    OutputDebugStringA ("\r\n");
}

namespace directks
{
OperationTrace::OperationTrace (const char* operationName)
    : name (operationName)
{
    PrintMessage (debugLevel::trace, "%s() Enter", name);
}

OperationTrace::~OperationTrace()
{
    if (!left)
        PrintMessage (debugLevel::trace, "%s Leave", name);
}

std::int32_t OperationTrace::leave (std::int32_t status)
{
    left = true;
    PrintMessage (debugLevel::trace, "%s Leave, returning %#08x", name,
                  static_cast<unsigned int> (status));
    return status;
}
} // namespace directks
