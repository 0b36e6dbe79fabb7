/*
 * Gives each driver test a private world and takes it down again. SetUp() points the registry at a
 * folder of its own, empties the simulated machine and marks the open handles; TearDown() compares
 * against that mark before it clears up. Tests that change process-wide state pass their body to
 * inOwnProcess(), whose child reports failed checks through standard error and its exit code. The
 * free functions build filter and pin specifications to plug in, and read back what SetupAPI lists
 * and what the driver logged.
 */
#include "KsDriverTest.h"

#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace tarvell::test
{
//==============================================================================
void KsDriverTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process: several checkouts may run their suites on one machine at once.
    folder = std::filesystem::path (::testing::TempDir())
             / ("hidi-driver-" + std::to_string (static_cast<long> (getpid())))
             / (std::string (info->test_suite_name()) + "." + info->name());
    // The same folder can exist already, for instance when a test is repeated within one process,
    // so an old registry store is removed first.
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    // Set before reloadRegistry(), so that the reload takes place with this test's path in the
    // environment.
    setenv ("TARVELL_REGISTRY", (folder / "registry.txt").string().c_str(), 1);
    platform::reloadRegistry();
    sim::SimulatedMachine::reset();
    // The result is dropped on purpose: faults noted before this point do not belong to the test.
    // The checkpoint follows last, so handles opened earlier are not counted as leaks.
    platform::takeHandleFaults();
    checkpoint = platform::handleCheckpoint();
}

void KsDriverTest::TearDown()
{
    // The test body has returned by now, so its local filters and pins have already been
    // destroyed. Both checks come before reset(), while the machine is still as the test left it.
    EXPECT_EQ (platform::handlesOpenSince (checkpoint), std::vector<std::string>());
    EXPECT_EQ (platform::takeHandleFaults(), std::vector<std::string>());
    sim::SimulatedMachine::reset();
    std::error_code ignored;
    // This removes the folder of the whole process; the next SetUp() creates it again. The error
    // code overload keeps a failed removal from throwing.
    std::filesystem::remove_all (folder.parent_path(), ignored);
}

namespace
{
/** Runs `body` and ends the process: exit code 0 when no check failed. A child's own reports
    do not reach the parent, so the failed checks go to standard error, which the death test
    shows. */
[[noreturn]] void runAndExit (const std::function<void()>& body,
                              const std::filesystem::path& folderToRemove)
{
    ::testing::TestPartResultArray results;
    {
        // The inner block ends the interception before the results are read. `results` is declared
        // outside it because the reporter writes into it until then.
        const ::testing::ScopedFakeTestPartResultReporter reporter (
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    int failures = 0;
    for (int i = 0; i < results.size(); ++i)
    {
        const auto& result = results.GetTestPartResult (i);
        if (!result.failed())
            continue;
        ++failures;
        std::fprintf (stderr, "%s:%d: %s\n",
                      result.file_name() != nullptr ? result.file_name() : "?",
                      result.line_number(), result.message());
    }
    std::error_code ignored;
    std::filesystem::remove_all (folderToRemove, ignored);
    // std::exit() does not unwind the stack, so TearDown() does not run in the child. That is why
    // the folder is removed just above.
    std::exit (failures == 0 ? 0 : 1);
}
} // namespace

void KsDriverTest::inOwnProcess (const std::function<void()>& body) const
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The threadsafe style starts the test binary again for the child, which runs SetUp() itself.
    // It therefore has its own process id and folder, and removes that one, not the parent's.
    EXPECT_EXIT (runAndExit (body, folder.parent_path()), ::testing::ExitedWithCode (0), "");
}

//==============================================================================
std::string audioInterfacePath (int number)
{
    char text[160];
    // The number appears twice: 1 gives "pid_0101" and "0001", 10 gives "pid_010a" and "0010".
    std::snprintf (text, sizeof (text),
                   "\\\\?\\usb#vid_1235&pid_0%03x&mi_00#7&2a3e9b1&0&%04d#"
                   "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global",
                   0x100 + number, number);
    return text;
}

sim::DataRange midiRange (const GUID& subFormat, ULONG formatSize)
{
    sim::DataRange range;
    range.subFormat = subFormat;
    range.formatSize = formatSize;
    return range;
}

sim::PinSpec midiPin (KSPIN_DATAFLOW dataFlow, KSPIN_COMMUNICATION communication,
                      std::vector<sim::DataRange> ranges)
{
    sim::PinSpec pin;
    pin.dataFlow = dataFlow;
    pin.communication = communication;
    pin.dataRanges = std::move (ranges);
    // The names take the application's side: data flowing into the pin is MIDI output.
    pin.name = dataFlow == KSPIN_DATAFLOW_IN ? "MIDI Out" : "MIDI In";
    return pin;
}

sim::FilterSpec filterWith (int number, std::vector<sim::PinSpec> pins)
{
    auto spec =
        sim::FilterSpec::midi (audioInterfacePath (number), "Filter " + std::to_string (number));
    spec.pins = std::move (pins);
    return spec;
}

std::vector<std::string> listedAudioInterfaces()
{
    std::vector<std::string> paths;
    const HDEVINFO set = SetupDiGetClassDevsA (&KSCATEGORY_AUDIO, nullptr, nullptr,
                                               DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof (data);
    // The call returns FALSE for the first index past the end, which ends the loop.
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces (set, nullptr, &KSCATEGORY_AUDIO, i, &data); ++i)
    {
        unsigned char bytes[1024] = {};
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (bytes);
        // SetupAPI expects the size of the fixed structure here; the size of the whole buffer goes
        // in as an argument.
        detail->cbSize = sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (SetupDiGetDeviceInterfaceDetailA (set, &data, detail, sizeof (bytes), nullptr, nullptr))
            paths.emplace_back (detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList (set);
    return paths;
}

std::vector<std::string> propertyReadsInOrder()
{
    // The driver logs "filter <id> <set>.<property> ..." for every request on a filter.
    std::vector<std::string> names;
    for (const auto& call : sim::SimulatedMachine::calls())
    {
        if (call.call != "IOCTL_KS_PROPERTY")
            continue;
        std::istringstream words (call.detail);
        std::string filterWord, id, name;
        words >> filterWord >> id >> name;
        // Comparing with the last name alone keeps later repeats: reads of A, A, B, A give A, B,
        // A.
        if (names.empty() || names.back() != name)
            names.push_back (name);
    }
    return names;
}

OpenedFilter::OpenedFilter (const std::string& path)
    : filter (new CKsMidiFilter (path.c_str(), &status))
{
    // A path the constructor refused is not opened, so `status` holds the first failure or the
    // result of Instantiate().
    if (SUCCEEDED (status))
        status = filter->Instantiate();
}

OpenedFilter::~OpenedFilter()
{
    // The filter is reference counted and starts with one reference, which is given back here
    // instead of deleting the object.
    filter->Release();
}

std::vector<std::string> AudioFilterList::keptPaths() const
{
    std::vector<std::string> paths;
    for (LONG i = 0; i < list.GetFilterCount(); ++i)
        paths.emplace_back (list.GetFilter (i)->GetName());
    return paths;
}
} // namespace tarvell::test
