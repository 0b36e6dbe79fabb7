/*
 * Gives back what the link holds in a fixed order: the input first, so that callbacks end, then
 * output and connection.
 */
#include "device/HidiLink.h"

#include "device/DummyConnection.h"

namespace quorlan
{
HidiLink::~HidiLink()
{
    closeInput();

    delete output;
    output = nullptr;

    if (connection != nullptr && connection != &DummyConnection::instance()
        && destroyConnection != nullptr)
        destroyConnection (connection);

    connection = nullptr;
}

void HidiLink::closeInput()
{
    delete input;
    input = nullptr;
}
} // namespace quorlan
