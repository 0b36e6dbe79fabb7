/*
 * Presents one filter to the host and opens ports for it. openInput and openOutput check the port
 * number, then pass the filter's interface path to openPort, which takes a filter with that path
 * from a new enumeration and builds the port on it.
 */
#include "hidi/ClientDevice.h"

#include "hidi/ClientInput.h"
#include "hidi/ClientOutput.h"
#include "hidi/PresentMidiFilters.h"
#include "hidi/ProductId.h"

#include <new>

ClientDevice::ClientDevice (CKsMidiFilter* deviceFilter, std::int32_t filterPosition)
    : filter (deviceFilter)
    , position (filterPosition)
{
}

ClientDevice::~ClientDevice()
{
    filter->Release();
}

const char* ClientDevice::getName()
{
    return filter->GetFriendlyName();
}

std::int32_t ClientDevice::getProductId()
{
    return hidi::productIdFromInterfacePath (filter->GetName());
}

namespace
{
/** A new port of type Port on the interface at `interfacePath`, or null when it is gone. */
template <typename Port>
Port* openPort (const char* interfacePath, QuorlanHiddenMIDI::Device* device)
{
    auto* portFilter = hidi::PresentMidiFilters().takeWithPath (interfacePath);
    if (portFilter == nullptr)
        return nullptr;

    auto* port = new (std::nothrow) Port (portFilter, device);
    // ClientInput releases its filter in its destructor; when the allocation fails there is no
    // port to do so, and the reference would leak.
    if (port == nullptr)
        portFilter->Release();
    return port;
}
} // namespace

QuorlanHiddenMIDI::Input* ClientDevice::openInput (std::int32_t portNumber)
{
    // With one input per device, only port 0 passes.
    if (portNumber < 0 || portNumber >= getNumInputs())
        return nullptr;
    return openPort<ClientInput> (filter->GetName(), this);
}

QuorlanHiddenMIDI::Output* ClientDevice::openOutput (std::int32_t portNumber)
{
    if (portNumber < 0 || portNumber >= getNumOutputs())
        return nullptr;
    return openPort<ClientOutput> (filter->GetName(), this);
}
