// The synchronous request helper against the simulated driver: what the driver answers, at once
// or after the request pended, and how that becomes a status and a byte count.
#include "KsDriverTest.h"

#include <cstring>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;

namespace
{
using SyncIoctlOnDriver = KsDriverTest;

// A music range of 96 bytes after the KSMULTIPLE_ITEM.
constexpr ULONG rangesReplySize = 8 + 96;

// Each request built here is a GET on pin 0; the empty braces zero whatever is not assigned, so no
// stray stack bytes reach the driver.
KSP_PIN pinRequest (ULONG property)
{
    KSP_PIN request{};
    request.Property.Set = KSPROPSETID_Pin;
    request.Property.Id = property;
    request.Property.Flags = KSPROPERTY_TYPE_GET;
    request.PinId = 0;
    return request;
}

/** A machine with one standard MIDI filter, opened; the driver answers its properties at once
    or later, and fails `property` of every pin with `fault` unless that is ERROR_SUCCESS. */
struct FilterUnderTest
{
    // The answer mode and the fault are set in the body, after the initialisers have plugged the
    // filter in and opened it. Opening therefore runs without them, and they apply only to what a
    // test asks afterwards.
    explicit FilterUnderTest (bool answeredLater = false, ULONG property = 0,
                              DWORD fault = ERROR_SUCCESS)
        : id (plugInAfresh())
        , opened (audioInterfacePath (1))
    {
        SimulatedMachine::answerPropertiesLater (id, answeredLater);
        // With ERROR_SUCCESS no fault is installed and `property` is ignored, so a table row with
        // that value gets the simulated driver's own answer.
        if (fault != ERROR_SUCCESS)
            SimulatedMachine::failProperty (id, KSPROPSETID_Pin, property, fault);
    }

    // The reset has to come before the plug-in: each table row builds a new fixture, and all of
    // them use the same interface path.
    static sim::FilterId plugInAfresh()
    {
        SimulatedMachine::reset();
        return SimulatedMachine::plugIn (
            sim::FilterSpec::midi (audioInterfacePath (1), "Tarvell", KSDATAFORMAT_SUBTYPE_MIDI));
    }

    // `id` must stay declared before `opened`. Members are initialised in declaration order, and
    // the filter has to be plugged in before its path can be opened.
    sim::FilterId id;
    OpenedFilter opened;
};
} // namespace

// The same driver error means different things with and without an output buffer. For a size
// query, "more data" and "insufficient buffer" count as success and the byte count is the size
// reported; with a buffer they are failures and the count is 0. Each rule is tried with an
// immediate answer and with a pending one.
TEST_F (SyncIoctlOnDriver, MapsEveryAnswerOfTheDriverToAStatusAndAByteCount)
{
    struct Case
    {
        const char* name;
        ULONG property;
        ULONG outSize; // 0 asks for the size
        DWORD fault;   // ERROR_SUCCESS: the driver's own answer
        bool answeredLater;
        HRESULT expected;
        ULONG expectedBytes;
    };
    // The full ranges reply takes 8 + 96 = 104 bytes, so a 16-byte buffer is too small and the
    // driver itself refuses it. A size query failed with "insufficient buffer" yields S_OK with 0
    // bytes here: success alone does not promise a usable size, and callers have to check the
    // count too.
    const Case cases[] = {
        { "immediate success", KSPROPERTY_PIN_CTYPES, 4, ERROR_SUCCESS, false, S_OK, 4 },
        { "size query answered \"more data\"", KSPROPERTY_PIN_DATARANGES, 0, ERROR_SUCCESS, false,
          S_OK, rangesReplySize },
        { "size query answered \"insufficient buffer\"", KSPROPERTY_PIN_DATARANGES, 0,
          ERROR_INSUFFICIENT_BUFFER, false, S_OK, 0 },
        { "\"more data\" with an output buffer", KSPROPERTY_PIN_DATARANGES, 16, ERROR_MORE_DATA,
          false, E_FAIL, 0 },
        { "\"insufficient buffer\" with an output buffer", KSPROPERTY_PIN_DATARANGES, 16,
          ERROR_SUCCESS, false, E_FAIL, 0 },
        { "any other failure", KSPROPERTY_PIN_DATARANGES, rangesReplySize, ERROR_GEN_FAILURE, false,
          E_FAIL, 0 },
        { "pending, then success", KSPROPERTY_PIN_DATARANGES, rangesReplySize, ERROR_SUCCESS, true,
          S_OK, rangesReplySize },
        { "pending size query, then \"more data\"", KSPROPERTY_PIN_DATARANGES, 0, ERROR_SUCCESS,
          true, S_OK, rangesReplySize },
        { "pending, then \"insufficient buffer\"", KSPROPERTY_PIN_DATARANGES, 16, ERROR_SUCCESS,
          true, E_FAIL, 0 },
        { "pending, then failure", KSPROPERTY_PIN_CTYPES, 4, ERROR_GEN_FAILURE, true, E_FAIL, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FilterUnderTest f (c.answeredLater, c.property, c.fault);
        // An assertion rather than an expectation, because the filter is dereferenced below; it
        // ends the whole test, not just this row.
        ASSERT_EQ (f.opened.status, S_OK);

        KSP_PIN request = pinRequest (c.property);
        unsigned char reply[rangesReplySize] = {};
        // 99 is no row's expected count, so a call that returns without writing the count is
        // noticed, also where 0 is expected.
        ULONG bytes = 99;
        // A size query passes a null buffer together with length 0.
        EXPECT_EQ (CKsIrpTarget::SyncIoctl (f.opened.filter->GetHandle(), IOCTL_KS_PROPERTY,
                                            &request, sizeof (request),
                                            c.outSize > 0 ? reply : nullptr, c.outSize, &bytes),
                   c.expected);
        EXPECT_EQ (bytes, c.expectedBytes);

        if (SUCCEEDED (c.expected) && c.outSize > 0)
        {
            ULONG first = 0;
            // The pin count is a bare ULONG at offset 0. A ranges reply starts with
            // KSMULTIPLE_ITEM, whose first four bytes are the total size (104) and whose next four
            // are the number of ranges (1), hence offset 4. Copying the bytes avoids a cast from a
            // char buffer.
            std::memcpy (&first, reply + (c.property == KSPROPERTY_PIN_CTYPES ? 0 : 4), 4);
            EXPECT_EQ (first, c.property == KSPROPERTY_PIN_CTYPES ? 4u : 1u); // pins, ranges
        }
    }
}

// Two kinds of bad handle end in E_FAIL. INVALID_HANDLE_VALUE and null are recognisable by value
// and produce the debug message; a closed handle or one of an unplugged filter looks ordinary, so
// the request simply fails, without a message and with a count of 0.
TEST_F (SyncIoctlOnDriver, RefusesHandlesThatNameNoOpenFilter)
{
    struct Case
    {
        const char* name;
        int handleKind; // 0 invalid, 1 null, 2 closed, 3 of a filter unplugged since
        bool printsInvalidHandle;
    };
    const Case cases[] = {
        { "INVALID_HANDLE_VALUE", 0, true },
        { "null", 1, true },
        { "a handle closed already", 2, false },
        { "a filter unplugged since it was opened", 3, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FilterUnderTest f;
        ASSERT_EQ (f.opened.status, S_OK);

        // The value is copied before Close, so the request is still made with the old handle
        // whatever the filter object holds afterwards.
        HANDLE handle = f.opened.filter->GetHandle();
        if (c.handleKind == 0)
            handle = INVALID_HANDLE_VALUE;
        else if (c.handleKind == 1)
            handle = nullptr;
        else if (c.handleKind == 2)
            f.opened.filter->Close();
        else
            SimulatedMachine::unplug (f.id);

        // Created after the set-up and anew for each row, so the lines compared below belong to
        // the request alone.
        StandInDebugOutputCapture output;
        KSP_PIN request = pinRequest (KSPROPERTY_PIN_CTYPES);
        ULONG value = 0;
        ULONG bytes = 99;
        EXPECT_EQ (CKsIrpTarget::SyncIoctl (handle, IOCTL_KS_PROPERTY, &request, sizeof (request),
                                            &value, sizeof (value), &bytes),
                   E_FAIL);
        EXPECT_EQ (output.lines(),
                   c.printsInvalidHandle
                       ? std::vector<std::string>{ "CKsIrpTarget::SyncIoctl Invalid Handle" }
                       : std::vector<std::string>());
        // The byte count is pinned down only for handles that look valid; for the two recognisable
        // values the test leaves it open.
        if (!c.printsInvalidHandle)
        {
            EXPECT_EQ (bytes, 0u);
        }
    }
}

// The first request asks for the size, the second fetches that many bytes. In the failing rows the
// size query comes back as S_OK with 0 bytes, as in the first test; 0 is less than the 8-byte
// header, so the read must end in E_FAIL and leave the reply empty.
TEST_F (SyncIoctlOnDriver, ReadsMultipleItemPropertiesInTwoRequestsAtOnceOrLater)
{
    struct Case
    {
        const char* name;
        bool answeredLater;
        DWORD sizeQueryFault;
        HRESULT expected;
        ULONG expectedSize;
    };
    const Case cases[] = {
        { "answered at once", false, ERROR_SUCCESS, S_OK, rangesReplySize },
        { "answered later", true, ERROR_SUCCESS, S_OK, rangesReplySize },
        { "a size too small for the header", false, ERROR_INSUFFICIENT_BUFFER, E_FAIL, 0 },
        { "a size too small for the header, later", true, ERROR_INSUFFICIENT_BUFFER, E_FAIL, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FilterUnderTest f (c.answeredLater, KSPROPERTY_PIN_DATARANGES, c.sizeQueryFault);
        ASSERT_EQ (f.opened.status, S_OK);

        CKsPropertyReply reply;
        EXPECT_EQ (f.opened.filter->GetPinPropertyMulti (0, KSPROPSETID_Pin,
                                                         KSPROPERTY_PIN_DATARANGES, reply),
                   c.expected);
        EXPECT_EQ (reply.GetSize(), c.expectedSize);
        // The argument 8 is an upper bound on the count. The call is also made on the reply of a
        // failed read, which must then count 0 items.
        EXPECT_EQ (reply.GetItems().boundedCount (8), c.expectedSize > 0 ? 1u : 0u);
    }
}

TEST_F (SyncIoctlOnDriver, FindsTheSameFiltersWhenTheDriverAnswersEveryPropertyLater)
{
    const FilterUnderTest f (true);

    // The requests really pend.
    {
        const auto& opened = f.opened;
        KSP_PIN request = pinRequest (KSPROPERTY_PIN_CTYPES);
        OVERLAPPED overlapped{};
        // An auto-reset event, initially unsignalled, so the wait below can end only through the
        // completion.
        overlapped.hEvent = CreateEventA (nullptr, FALSE, FALSE, nullptr);
        ULONG value = 0;
        DWORD bytes = 0;
        EXPECT_FALSE (DeviceIoControl (opened.filter->GetHandle(), IOCTL_KS_PROPERTY, &request,
                                       sizeof (request), &value, sizeof (value), &bytes,
                                       &overlapped));
        // The error code has to be read directly after the call, before another API call can
        // replace it.
        EXPECT_EQ (GetLastError(), DWORD (ERROR_IO_PENDING));
        // The request, the value and the OVERLAPPED are locals of this block, so the completion
        // must arrive before they go out of scope. The ten-second limit keeps a lost completion
        // from hanging the test.
        EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 10000), WAIT_OBJECT_0);
        CloseHandle (overlapped.hEvent);
    }

    AudioFilterList enumeration;
    ASSERT_EQ (enumeration.keptPaths(), std::vector<std::string>{ audioInterfacePath (1) });
    CKsPin* render = findPin (enumeration.list.GetFilter (0), directks::renderSinkList, 0);
    CKsPin* capture = findPin (enumeration.list.GetFilter (0), 0, 0);
    // Both pointers are checked before the lines below dereference them.
    ASSERT_NE (render, nullptr);
    ASSERT_NE (capture, nullptr);
    EXPECT_EQ (render->GetPinId(), 0u);
    EXPECT_EQ (capture->GetPinId(), 2u);
    // These counts are read from property replies that pended, so they come out right only if the
    // code waited for each completion.
    EXPECT_EQ (render->GetDescriptor().DataRangesCount, 1u);
    EXPECT_EQ (render->GetDescriptor().InterfacesCount, 1u);
    EXPECT_EQ (render->GetDescriptor().MediumsCount, 1u);
    EXPECT_EQ (render->GetDescriptor().CInstances.PossibleCount, 1u);
}
