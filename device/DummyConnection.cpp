/*
 * The single connection is built on the first call of instance(); with zero devices, no index has
 * a device to return.
 */
#include "device/DummyConnection.h"

namespace quorlan
{
DummyConnection& DummyConnection::instance()
{
    static DummyConnection connection;
    return connection;
}

std::int32_t DummyConnection::getNumDevices()
{
    return 0;
}

QuorlanHiddenMIDI::Device* DummyConnection::getDevice (std::int32_t)
{
    return nullptr;
}

DummyConnection::~DummyConnection() = default;
} // namespace quorlan
