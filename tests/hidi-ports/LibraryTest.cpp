// The built library, found through the registry value and bound by name the way the editor binds
// it, talking to the simulated synthesizer.

#include "PortsFixture.h"

#include "device/HidiLibrary.h"
#include "platform/SimulatedTarvell.h"

#include <cstring>

using namespace tarvell;
using namespace tarvell::test;

namespace
{
// Uses the built library from outside, through its exported names only. The fixture writes the
// library's path to the registry value Location, from which quorlan::bindHidiLibrary finds it. One
// test checks the export table; the other makes a full round trip from creating the connection to
// reading a patch dump and sending an edit. The connection is a raw pointer here and has to go
// back through the library's own destroy entry.
class BuiltLibrary : public MachineTest
{
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        HKEY key = nullptr;
        // A failure ends the setup here, before the null key could be used.
        ASSERT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, nullptr, 0,
                                    KEY_WRITE, nullptr, &key, nullptr),
                   ERROR_SUCCESS);
        const std::string location = TARVELL_HIDI_LIBRARY;
        // The size includes the terminating null, as REG_SZ data must.
        RegSetValueExA (key, "Location", 0, REG_SZ,
                        reinterpret_cast<const BYTE*> (location.c_str()),
                        static_cast<DWORD> (location.size() + 1));
        RegCloseKey (key);
    }
};
} // namespace

TEST_F (BuiltLibrary, ExportsOnlyTheThreeEntriesByName)
{
    const HMODULE library = LoadLibraryA (TARVELL_HIDI_LIBRARY);
    ASSERT_NE (library, nullptr);
    for (const char* name : { "HIDICreate", "HIDIDestroy", "HIDIGetVersion" })
        EXPECT_NE (GetProcAddress (library, name), nullptr) << name;
    // GetProcAddress matches names exactly, so PrintMessage is looked up both plain and in its
    // C++-mangled form.
    for (const char* name : { "PrintMessage", "SetDataRangeFilter", "_Z12PrintMessageiPKcz" })
        EXPECT_EQ (GetProcAddress (library, name), nullptr) << name;
}

TEST_F (BuiltLibrary, IsBoundThroughTheRegistryAndReachesTheSynthesizer)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    plugInSynth (synth);

    const auto entries = quorlan::bindHidiLibrary();
    ASSERT_TRUE (entries.has_value());
    int changes = 0;
    auto* connection =
        entries->create ([] (void* context) { ++*static_cast<int*> (context); }, &changes);
    ASSERT_NE (connection, nullptr);
    ASSERT_EQ (connection->getNumDevices(), 1);

    std::unique_ptr<QuorlanHiddenMIDI::Device> device (connection->getDevice (0));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getProductId(), 30);
    EXPECT_STREQ (device->getName(), "Tarvell");
    std::unique_ptr<QuorlanHiddenMIDI::Input> input (device->openInput (0));
    std::unique_ptr<QuorlanHiddenMIDI::Output> output (device->openOutput (0));
    // The device is dropped before its ports are used, so the whole exchange runs without it.
    device.reset();
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);

    InputRecorder events;
    events.attach (*input);
    EXPECT_TRUE (output->send (patchRequest, sizeof (patchRequest)));
    ASSERT_TRUE (events.waitForBytes (sim::SimulatedTarvell::dumpSize));
    EXPECT_EQ (events.bytes(), synth->patchDump());

    // An edit reaches the synthesizer's patch: "Portamento Rate" is controller 5 at offset 22.
    const std::uint8_t edit[] = { 0xB0, 5, 77 };
    output->send (edit, sizeof (edit));
    // The send can return before the bytes arrive, so this waits until the received data ends with
    // the edit. The size test comes first because end() - 3 is valid only with three bytes or
    // more.
    EXPECT_TRUE (synth->waitForReceived (
        [&edit] (const Bytes& received)
        { return received.size() >= 3 && std::equal (received.end() - 3, received.end(), edit); },
        waitLimit));
    EXPECT_EQ (synth->programByte (22), 77);

    // The ports are released before the connection, and the connection is destroyed by the library
    // that created it.
    input.reset();
    output.reset();
    entries->destroy (connection);
}
