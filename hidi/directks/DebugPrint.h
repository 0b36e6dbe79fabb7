#pragma once

#include <cstdint>

// The library's levelled debug print: one line on the debugger output per message.

#if defined(__GNUC__)
    #define DIRECTKS_PRINTF_FORMAT(formatIndex, firstValue)                                        \
        __attribute__ ((format (printf, formatIndex, firstValue)))
#else
    #define DIRECTKS_PRINTF_FORMAT(formatIndex, firstValue)
#endif

/** Level 1 is errors; higher levels are ever finer traces, and only levels up to the library's
    threshold (fixed at 1) are printed. The text is cut at 259 characters and followed by "\r\n".
    Safe to call from any thread. */
void PrintMessage (int level, const char* format, ...) DIRECTKS_PRINTF_FORMAT (2, 3);

namespace directks
{
/** Levels of the kernel-streaming layer's messages. */
namespace debugLevel
{
constexpr int error = 1;
constexpr int pinProperty = 3;
constexpr int noTopology = 4;
constexpr int unknownCommunication = 5;
constexpr int trace = 6;
} // namespace debugLevel

/** Traces the entry and exit of one kernel-streaming operation at the trace level:
    "Name() Enter", then "Name Leave" or "Name Leave, returning 0x...". */
class OperationTrace
{
public:
    explicit OperationTrace (const char* operationName);
    ~OperationTrace();

    /** Traces the exit with its status and passes the status on. */
    std::int32_t leave (std::int32_t status);

    OperationTrace (const OperationTrace&) = delete;
    OperationTrace& operator= (const OperationTrace&) = delete;

private:
    const char* name;
    bool left = false;
};
} // namespace directks
