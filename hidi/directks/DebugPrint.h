#pragma once

#include <cstdint>

// The library's levelled debug print (declared with the shared interface) and the levels and
// entry/exit trace of the kernel-streaming layer.

#include "hidi/QuorlanHiddenMIDI.h"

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
