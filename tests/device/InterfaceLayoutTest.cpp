// The editor and the KS-MIDI port library are built apart and meet through vtables, so the slot of
// every virtual operation is pinned here. Under the Itanium C++ ABI (gcc and clang, also for
// Windows targets) a pointer to a virtual member function holds 1 + the slot's byte offset, and a
// virtual destructor takes two slots.

#include "device/DummyConnection.h"
#include "hidi/QuorlanHiddenMIDI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace
{
template <typename MemberFunction>
long slotOf (MemberFunction function)
{
    struct Representation
    {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert (sizeof (MemberFunction) == sizeof (Representation));

    Representation r{};
    std::memcpy (&r, &function, sizeof (r));
    if ((r.pointer & 1) == 0)
        return -1; // not virtual
    return static_cast<long> ((r.pointer - 1) / sizeof (void*));
}

using namespace QuorlanHiddenMIDI;

TEST (KsMidiInterface, KeepsEveryVirtualOperationInItsSlot)
{
    struct Case
    {
        const char* what;
        long slot, expected;
    };
    const Case cases[] = {
        { "Connection::getNumDevices", slotOf (&Connection::getNumDevices), 0 },
        { "Connection::getDevice", slotOf (&Connection::getDevice), 1 },
        // Device and Port declare their destructors first: slots 0 and 1.
        { "Device::getName", slotOf (&Device::getName), 2 },
        { "Device::getDeviceCode", slotOf (&Device::getDeviceCode), 3 },
        { "Device::getProductId", slotOf (&Device::getProductId), 4 },
        { "Device::getNumInputs", slotOf (&Device::getNumInputs), 5 },
        { "Device::getNumOutputs", slotOf (&Device::getNumOutputs), 6 },
        { "Device::openInput", slotOf (&Device::openInput), 7 },
        { "Device::openOutput", slotOf (&Device::openOutput), 8 },
        { "Port::getDevice", slotOf (&Port::getDevice), 2 },
        { "Input::getDevice", slotOf (&Input::getDevice), 2 },
        { "Input::setCallback", slotOf (&Input::setCallback), 3 },
        { "Input::isAvailable", slotOf (&Input::isAvailable), 4 },
        { "Input::deliverInput", slotOf (&Input::deliverInput), 5 },
        { "Output::send", slotOf (&Output::send), 3 },
        { "Output::getOutputCode", slotOf (&Output::getOutputCode), 4 },
        { "Output::isAvailable", slotOf (&Output::isAvailable), 5 },
        { "DummyConnection::getNumDevices", slotOf (&quorlan::DummyConnection::getNumDevices), 0 },
        { "DummyConnection::getDevice", slotOf (&quorlan::DummyConnection::getDevice), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.slot, c.expected);
    }

    static_assert (
        std::has_virtual_destructor_v<
            Connection> && std::has_virtual_destructor_v<Device> && std::has_virtual_destructor_v<Port>);
    static_assert (
        std::is_abstract_v<
            Connection> && std::is_abstract_v<Device> && std::is_abstract_v<Input> && std::is_abstract_v<Output>);
    static_assert (sizeof (Connection) == sizeof (void*) && sizeof (Device) == sizeof (void*)
                       && sizeof (Input) == sizeof (void*) && sizeof (Output) == sizeof (void*),
                   "the interface classes carry no data");
}

TEST (DummyConnection, OffersNoDevices)
{
    auto& dummy = quorlan::DummyConnection::instance();
    EXPECT_EQ (&dummy, &quorlan::DummyConnection::instance());
    EXPECT_EQ (dummy.getNumDevices(), 0);
    EXPECT_EQ (dummy.getDevice (0), nullptr);
    EXPECT_EQ (dummy.getDevice (-1), nullptr);
}
} // namespace
