// The library's three exports. On Windows the .def file beside this one gives them their
// ordinals; their names are undecorated, since they have C linkage and the C convention.

#include "hidi/ClientConnection.h"
#include "hidi/directks/filter.h"

#include <new>

extern "C"
{
    std::int32_t QUORLAN_HIDI_CDECL HIDIGetVersion()
    {
        return quorlanHidiInterfaceVersion;
    }

    QuorlanHiddenMIDI::Connection* QUORLAN_HIDI_CDECL
    HIDICreate (QuorlanHiddenMIDI::DeviceChangeCallback callback, void* context)
    {
        auto* connection = new (std::nothrow) ClientConnection (callback, context);
        if (connection == nullptr)
            return nullptr;

        // From now on every enumeration in the process keeps only the synthesizer's own pins.
        SetDataRangeFilter (&IsPrivateMidiDataRange);
        connection->startNotifications();
        return connection;
    }

    void QUORLAN_HIDI_CDECL HIDIDestroy (QuorlanHiddenMIDI::Connection* connection)
    {
        delete connection;
    }
}
