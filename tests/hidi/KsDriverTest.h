#pragma once

// The kernel-streaming layer against the simulated USB-MIDI driver: each test gets an empty
// machine and registry store, plugs in the filters it needs and ends with a check that nothing
// it opened is still open and nothing was closed twice.

#include "hidi/directks/filter.h"

#include "platform/SimulatedMachine.h"
#include "platform/StandIn.h"

#include "tests/support/StandInDebugOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tarvell::test
{
class KsDriverTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Runs `body` in a child process of its own, for what changes process-wide state (the
        installed data-range test, the binding of KsCreatePin). The test fails when any check in
        the child fails. */
    void inOwnProcess (const std::function<void()>& body) const;

    std::filesystem::path folder; // holds the test's registry store
    std::uint64_t checkpoint = 0;
};

/** An audio-category interface path of the driver, different for every `number`. */
std::string audioInterfacePath (int number);

/** A music range of the given sub-format, as the driver reports it. */
sim::DataRange midiRange (const GUID& subFormat = KSDATAFORMAT_SUBTYPE_MIDI,
                          ULONG formatSize = sizeof (KSDATARANGE_MUSIC));

sim::PinSpec midiPin (KSPIN_DATAFLOW dataFlow, KSPIN_COMMUNICATION communication,
                      std::vector<sim::DataRange> ranges = { midiRange() });

/** A filter with the given pins and the friendly name "Filter <number>". */
sim::FilterSpec filterWith (int number, std::vector<sim::PinSpec> pins);

/** The paths under which SetupAPI lists the present audio interfaces, in order. */
std::vector<std::string> listedAudioInterfaces();

/** The property requests that reached the driver since the log was cleared, by name
    ("Pin.DATARANGES"), each once per run of requests for the same property. */
std::vector<std::string> propertyReadsInOrder();

/** A filter opened as the library opens it, without its pins; released at the end. */
struct OpenedFilter
{
    explicit OpenedFilter (const std::string& path);
    ~OpenedFilter();

    OpenedFilter (const OpenedFilter&) = delete;
    OpenedFilter& operator= (const OpenedFilter&) = delete;

    HRESULT status = E_FAIL; // before the filter, which sets it
    CKsMidiFilter* filter = nullptr;
};

/** A device list of the audio category, enumerated at construction. */
struct AudioFilterList
{
    AudioFilterList() { list.EnumerateDevices(); }

    std::vector<std::string> keptPaths() const;

    TKsFilterList<CKsMidiFilter> list{ KSCATEGORY_AUDIO };
};
} // namespace tarvell::test
