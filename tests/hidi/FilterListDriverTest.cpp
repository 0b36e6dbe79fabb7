// Filters and the device list against the simulated driver, with the data-range test of a
// library that has not been started (standard MIDI ranges).
#include "KsDriverTest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;

namespace
{
using FilterListOnDriver = KsDriverTest;

// Follows the list from its head, so the ids come out in list order and a comparison also checks
// that order.
std::vector<ULONG> pinIds (const TList<CKsPin>& list)
{
    std::vector<ULONG> ids;
    for (auto* node = list.GetHead(); node != nullptr; node = node->pNext)
        ids.push_back (node->pData->GetPinId());
    return ids;
}

std::string upperCase (std::string text)
{
    // The lambda takes unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return char (std::toupper (c)); });
    return text;
}

// A property of the pin set that the simulated driver is told to fail, for one pin or for all.
struct PropertyFault
{
    ULONG property;
    int pin; // -1 for every pin
};
} // namespace

// Each case plugs in a single filter and enumerates. A filter is kept only if its pins can be read
// and at least one connectable pin has a range that passes; a kept filter must then sort its pins
// into the right lists.
TEST_F (FilterListOnDriver, KeepsOnlyFiltersWithAConnectablePinWhoseRangesPass)
{
    const auto standard = midiRange();
    // Same kind of range with another sub-format, which the standard test refuses.
    const auto other = midiRange (KSDATAFORMAT_SUBTYPE_MIDI_BUS);
    // The pin ids in the pin list and in the render-sink, capture-sink, render-source,
    // capture-source and no-communication lists of a kept filter.
    using Lists = std::array<std::vector<ULONG>, 6>;
    // An empty optional means that the filter must not be kept at all, unlike a kept filter with
    // empty lists.
    const std::optional<Lists> refused;
    struct Case
    {
        const char* name;
        std::vector<sim::PinSpec> pins;
        std::optional<PropertyFault> fault;
        std::optional<Lists> kept;
    };
    // Only the pins are taken from this spec, so its empty path does not matter; filterWith
    // supplies the path later.
    const auto driverFilter = sim::FilterSpec::midi ("", {}, KSDATAFORMAT_SUBTYPE_MIDI).pins;
    // Pin 0 is the render sink and pin 2 the capture sink. The bridge pins appear in none of the
    // lists.
    const Lists driverLists = { { { 0, 2 }, { 0 }, { 2 }, {}, {}, {} } };
    const Lists onePin = { { { 0 }, {}, {}, {}, {}, {} } };
    // Pin 0 in the pin list and in one list by direction and communication: only (2) gives { 0 },
    // {}, { 0 }, {}, {}, {}, a capture sink.
    const auto only = [&onePin] (std::size_t list)
    {
        auto lists = onePin;
        lists[list] = { 0 };
        return lists;
    };
    // A pin that is both sink and source goes into both lists of its direction. A failed range
    // query refuses the whole filter, even when pin 1 fails after pin 0 has matched, whereas an
    // unreadable name costs nothing. On sizes: a range of 84 bytes takes up 88, so the next one is
    // looked for there; 72 bytes are well formed but end before byte 80, where the technology
    // ends; 40 is below the 64 of a KSDATARANGE and stops the walk, hiding the good range after
    // it.
    const Case cases[] = {
        { "the driver's MIDI filter: sinks kept, bridges to the device left out",
          driverFilter,
          {},
          driverLists },
        { "render sink only",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK) },
          {},
          only (1) },
        { "capture sink only",
          { midiPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK) },
          {},
          only (2) },
        { "render source only",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SOURCE) },
          {},
          only (3) },
        { "both, capture",
          { midiPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BOTH) },
          {},
          Lists{ { { 0 }, {}, { 0 }, {}, { 0 }, {} } } },
        { "no communication",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_NONE),
            midiPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_NONE) },
          {},
          refused },
        { "bridge",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BRIDGE),
            midiPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BRIDGE) },
          {},
          refused },
        { "connectable pins without a passing range",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK, { other }) },
          {},
          refused },
        { "failed range query", driverFilter, PropertyFault{ KSPROPERTY_PIN_DATARANGES, -1 },
          refused },
        { "failed range query of a pin after a matching one", driverFilter,
          PropertyFault{ KSPROPERTY_PIN_DATARANGES, 1 }, refused },
        { "failed pin count", driverFilter, PropertyFault{ KSPROPERTY_PIN_CTYPES, -1 }, refused },
        { "communication unreadable: no pin can be connected", driverFilter,
          PropertyFault{ KSPROPERTY_PIN_COMMUNICATION, -1 }, refused },
        { "name unreadable: the pins still count", driverFilter,
          PropertyFault{ KSPROPERTY_PIN_NAME, -1 }, driverLists },
        { "passing range after one of odd size, found at its rounded offset",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK,
                     { midiRange (KSDATAFORMAT_SUBTYPE_MIDI_BUS, 84), standard }) },
          {},
          only (1) },
        { "standard range too short to carry its technology",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK,
                     { midiRange (KSDATAFORMAT_SUBTYPE_MIDI, 72) }) },
          {},
          refused },
        { "a malformed first range ends the walk before a passing one",
          { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK,
                     { midiRange (KSDATAFORMAT_SUBTYPE_MIDI, 40), standard }) },
          {},
          refused },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Empties the machine, so the filter of the previous case and its fault cannot affect this
        // one.
        SimulatedMachine::reset();
        const auto id = SimulatedMachine::plugIn (filterWith (1, c.pins));
        // The fault needs the filter's id, so it comes after plugging in, and it must be set
        // before the enumeration reads the pins.
        if (c.fault)
            SimulatedMachine::failProperty (id, KSPROPSETID_Pin, c.fault->property,
                                            ERROR_GEN_FAILURE, c.fault->pin);

        AudioFilterList enumeration;
        const auto& list = enumeration.list;
        // Stops the test on a mismatch, because GetFilter (0) is dereferenced below.
        ASSERT_EQ (list.GetFilterCount(), c.kept ? 1 : 0);
        // A refused filter must take its device record with it, so the two counts agree.
        EXPECT_EQ (list.GetDeviceCount(), c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        const Lists& lists = *c.kept;

        CKsMidiFilter* filter = list.GetFilter (0);
        EXPECT_EQ (std::string (filter->GetName()), audioInterfacePath (1));
        EXPECT_STREQ (filter->GetFriendlyName(), "Filter 1");
        EXPECT_TRUE (CKsIrpTarget::IsValidHandle (filter->GetHandle()));
        // The same pointer, not an equal copy: the filter list and its base list share one record.
        EXPECT_EQ (list.GetFilterRecord (0), list.GetDevice (0));
        EXPECT_EQ (pinIds (filter->m_listPins), lists[0]);
        EXPECT_EQ (pinIds (filter->m_listRenderSinkPins), lists[1]);
        EXPECT_EQ (pinIds (filter->m_listCaptureSinkPins), lists[2]);
        EXPECT_EQ (pinIds (filter->m_listRenderSourcePins), lists[3]);
        EXPECT_EQ (pinIds (filter->m_listCaptureSourcePins), lists[4]);
        EXPECT_EQ (pinIds (filter->m_listNoCommunicationPins), lists[5]);
    }
}

// Reads each record twice, directly by path and through an enumeration, and expects the same text
// both ways. A missing friendly name or service gives an empty string and does not keep the filter
// out of the list.
TEST_F (FilterListOnDriver, ReadsTheRecordOfEachInterfaceFromTheRegistryAndItsService)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> friendlyName;
        // Leads to ImagePath: the image path belongs to the service, so an empty service name
        // leaves it empty.
        std::string service;
        const char* expectedName;
        const char* expectedImage;
    };
    const Case cases[] = {
        { "name and service", std::string ("Tarvell"), "qlnusbmidi", "Tarvell",
          "\\SystemRoot\\system32\\drivers\\qlnusbmidi.sys" },
        { "no friendly name", std::nullopt, "qlnusbmidi", "",
          "\\SystemRoot\\system32\\drivers\\qlnusbmidi.sys" },
        { "no service", std::string ("Tarvell"), "", "Tarvell", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimulatedMachine::reset();
        auto spec = sim::FilterSpec::midi (audioInterfacePath (1), c.friendlyName,
                                           KSDATAFORMAT_SUBTYPE_MIDI);
        spec.service = c.service;
        SimulatedMachine::plugIn (spec);

        DeviceInterfaceInfo record;
        readDeviceInterfaceInfo (record, audioInterfacePath (1).c_str());
        EXPECT_EQ (std::string (record.DevicePath), audioInterfacePath (1));
        EXPECT_STREQ (record.FriendlyName, c.expectedName);
        EXPECT_STREQ (record.ImagePath, c.expectedImage);

        AudioFilterList enumeration;
        ASSERT_EQ (enumeration.list.GetFilterCount(), 1);
        EXPECT_STREQ (enumeration.list.GetFilter (0)->GetFriendlyName(), c.expectedName);
        EXPECT_STREQ (enumeration.list.GetFilterRecord (0)->ImagePath, c.expectedImage);
    }
}

// Plugs in an interface with a placeholder name, overwrites the FriendlyName value with raw bytes
// of a chosen type, then enumerates. The filter must be kept whatever the value holds; only its
// name may end up empty.
TEST_F (FilterListOnDriver, ReadsTheFriendlyNameOnlyAsTextAndAlwaysTerminated)
{
    // What the interface's key holds is outside the library's control.
    struct Case
    {
        const char* name;
        DWORD type;
        std::string bytes;
        std::string expected;
    };
    // The length 8 takes in the literal's terminator, while a plain "Tarvell" is stored without
    // one. 260 bytes are still read, with the last one given up for the terminator, but 300 are
    // too many and leave the name empty instead of cut.
    const Case cases[] = {
        { "terminated text", REG_SZ, std::string ("Tarvell", 8), "Tarvell" },
        { "text without its terminator", REG_SZ, "Tarvell", "Tarvell" },
        { "260 bytes without a terminator are cut to 259", REG_SZ, std::string (260, 'n'),
          std::string (259, 'n') },
        { "a number", REG_DWORD, std::string ("\x01\x02\x03\x04", 4), "" },
        { "binary bytes", REG_BINARY, std::string ("Tarvell", 8), "" },
        { "too long to read", REG_SZ, std::string (300, 'n'), "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimulatedMachine::reset();
        SimulatedMachine::plugIn (sim::FilterSpec::midi (audioInterfacePath (1), "placeholder",
                                                         KSDATAFORMAT_SUBTYPE_MIDI));

        const HDEVINFO set = SetupDiCreateDeviceInfoList (nullptr, nullptr);
        SP_DEVICE_INTERFACE_DATA data{};
        // SetupDi functions check cbSize and fail if it is not set beforehand.
        data.cbSize = sizeof (data);
        ASSERT_TRUE (SetupDiOpenDeviceInterfaceA (set, audioInterfacePath (1).c_str(), 0, &data));
        const HKEY key = SetupDiOpenDeviceInterfaceRegKey (set, &data, 0, KEY_WRITE);
        // This function reports failure with INVALID_HANDLE_VALUE, not with a null key.
        ASSERT_NE (key, reinterpret_cast<HKEY> (INVALID_HANDLE_VALUE));
        // Passes the exact byte count, without adding a terminator, so that unterminated text
        // reaches the registry as it is.
        EXPECT_EQ (RegSetValueExA (key, "FriendlyName", 0, c.type,
                                   reinterpret_cast<const BYTE*> (c.bytes.data()),
                                   DWORD (c.bytes.size())),
                   ERROR_SUCCESS);
        RegCloseKey (key);
        SetupDiDestroyDeviceInfoList (set);

        AudioFilterList enumeration;
        ASSERT_EQ (enumeration.list.GetFilterCount(), 1);
        EXPECT_EQ (std::string (enumeration.list.GetFilterRecord (0)->FriendlyName), c.expected);
        EXPECT_EQ (std::string (enumeration.list.GetFilter (0)->GetFriendlyName()), c.expected);
    }
}

// Windows treats interface paths as equal regardless of letter case, so two spellings are one
// device. Without the check the same filter would be opened and offered twice.
TEST_F (FilterListOnDriver, KeepsAnInterfaceListedTwiceInAnotherLetterCaseOnce)
{
    auto spec =
        sim::FilterSpec::midi (audioInterfacePath (1), "Tarvell", KSDATAFORMAT_SUBTYPE_MIDI);
    spec.alsoListedAs = { upperCase (audioInterfacePath (1)) };
    SimulatedMachine::plugIn (spec);
    SimulatedMachine::plugIn (
        filterWith (2, sim::FilterSpec::midi ("", {}, KSDATAFORMAT_SUBTYPE_MIDI).pins));
    // Makes sure of the premise: the system does list three entries, so the 2 below comes from the
    // library dropping one.
    ASSERT_EQ (
        listedAudioInterfaces(),
        (std::vector<std::string>{ audioInterfacePath (1), upperCase (audioInterfacePath (1)),
                                   audioInterfacePath (2) }));

    // The plain device list, which opens no filter, already has to drop the duplicate.
    CDeviceList records (KSCATEGORY_AUDIO);
    records.EnumerateDevices();
    EXPECT_EQ (records.GetDeviceCount(), 2);

    AudioFilterList enumeration;
    // The spelling listed first is the one kept.
    EXPECT_EQ (enumeration.keptPaths(),
               (std::vector<std::string>{ audioInterfacePath (1), audioInterfacePath (2) }));
    EXPECT_EQ (enumeration.list.GetDeviceCount(), 2);
}

// The limit counts kept filters, not listed interfaces. With 5 refused filters first, numbers 1 to
// 5 are passed over and 6 to 37 are kept; number 38 is the 33rd match and is left out.
TEST_F (FilterListOnDriver, KeepsNoMoreThan32FiltersAndRecords)
{
    struct Case
    {
        const char* name;
        int refusedFirst;
        int matching;
    };
    const Case cases[] = {
        { "33 matching filters", 0, 33 },
        { "refused filters do not take places", 5, 33 },
        { "exactly 32", 0, 32 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimulatedMachine::reset();
        std::vector<std::string> expected;
        int number = 1;
        // `number` runs on through both loops, so every filter gets a path of its own.
        for (int i = 0; i < c.refusedFirst; ++i, ++number)
            SimulatedMachine::plugIn (
                filterWith (number, { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BRIDGE) }));
        for (int i = 0; i < c.matching; ++i, ++number)
        {
            SimulatedMachine::plugIn (
                filterWith (number, { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK) }));
            // Enumeration follows the order of plugging in, so the first 32 matches are the ones
            // to expect.
            if (expected.size() < 32)
                expected.push_back (audioInterfacePath (number));
        }

        CDeviceList records (KSCATEGORY_AUDIO);
        records.EnumerateDevices();
        // This list does not look at pins, so refused filters count here: of the 38 interfaces in
        // the second case it records the first 32.
        EXPECT_EQ (records.GetDeviceCount(), 32);
        // 32 is the first index past the end and must give null instead of reading beyond the
        // array.
        EXPECT_EQ (records.GetDevice (32), nullptr);
        {
            // The inner scope destroys the enumeration, and with it the kept filters, before the
            // handles are checked below.
            AudioFilterList enumeration;
            EXPECT_EQ (enumeration.list.GetFilterCount(), 32);
            EXPECT_EQ (enumeration.list.GetDeviceCount(), 32);
            EXPECT_EQ (enumeration.keptPaths(), expected);
            EXPECT_EQ (enumeration.list.GetFilter (32), nullptr);
            EXPECT_EQ (enumeration.list.GetFilterRecord (32), nullptr);
        }
        EXPECT_EQ (platform::handlesOpenSince (checkpoint), std::vector<std::string>());
    }
}

TEST_F (FilterListOnDriver, SkipsAnInterfaceWhosePathDoesNotFitARecord)
{
    // A cut path would open another interface, or none.
    const std::string prefix = "\\\\?\\usb#vid_1235&pid_0200#";
    const std::string suffix = "#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
    // Fills the middle so that the whole path has exactly `length` characters; the length must be
    // at least that of prefix and suffix together.
    const auto pathOf = [&] (std::size_t length, char fill)
    { return prefix + std::string (length - prefix.size() - suffix.size(), fill) + suffix; };
    // 259 characters and a terminator take 260 bytes; one character more no longer fits.
    const auto fits = pathOf (259, 'a');
    const auto tooLong = pathOf (260, 'b');
    // A path that is too long comes first, so the one that fits is found only if the skip does not
    // end the enumeration.
    for (const auto& path : { tooLong, fits, pathOf (400, 'c'), pathOf (600, 'd') })
        SimulatedMachine::plugIn (sim::FilterSpec::midi (path, "Long", KSDATAFORMAT_SUBTYPE_MIDI));
    // All four are listed by the system, so the three that are absent below were left out by the
    // library.
    ASSERT_EQ (listedAudioInterfaces().size(), 4u);

    AudioFilterList enumeration;
    ASSERT_EQ (enumeration.keptPaths(), std::vector<std::string>{ fits });
    // Name and image must belong to the path that was kept, with nothing left over from the
    // skipped one before it.
    EXPECT_STREQ (enumeration.list.GetFilterRecord (0)->FriendlyName, "Long");
    EXPECT_STREQ (enumeration.list.GetFilterRecord (0)->ImagePath,
                  "\\SystemRoot\\system32\\drivers\\qlnusbmidi.sys");
}

TEST_F (FilterListOnDriver, LeavesOutAnInterfaceThatCannotBeOpenedAndSaysWhy)
{
    const std::string stale =
        "\\\\?\\usb#vid_1235&pid_0300#gone#{6994ad04-93ef-11d0-a3cc-00a0c9223196}";
    auto spec =
        sim::FilterSpec::midi (audioInterfacePath (1), "Tarvell", KSDATAFORMAT_SUBTYPE_MIDI);
    // The system lists this path, but there is no filter to open behind it, as with a device that
    // has just gone.
    spec.alsoListedAs = { stale };
    SimulatedMachine::plugIn (spec);

    // Has to exist before the enumeration, which opens the filters and writes the message while it
    // runs.
    StandInDebugOutputCapture output;
    AudioFilterList enumeration;
    EXPECT_EQ (enumeration.keptPaths(), std::vector<std::string>{ audioInterfacePath (1) });
    // Exactly one line: the interface that opens writes nothing. Error 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ (output.lines(),
               std::vector<std::string>{ "CKsFilter::Instantiate: CreateFile failed for device "
                                         + stale + ".  ErrorCode = 0x00000002" });
}

// Covers the three ways a filter handle must be closed: the filter is refused for its pins, a
// query fails halfway, or a kept filter loses its last reference.
TEST_F (FilterListOnDriver, LeavesNoHandleOpenOnceTheLastReferenceIsGivenBack)
{
    const auto synth = SimulatedMachine::plugIn (
        sim::FilterSpec::midi (audioInterfacePath (1), "Tarvell", KSDATAFORMAT_SUBTYPE_MIDI));
    SimulatedMachine::plugIn (
        filterWith (2, { midiPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BRIDGE) }));
    const auto failing = SimulatedMachine::plugIn (
        sim::FilterSpec::midi (audioInterfacePath (3), "Failing", KSDATAFORMAT_SUBTYPE_MIDI));
    // Pin 2 fails after pin 0 has passed, so the filter is given up when some of its pins have
    // already been read.
    SimulatedMachine::failProperty (failing, KSPROPSETID_Pin, KSPROPERTY_PIN_DATARANGES,
                                    ERROR_GEN_FAILURE, 2);

    // As the port layer does: take a reference to a kept filter, open a pin instance on it and
    // let the list go.
    CKsMidiFilter* kept = nullptr;
    {
        AudioFilterList enumeration;
        ASSERT_EQ (enumeration.keptPaths(), std::vector<std::string>{ audioInterfacePath (1) });
        kept = enumeration.list.GetFilter (0);
        // Must come before the end of the scope: the list gives back its own reference there, and
        // without this one the filter would be destroyed and `kept` would dangle.
        kept->AddRef();
    }
    // The pin belongs to the filter and is not released separately here.
    CKsPin* render = findPin (kept, directks::renderSinkList, 0);
    ASSERT_NE (render, nullptr);
    ASSERT_EQ (render->Instantiate (FALSE), S_OK);
    ASSERT_EQ (render->SetState (KSSTATE_ACQUIRE), S_OK);
    // Shows that the instance is open in the driver and that the state change arrived, so the
    // empty list at the end means something.
    EXPECT_EQ (SimulatedMachine::pinInstances (synth, 0), std::vector<KSSTATE>{ KSSTATE_ACQUIRE });
    EXPECT_EQ (platform::handlesOpenSince (checkpoint).size(), 2u); // the filter and its pin

    // 0 shows that this was the last reference. Releasing the filter must also close the pin
    // instance still open on it.
    EXPECT_EQ (kept->Release(), 0);
    EXPECT_EQ (platform::handlesOpenSince (checkpoint), std::vector<std::string>());
    EXPECT_EQ (SimulatedMachine::pinInstances (synth, 0), std::vector<KSSTATE>());
}

TEST_F (FilterListOnDriver, RemovingADeviceGivesBackItsFilterAndFreesItsRecordOnce)
{
    for (int number : { 1, 2 })
        SimulatedMachine::plugIn (sim::FilterSpec::midi (audioInterfacePath (number), "Tarvell",
                                                         KSDATAFORMAT_SUBTYPE_MIDI));
    AudioFilterList enumeration;
    auto& list = enumeration.list;
    ASSERT_EQ (list.GetFilterCount(), 2);
    // Taken as a baseline, so the check below needs only the difference: one handle fewer for the
    // filter removed.
    const auto openBefore = platform::handlesOpenSince (checkpoint).size();

    // The list's records are shared with its base list, which alone frees them.
    list.RemoveDevice (const_cast<DeviceInterfaceInfo*> (list.GetFilterRecord (0)));
    // Removal empties the slot and does not close the gap: the second filter stays at index 1 and
    // both counts stay at 2. Code that loops up to a count must therefore expect null entries.
    EXPECT_EQ (list.GetFilter (0), nullptr);
    EXPECT_EQ (list.GetFilterRecord (0), nullptr);
    EXPECT_EQ (std::string (list.GetFilter (1)->GetName()), audioInterfacePath (2));
    EXPECT_EQ (list.GetFilterCount(), 2);
    EXPECT_EQ (list.GetDeviceCount(), 2);
    EXPECT_EQ (platform::handlesOpenSince (checkpoint).size(), openBefore - 1);

    // Slot 0 now gives a null record, which a null argument would equal. The call must leave the
    // remaining filter alone.
    list.RemoveDevice (nullptr);
    EXPECT_NE (list.GetFilter (1), nullptr);
}
