// Pins against the simulated driver: the descriptor reads, the creation request as the driver
// receives it, state changes, the binding of KsCreatePin and the data-range selection.
#include "KsDriverTest.h"
#include "KsTestBytes.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;

namespace
{
using PinOnDriver = KsDriverTest;
using PinOnDriverDeathTest = KsDriverTest;

// Marks the round in which no read fails.
constexpr ULONG noProperty = ~0u;

// The driver receives the request in the layout of the running build, so the expected image
// follows the pointer size.
const LiteralLayout& nativeLiteralLayout()
{
    return sizeof (void*) == 8 ? literalLayout64 : literalLayout32;
}

// Copies the structure as it lies in memory, which is the form that guidBytes() produces from
// text.
GuidBytes bytesOf (const GUID& guid)
{
    GuidBytes bytes{};
    std::memcpy (bytes.data(), &guid, sizeof (guid));
    return bytes;
}

// Looks through the whole log, so the answer covers everything since the last reset() or
// clearCalls().
bool calledKsCreatePin()
{
    const auto calls = SimulatedMachine::calls();
    return std::any_of (calls.begin(), calls.end(),
                        [] (const sim::CallRecord& c) { return c.call == "KsCreatePin"; });
}

sim::FilterSpec standardFilter (int number)
{
    return sim::FilterSpec::midi (audioInterfacePath (number), "Filter " + std::to_string (number),
                                  KSDATAFORMAT_SUBTYPE_MIDI);
}
} // namespace

// One round runs without a fault, and then each of the nine descriptor reads fails once. The reads
// must come in the same order every time, so one failure may not stop those after it. A failed
// read leaves its own field at the default, turns the status into 1 and keeps the pin usable,
// except when the data ranges are missing.
TEST_F (PinOnDriver, ReadsItsDescriptorInOrderAndKeepsThePinWhenOneReadFails)
{
    const std::vector<std::string> order = {
        "Pin.COMMUNICATION",    "Pin.INTERFACES", "Pin.MEDIUMS",
        "Pin.DATARANGES",       "Pin.DATAFLOW",   "Pin.CINSTANCES",
        "Pin.GLOBALCINSTANCES", "Pin.CATEGORY",   "Pin.NAME",
    };
    const ULONG failing[] = { noProperty,
                              KSPROPERTY_PIN_COMMUNICATION,
                              KSPROPERTY_PIN_INTERFACES,
                              KSPROPERTY_PIN_MEDIUMS,
                              KSPROPERTY_PIN_DATARANGES,
                              KSPROPERTY_PIN_DATAFLOW,
                              KSPROPERTY_PIN_CINSTANCES,
                              KSPROPERTY_PIN_GLOBALCINSTANCES,
                              KSPROPERTY_PIN_CATEGORY,
                              KSPROPERTY_PIN_NAME };
    for (const ULONG failed : failing)
    {
        SCOPED_TRACE (testing::Message() << "failing property " << long (failed));
        SimulatedMachine::reset();
        auto pin = midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK);
        // Sets a known category, so that a successful read can be told from a failed one further
        // down.
        pin.category = KSCATEGORY_AUDIO;
        const auto id = SimulatedMachine::plugIn (filterWith (1, { pin }));
        if (failed != noProperty)
            SimulatedMachine::failProperty (id, KSPROPSETID_Pin, failed, ERROR_GEN_FAILURE, 0);
        OpenedFilter opened (audioInterfacePath (1));
        ASSERT_EQ (opened.status, S_OK);
        // Opening the filter may have logged calls of its own; from here on the log belongs to the
        // pin.
        SimulatedMachine::clearCalls();

        HRESULT status = E_FAIL;
        // Declared after `opened` and therefore destroyed before it, so the pin never outlives the
        // filter it points to. Both are gone before the next round resets the machine.
        CKsMidiPin described (opened.filter, 0, &status);
        // The value 1 is S_FALSE, a success code: the caller learns that something is missing but
        // still gets its pin.
        EXPECT_EQ (status, failed == noProperty ? S_OK : HRESULT (1));
        // Read before Instantiate() is called, so the list holds the requests of the constructor
        // alone.
        EXPECT_EQ (propertyReadsInOrder(), order);

        const auto& d = described.GetDescriptor();
        const auto readable = [failed] (ULONG property) { return failed != property; };
        EXPECT_EQ (d.Communication, readable (KSPROPERTY_PIN_COMMUNICATION)
                                        ? KSPIN_COMMUNICATION_SINK
                                        : KSPIN_COMMUNICATION_NONE);
        EXPECT_EQ (d.InterfacesCount, readable (KSPROPERTY_PIN_INTERFACES) ? 1u : 0u);
        if (d.InterfacesCount > 0)
        {
            EXPECT_TRUE (d.Interfaces[0].Set == KSINTERFACESETID_Standard);
        }
        EXPECT_EQ (d.MediumsCount, readable (KSPROPERTY_PIN_MEDIUMS) ? 1u : 0u);
        if (d.MediumsCount > 0)
        {
            EXPECT_TRUE (d.Mediums[0].Set == KSMEDIUMSETID_Standard);
        }
        EXPECT_EQ (d.DataRangesCount, readable (KSPROPERTY_PIN_DATARANGES) ? 1u : 0u);
        EXPECT_EQ (d.DataRanges != nullptr, readable (KSPROPERTY_PIN_DATARANGES));
        // Compares with the expected direction only, so a failed read may leave any other value.
        EXPECT_EQ (d.DataFlow == KSPIN_DATAFLOW_IN, readable (KSPROPERTY_PIN_DATAFLOW));
        EXPECT_EQ (d.CInstances.PossibleCount, readable (KSPROPERTY_PIN_CINSTANCES) ? 1u : 0u);
        EXPECT_EQ (d.CInstancesGlobal.PossibleCount,
                   readable (KSPROPERTY_PIN_GLOBALCINSTANCES) ? 1u : 0u);
        EXPECT_EQ (d.Category == KSCATEGORY_AUDIO, readable (KSPROPERTY_PIN_CATEGORY));
        EXPECT_EQ (d.Name[0] == 'M', readable (KSPROPERTY_PIN_NAME));
        // The last character must be zero in every round, whether or not the name could be read.
        EXPECT_EQ (d.Name[MAX_PATH - 1], 0);

        // Only a pin without its data ranges has no format to ask for; it fails before the
        // driver is asked.
        const HRESULT created = described.Instantiate (FALSE);
        // Creation also succeeds in the rounds where the interfaces or mediums could not be read,
        // so the request must not depend on those lists.
        EXPECT_EQ (SUCCEEDED (created), readable (KSPROPERTY_PIN_DATARANGES));
        EXPECT_EQ (calledKsCreatePin(), readable (KSPROPERTY_PIN_DATARANGES));
        EXPECT_EQ (SimulatedMachine::pinInstances (id, 0).size(),
                   readable (KSPROPERTY_PIN_DATARANGES) ? 1u : 0u);
    }
}

TEST_F (PinOnDriver, SendsTheCreationRequestOfThePublishedLayoutToTheDriver)
{
    // Differs from KSDATAFORMAT_SPECIFIER_NONE, which the other cases expect, and so proves that
    // the specifier is copied from the range and is not a constant.
    const GUID ownSpecifier = {
        0x01234567, 0x89AB, 0xCDEF, { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF }
    };
    auto firstOfTwo = midiRange();
    firstOfTwo.specifier = ownSpecifier;
    // Takes the pins of the standard filter, where the first render sink pin has id 0 and the
    // first capture sink pin has id 2.
    const auto driverPins = standardFilter (1).pins;

    struct Case
    {
        const char* name;
        std::vector<sim::PinSpec> pins;
        int listSelector;
        BOOL looped;
        DWORD creationFault;
        ULONG pinId;
        GUID specifier;
        HRESULT expected;
    };
    // A position in a list is not a pin id: the capture pin is found at index 0 but must be
    // requested as pin 2. The two failing cases check the conversion of errors as well: ERROR_BUSY
    // is 170, or 0xAA, and becomes 0x800700AA.
    const Case cases[] = {
        { "render pin", driverPins, directks::renderSinkList, FALSE, ERROR_SUCCESS, 0,
          KSDATAFORMAT_SPECIFIER_NONE, S_OK },
        { "capture pin", driverPins, 0, FALSE, ERROR_SUCCESS, 2, KSDATAFORMAT_SPECIFIER_NONE,
          S_OK },
        { "the format of the first of two ranges",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK,
                     { firstOfTwo, midiRange (sim::privateMidiFormat) }) },
          directks::renderSinkList,
          FALSE,
          ERROR_SUCCESS,
          0,
          ownSpecifier,
          S_OK },
        // The driver streams standard interfaces only.
        { "looped", driverPins, directks::renderSinkList, TRUE, ERROR_SUCCESS, 0,
          KSDATAFORMAT_SPECIFIER_NONE, HRESULT (0x80070000u | ERROR_NO_MATCH) },
        { "refused by the driver", driverPins, directks::renderSinkList, FALSE, ERROR_BUSY, 0,
          KSDATAFORMAT_SPECIFIER_NONE, HRESULT (0x800700AAu) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this, filters and faults of the previous case would still be there, and the
        // count of one filter below would not hold.
        SimulatedMachine::reset();
        const auto id = SimulatedMachine::plugIn (filterWith (1, c.pins));
        if (c.creationFault != ERROR_SUCCESS)
            SimulatedMachine::failPinCreation (id, c.pinId, c.creationFault);

        AudioFilterList enumeration;
        ASSERT_EQ (enumeration.list.GetFilterCount(), 1);
        CKsPin* pin = findPin (enumeration.list.GetFilter (0), c.listSelector, 0);
        ASSERT_NE (pin, nullptr);
        ASSERT_EQ (pin->GetPinId(), c.pinId);

        // Starts after the enumeration, so that only messages from Instantiate() are compared.
        StandInDebugOutputCapture output;
        EXPECT_EQ (pin->Instantiate (c.looped), c.expected);
        // A refused creation must not leave a handle that looks open.
        EXPECT_EQ (CKsIrpTarget::IsValidHandle (pin->GetHandle()), SUCCEEDED (c.expected));
        EXPECT_EQ (SimulatedMachine::pinInstances (id, c.pinId).size(),
                   SUCCEEDED (c.expected) ? 1u : 0u);
        if (FAILED (c.expected))
        {
            char message[64];
            std::snprintf (message, sizeof (message), "Failed to instantiate pin. hr=0x%08x",
                           static_cast<unsigned int> (c.expected));
            // Exactly one line is expected, with the same status that the caller receives.
            EXPECT_EQ (output.lines(), std::vector<std::string>{ message });
        }

        // The simulated driver keeps the request even when it refuses it, so the bytes of the
        // failing cases are compared too.
        const auto received = SimulatedMachine::pinCreationRequest (id, c.pinId);
        ASSERT_TRUE (received.has_value());
        // Looping changes a single field, the interface id, which is 1 instead of 0.
        const auto expected = expectedPinConnect (nativeLiteralLayout(), c.pinId, guids::midi,
                                                  bytesOf (c.specifier), c.looped ? 1u : 0u);
        EXPECT_EQ (std::vector<unsigned char> (received->begin(), received->end()), expected);
    }
}

// The pin keeps its own record of the state beside the driver's. Both are compared after every
// step, so a refused change that was recorded anyway would show at once.
TEST_F (PinOnDriver, ChangesStateOnlyWhereTheDriverAllowsAndRemembersTheLastSuccess)
{
    const auto id = SimulatedMachine::plugIn (standardFilter (1));
    AudioFilterList enumeration;
    ASSERT_EQ (enumeration.list.GetFilterCount(), 1);
    CKsPin* pin = findPin (enumeration.list.GetFilter (0), directks::renderSinkList, 0);
    ASSERT_NE (pin, nullptr);

    StandInDebugOutputCapture output;
    // Fails on the missing handle before the driver is asked, and accounts for the first two lines
    // of output expected at the end.
    EXPECT_TRUE (FAILED (pin->SetState (KSSTATE_ACQUIRE))); // no instance yet
    ASSERT_EQ (pin->Instantiate (FALSE), S_OK);

    struct Step
    {
        KSSTATE state;
        bool accepted;
    };
    // The order is stop, acquire, pause, run, and each accepted step moves to a neighbour in one
    // direction or the other. The two refused steps try to jump from stop to run and back.
    const Step steps[] = {
        { KSSTATE_RUN, false }, // the driver moves one state at a time
        { KSSTATE_ACQUIRE, true }, { KSSTATE_PAUSE, true }, { KSSTATE_RUN, true },
        { KSSTATE_STOP, false },   { KSSTATE_PAUSE, true }, { KSSTATE_ACQUIRE, true },
        { KSSTATE_STOP, true },
    };
    // A newly created pin starts in the stop state.
    KSSTATE last = KSSTATE_STOP;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << "to state " << int (step.state));
        EXPECT_EQ (SUCCEEDED (pin->SetState (step.state)), step.accepted);
        if (step.accepted)
            last = step.state;
        EXPECT_EQ (pin->GetState(), last);
        EXPECT_EQ (SimulatedMachine::pinInstances (id, 0), std::vector<KSSTATE>{ last });
    }
    // Four lines: the attempt without an instance writes two, and each of the two refused steps
    // writes one. Accepted changes write nothing.
    EXPECT_EQ (output.lines(),
               (std::vector<std::string>{ "CKsIrpTarget::SyncIoctl Invalid Handle",
                                          "Failed to Set Pin State", "Failed to Set Pin State",
                                          "Failed to Set Pin State" }));
}

// The binding of KsCreatePin is made once per process, so the missing library is tried in a
// process of its own.
TEST_F (PinOnDriverDeathTest, WithoutKsUserFailsEveryCreationAndTriesAgainLater)
{
    inOwnProcess (
        []
        {
            const auto id = SimulatedMachine::plugIn (standardFilter (1));
            // Must come before the first creation, since a binding made once would no longer
            // notice that the library is missing.
            SimulatedMachine::setKsUserAvailable (false);

            // Enumeration and names do not need the library.
            AudioFilterList enumeration;
            // A failed assertion leaves only this lambda; runAndExit() still finds the failure and
            // ends the child with 1.
            ASSERT_EQ (enumeration.list.GetFilterCount(), 1);
            EXPECT_STREQ (enumeration.list.GetFilter (0)->GetFriendlyName(), "Filter 1");
            CKsPin* pin = findPin (enumeration.list.GetFilter (0), directks::renderSinkList, 0);
            ASSERT_NE (pin, nullptr);

            StandInDebugOutputCapture output;
            // The second attempt shows that the failure is reported again each time and not only
            // on first use.
            for (int attempt = 0; attempt < 2; ++attempt)
            {
                // Error 2, file not found, as a status.
                EXPECT_EQ (pin->Instantiate (FALSE), HRESULT (0x80070002));
                EXPECT_FALSE (CKsIrpTarget::IsValidHandle (pin->GetHandle()));
            }
            EXPECT_EQ (output.lines(),
                       (std::vector<std::string>{ "Failed to instantiate pin. hr=0x80070002",
                                                  "Failed to instantiate pin. hr=0x80070002" }));
            // Neither attempt may have got as far as the driver.
            EXPECT_FALSE (calledKsCreatePin());

            SimulatedMachine::setKsUserAvailable (true);
            // The same pin object is used again. The failed attempts must leave it able to open,
            // and the missing library must not be remembered for good.
            EXPECT_EQ (pin->Instantiate (FALSE), S_OK);
            EXPECT_EQ (SimulatedMachine::pinInstances (id, 0),
                       std::vector<KSSTATE>{ KSSTATE_STOP });
        });
}

// The installed data-range test is process-wide.
TEST_F (PinOnDriverDeathTest, SelectsStandardRangesBeforeTheStartAndPrivateOnesAfterIt)
{
    inOwnProcess (
        []
        {
            // Four filters cover the combinations: standard only, each of the two private formats,
            // and one pin offering both kinds. The last has to be kept whichever test is
            // installed.
            SimulatedMachine::plugIn (standardFilter (1));
            SimulatedMachine::plugIn (
                sim::FilterSpec::midi (audioInterfacePath (2), "Private", sim::privateMidiFormat));
            SimulatedMachine::plugIn (sim::FilterSpec::midi (audioInterfacePath (3), "Alternate",
                                                             sim::privateMidiFormatAlternate));
            const auto mixed = SimulatedMachine::plugIn (
                filterWith (4, { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK,
                                          { midiRange(), midiRange (sim::privateMidiFormat) }) }));

            // In a freshly started process the standard test applies, so filters 2 and 3 are
            // dropped.
            EXPECT_EQ (
                AudioFilterList().keptPaths(),
                (std::vector<std::string>{ audioInterfacePath (1), audioInterfacePath (4) }));

            SetDataRangeFilter (IsPrivateMidiDataRange);
            const std::vector<std::string> privateFilters = { audioInterfacePath (2),
                                                              audioInterfacePath (3),
                                                              audioInterfacePath (4) };
            // Enumerated after the change, because the test is applied while a list is being
            // built. Index 2 of this list is filter 4, the one with both ranges.
            AudioFilterList started;
            EXPECT_EQ (started.keptPaths(), privateFilters);

            // The pin found by its second range is created with the format of its first.
            CKsPin* pin = findPin (started.list.GetFilter (2), directks::renderSinkList, 0);
            ASSERT_NE (pin, nullptr);
            EXPECT_EQ (pin->Instantiate (FALSE), S_OK);
            // Asks the driver what it was given, so the check does not rely on the pin's own
            // description.
            const auto format = SimulatedMachine::pinFormat (mixed, 0);
            ASSERT_TRUE (format.has_value());
            EXPECT_TRUE (format->SubFormat == KSDATAFORMAT_SUBTYPE_MIDI);

            // Passing null must not bring the standard test back; the list stays the same as after
            // the start.
            SetDataRangeFilter (nullptr);
            EXPECT_EQ (AudioFilterList().keptPaths(), privateFilters);
        });
}

// A reader thread creates its pin while another thread starts the library and opens a port:
// the first use of the binding and the change of the data-range test meet.
TEST_F (PinOnDriverDeathTest, CreatesPinsOnSeveralThreadsWhileTheLibraryStarts)
{
    inOwnProcess (
        []
        {
            // Pins found by either test, so that every enumeration finds them.
            const std::vector<sim::DataRange> both = { midiRange(),
                                                       midiRange (sim::privateMidiFormat) };
            // Both filters are plugged in before the threads start, so the set of devices does not
            // change while they enumerate.
            const sim::FilterId filters[] = {
                SimulatedMachine::plugIn (filterWith (
                    1, { midiPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK, both) })),
                SimulatedMachine::plugIn (filterWith (
                    2, { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK, both) })),
            };

            // Each thread writes only the elements at its own index, and they are read after both
            // joins, so no lock is needed.
            HRESULT results[2] = { E_FAIL, E_FAIL };
            std::size_t instances[2] = {};
            const auto openPin = [&] (int index, bool starting)
            {
                // Only the opener changes the test, while the reader may be in the middle of its
                // enumeration.
                if (starting)
                    SetDataRangeFilter (IsPrivateMidiDataRange);
                AudioFilterList enumeration;
                CKsMidiFilter* filter = nullptr;
                // Looks the filter up by path, as both threads see both filters. Index 0 belongs
                // to interface path 1, index 1 to path 2.
                for (LONG i = 0; i < enumeration.list.GetFilterCount(); ++i)
                    if (enumeration.list.GetFilter (i)->GetName() == audioInterfacePath (index + 1))
                        filter = enumeration.list.GetFilter (i);
                // Returning early leaves E_FAIL in `results`, which the checks after the joins
                // report.
                if (filter == nullptr)
                    return;
                // The reader's pin is in the capture list, selector 0, and the opener's in the
                // render sink list.
                CKsPin* pin = findPin (filter, index == 0 ? 0 : directks::renderSinkList, 0);
                if (pin != nullptr)
                    results[index] = pin->Instantiate (FALSE);
                // Counted here because `enumeration` owns the pin and closes it when the lambda
                // returns; after the joins there would be no instance left to count.
                instances[index] = SimulatedMachine::pinInstances (filters[index], 0).size();
            };
            std::thread reader (openPin, 0, false);
            std::thread opener (openPin, 1, true);
            reader.join();
            opener.join();

            EXPECT_EQ (results[0], S_OK);
            EXPECT_EQ (results[1], S_OK);
            EXPECT_EQ (instances[0], 1u);
            EXPECT_EQ (instances[1], 1u);
        });
}
