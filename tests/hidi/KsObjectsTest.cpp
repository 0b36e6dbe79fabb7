// The kernel-streaming objects on their own, without a driver behind them.
#include "KsTestBytes.h"

#include "hidi/directks/filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace tarvell::test;

namespace
{
/** A pin whose descriptor the test sets instead of a driver. */
class DescribedPin : public CKsPin
{
public:
    // Without a filter there is no driver to ask, so the two values set here are what
    // ClassifyPins() goes by.
    DescribedPin (KSPIN_DATAFLOW dataFlow, KSPIN_COMMUNICATION communication)
        : CKsPin (nullptr, 0, nullptr)
    {
        m_Descriptor.DataFlow = dataFlow;
        m_Descriptor.Communication = communication;
    }
};

/** A filter that is never opened; it owns the pins added to it. */
struct UnopenedFilter
{
    // Members are initialized in the order of their declaration. If `status` came after `filter`,
    // its E_FAIL would overwrite the result that the constructor of the filter had just stored.
    HRESULT status = E_FAIL;
    CKsFilter* filter = new CKsFilter ("\\\\?\\unopened#filter", &status);

    ~UnopenedFilter() { filter->Release(); }

    // Adds the pin to the filter's full list only. A test has to call ClassifyPins() afterwards
    // before the pin turns up in the render or capture lists, and must not delete the pin itself.
    CKsPin* addPin (KSPIN_DATAFLOW dataFlow, KSPIN_COMMUNICATION communication)
    {
        auto* pin = new DescribedPin (dataFlow, communication);
        filter->m_listPins.AddTail (pin);
        return pin;
    }
};

// Compares addresses, not contents, so two pins with the same descriptor are still told apart. An
// empty list has a null head and gives false.
bool holds (const TList<CKsPin>& list, const CKsPin* pin)
{
    for (auto* node = list.GetHead(); node != nullptr; node = node->pNext)
        if (node->pData == pin)
            return true;
    return false;
}
} // namespace

// Data flow chooses between render and capture, communication between sink and source. A pin that
// can be both goes into two lists, one without communication into a list of its own, and a bridge
// pin into none of the five. Each case holds a single pin and is checked against all five lists,
// so a pin filed in one list too many fails as surely as a missing one.
TEST (KsFilter, ClassifiesPinsByDataFlowAndCommunication)
{
    struct Case
    {
        const char* name;
        KSPIN_DATAFLOW dataFlow;
        KSPIN_COMMUNICATION communication;
        bool renderSink, renderSource, captureSink, captureSource, noCommunication;
    };
    const Case cases[] = {
        { "render sink", KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK, true, false, false, false,
          false },
        { "render source", KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SOURCE, false, true, false, false,
          false },
        { "render both", KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BOTH, true, true, false, false,
          false },
        { "capture sink", KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK, false, false, true, false,
          false },
        { "capture source", KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SOURCE, false, false, false,
          true, false },
        { "capture both", KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BOTH, false, false, true, true,
          false },
        { "no communication", KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_NONE, false, false, false,
          false, true },
        { "bridge", KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BRIDGE, false, false, false, false,
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new filter for each case keeps the lists free of pins from earlier cases.
        UnopenedFilter f;
        ASSERT_EQ (f.status, S_OK);
        const CKsPin* pin = f.addPin (c.dataFlow, c.communication);

        EXPECT_EQ (f.filter->ClassifyPins(), S_OK);
        EXPECT_EQ (holds (f.filter->m_listRenderSinkPins, pin), c.renderSink);
        EXPECT_EQ (holds (f.filter->m_listRenderSourcePins, pin), c.renderSource);
        EXPECT_EQ (holds (f.filter->m_listCaptureSinkPins, pin), c.captureSink);
        EXPECT_EQ (holds (f.filter->m_listCaptureSourcePins, pin), c.captureSource);
        EXPECT_EQ (holds (f.filter->m_listNoCommunicationPins, pin), c.noCommunication);
    }
}

// Selector 1 reads the render sink list, while 0 and 2 both read the capture sink list. That list
// holds capture1 and then capture2, in the order they were added, so index 1 under selector 2
// gives capture2 and index 2 is past the end. A negative index and a null filter give null as
// well, so callers can test the result alone.
TEST (KsFilter, FindPinCountsFromTheHeadOfTheSelectedList)
{
    UnopenedFilter f;
    CKsPin* render = f.addPin (KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK);
    CKsPin* capture1 = f.addPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK);
    CKsPin* capture2 = f.addPin (KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BOTH);
    ASSERT_EQ (f.filter->ClassifyPins(), S_OK);

    EXPECT_EQ (findPin (f.filter, 1, 0), render);
    EXPECT_EQ (findPin (f.filter, 1, 1), nullptr);
    EXPECT_EQ (findPin (f.filter, 0, 0), capture1);
    EXPECT_EQ (findPin (f.filter, 2, 1), capture2);
    EXPECT_EQ (findPin (f.filter, 0, 2), nullptr);
    EXPECT_EQ (findPin (f.filter, 1, -1), nullptr);
    EXPECT_EQ (findPin (nullptr, 1, 0), nullptr);
}

// The longest path accepted has 259 characters, which with the terminating zero makes 260. One
// character more is refused as a whole instead of being cut short, and the name then stays empty.
TEST (KsFilter, TakesOnlyPathsThatFitItsName)
{
    struct Case
    {
        const char* name;
        std::string path;
        bool isNull;
        HRESULT status;
    };
    const Case cases[] = {
        { "null", "", true, E_INVALIDARG },
        { "259 characters", std::string (259, 'p'), false, S_OK },
        { "260 characters", std::string (260, 'p'), false, E_INVALIDARG },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // S_FALSE is not expected in any case, so a constructor that forgot to write the status
        // would be noticed.
        HRESULT status = S_FALSE;
        auto* filter = new CKsFilter (c.isNull ? nullptr : c.path.c_str(), &status);
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (std::string (filter->GetName()), c.status == S_OK ? c.path : std::string());
        // Constructing a filter does not open it, even when the path is accepted; that takes
        // Instantiate().
        EXPECT_FALSE (CKsIrpTarget::IsValidHandle (filter->GetHandle()));
        // A filter whose constructor reported an error is still an object with one reference, and
        // has to be released like the others.
        filter->Release();
    }
}

// Both calls return the new count: AddRef() goes from 1 to 2 and Release() back to 1. The
// remaining reference is given back by the destructor of UnopenedFilter.
TEST (KsFilter, StaysAliveUntilItsLastReferenceIsGivenBack)
{
    UnopenedFilter f;
    EXPECT_EQ (f.filter->AddRef(), 2);
    EXPECT_EQ (f.filter->Release(), 1);
    EXPECT_EQ (f.filter->GetRefCount(), 1);
}

// With nothing to close, the call reports success and leaves the variable alone, so null stays
// null. After a real close it stores INVALID_HANDLE_VALUE in the caller's variable, so a second
// call on that variable would take the first path and not close the handle twice.
TEST (KsIrpTarget, SafeCloseHandleClosesOnlyValidHandles)
{
    HANDLE invalid = INVALID_HANDLE_VALUE;
    EXPECT_TRUE (CKsIrpTarget::SafeCloseHandle (invalid));
    EXPECT_EQ (invalid, INVALID_HANDLE_VALUE);

    HANDLE none = nullptr;
    EXPECT_TRUE (CKsIrpTarget::SafeCloseHandle (none));
    EXPECT_EQ (none, nullptr);

    // CreateEventA() reports failure as null, which IsValidHandle() refuses, so the assertion
    // below also covers a failed creation.
    HANDLE event = CreateEventA (nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE (CKsIrpTarget::IsValidHandle (event));
    EXPECT_TRUE (CKsIrpTarget::SafeCloseHandle (event));
    EXPECT_EQ (event, INVALID_HANDLE_VALUE);
}

// Win32 functions report a missing handle in two ways, CreateFile as INVALID_HANDLE_VALUE and
// CreateEvent as null. Both have to end in E_FAIL.
TEST (KsIrpTarget, RefusesRequestsOnAnInvalidHandle)
{
    ULONG bytes = 99;
    for (HANDLE handle : { INVALID_HANDLE_VALUE, HANDLE (nullptr) })
        EXPECT_EQ (
            CKsIrpTarget::SyncIoctl (handle, IOCTL_KS_PROPERTY, nullptr, 0, nullptr, 0, &bytes),
            E_FAIL);
}

TEST (KsPin, KeepsOnlyCreationRequestsThatHoldAWholeConnection)
{
    CKsPin pin (nullptr, 0, nullptr);
    // A creation request is a KSPIN_CONNECT with its data format directly behind it, hence one
    // buffer for both.
    unsigned char request[sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT)] = {};
    const auto* connect = reinterpret_cast<const KSPIN_CONNECT*> (request);

    EXPECT_EQ (pin.SetPinConnect (nullptr, sizeof (request)), E_INVALIDARG);
    // One byte short of the structure is refused, while exactly its size is accepted below. The
    // two calls together fix the limit.
    EXPECT_EQ (pin.SetPinConnect (connect, ULONG (sizeof (KSPIN_CONNECT) - 1)), E_INVALIDARG);
    // Neither refused call may leave a request behind.
    EXPECT_EQ (pin.GetPinConnect(), nullptr);
    EXPECT_EQ (pin.SetPinConnect (connect, ULONG (sizeof (KSPIN_CONNECT))), S_OK);
    EXPECT_EQ (pin.GetPinConnectSize(), sizeof (KSPIN_CONNECT));
    EXPECT_NE (pin.GetPinConnect(), connect); // a copy
}

// S_OK here means only that nothing went wrong. Code that needs an open pin must look at the
// handle too.
TEST (KsPin, WithoutACreationRequestInstantiatesNothing)
{
    CKsPin pin (nullptr, 0, nullptr);
    EXPECT_EQ (pin.Instantiate (FALSE), S_OK);
    EXPECT_FALSE (CKsIrpTarget::IsValidHandle (pin.GetHandle()));
}

TEST (KsPin, AMidiPinWithoutDataRangesFailsItsCreationCleanly)
{
    HRESULT status = S_OK;
    CKsMidiPin pin (nullptr, 3, &status);
    // The value 1 is S_FALSE, which SUCCEEDED() accepts. A caller that wants a completely read pin
    // has to compare with S_OK.
    EXPECT_EQ (status, 1); // nothing could be read without a filter
    EXPECT_EQ (pin.GetDescriptor().DataRangesCount, 0u);
    EXPECT_EQ (pin.GetDescriptor().DataRanges, nullptr);

    // The creation request takes its format from a data range. With none there, Instantiate() must
    // fail before it stores a request or opens a handle.
    EXPECT_TRUE (FAILED (pin.Instantiate (FALSE)));
    EXPECT_EQ (pin.GetPinConnect(), nullptr);
    EXPECT_FALSE (CKsIrpTarget::IsValidHandle (pin.GetHandle()));
}

// The installed data-range test is process-wide, so this runs in a child process of its own.
TEST (DataRangeSelectionDeathTest, AcceptsStandardRangesUntilThePrivateTestIsInstalled)
{
    // The threadsafe style loads the binary afresh for the child. The checks on the state at load
    // therefore hold even if another test in this process has installed something before.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const ExactBytes standard (multipleItem (1, musicRange (96, guids::midi)));
            const ExactBytes private2 (
                multipleItem (2, rangeList ({ musicRange (96, guids::other),
                                              musicRange (96, guids::privateMidi2) })));
            const auto matches = [] (const ExactBytes& reply)
            {
                // The reply starts with an 8-byte header: the total size at offset 0 and the
                // number of ranges at offset 4. For one range of 96 bytes the reply has 104 bytes,
                // so the search gets a count of 1 and 96 bytes to look through.
                return FindMatchingDataRange (
                    reinterpret_cast<const KSDATARANGE*> (reply.data() + 8),
                    directks::readLittleEndian32 (reply.data() + 4), reply.size() - 8);
            };

            int failures = 0;
            const auto expect = [&failures] (bool holds, const char* what)
            {
                if (!holds)
                {
                    // The parent sees the child's output and exit code but not its test reports,
                    // so failures are printed here and counted for std::exit().
                    std::fprintf (stderr, "failed: %s\n", what);
                    ++failures;
                }
            };
            expect (matches (standard), "standard range accepted at load");
            expect (!matches (private2), "private range refused at load");

            SetDataRangeFilter (IsPrivateMidiDataRange);
            expect (!matches (standard), "standard range refused after the start");
            expect (matches (private2), "private range accepted after the start");

            SetDataRangeFilter (nullptr);
            expect (matches (private2), "a null test keeps the installed one");
            std::exit (failures);
        },
        testing::ExitedWithCode (0), "");
}

// The port layer installs the private test while enumerations may run on other threads.
TEST (DataRangeSelectionDeathTest, CanBeReadWhileThePrivateTestIsInstalled)
{
    // The outcome of a single search depends on timing, so none is checked. What counts is that
    // both threads finish and the child exits with 0; a crash or an aborting sanitizer report
    // makes the test fail.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            const ExactBytes reply (multipleItem (1, musicRange (96, guids::privateMidi1)));
            const auto* first = reinterpret_cast<const KSDATARANGE*> (reply.data() + 8);

            std::thread enumerating (
                [first, &reply]
                {
                    for (int i = 0; i < 2000; ++i)
                        FindMatchingDataRange (first, 1, reply.size() - 8);
                });
            std::thread starting (
                []
                {
                    // Alternating between the two tests makes each call store a different function
                    // from the one before, beginning with the private one.
                    for (int i = 0; i < 2000; ++i)
                        SetDataRangeFilter (i % 2 == 0 ? IsPrivateMidiDataRange : IsMidiDataRange);
                });
            enumerating.join();
            starting.join();
            std::exit (0);
        },
        testing::ExitedWithCode (0), "");
}
