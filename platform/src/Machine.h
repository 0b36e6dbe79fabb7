#pragma once

// The simulated machine's device tree, shared by its kernel-streaming side (Machine.cpp) and its
// SetupAPI side (SetupApi.cpp). Everything here expects `lock()` to be held.

#include "platform/SimulatedMachine.h"

#include "platform/src/Files.h"

#include <deque>
#include <map>

namespace tarvell::platform::detail
{
struct Filter
{
    sim::FilterId id = 0;
    int deviceInstance = 0;
    sim::FilterSpec spec;
    bool present = true;

    std::vector<std::weak_ptr<FileObject>> pins; // the driver's pin files, open or closed

    std::shared_ptr<sim::MidiDevice> device;
    struct Event
    {
        std::vector<std::uint8_t> bytes;
        std::chrono::steady_clock::time_point readyAt;
    };
    std::deque<Event> toHost;
    std::size_t bytesToHost = 0;
    bool deliveryScheduled = false;

    sim::WriteMode writeMode = sim::WriteMode::complete;
    DWORD refusal = ERROR_GEN_FAILURE;
    std::chrono::microseconds writeDelay{ 0 };
    std::chrono::steady_clock::time_point lastWriteDone{};
    struct PropertyFault
    {
        GUID set;
        ULONG id;
        int pin;
        DWORD error;
    };
    std::vector<PropertyFault> propertyFaults;
    std::map<ULONG, DWORD> pinCreationFaults;
    bool propertiesAnsweredLater = false;
    std::map<ULONG, std::vector<std::uint8_t>> creationRequests; // the newest per pin id
};

/** Boots the machine from the registry store at its first use; returns its filters. */
std::vector<std::shared_ptr<Filter>>& machineFilters();
void logCall (std::string call, std::string detail, DWORD error);

std::string guidText (const GUID& guid);
/** The registry key of a device interface, where its "FriendlyName" lives. */
std::string interfaceKeyPath (const sim::FilterSpec& spec);
} // namespace tarvell::platform::detail
