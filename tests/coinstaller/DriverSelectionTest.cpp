// The selection of the best compatible driver, through the stand-in's driver sets.

#include "CoInstallerTest.h"

#include "platform/SimulatedMachine.h"

#include <fstream>

using tarvell::sim::DriverSpec;
using tarvell::sim::SimulatedMachine;

namespace
{
// One driver of the simulated device's list, as a test case describes it before the call.
struct Driver
{
    const char* inf; // file in the test's folder; "" for one that does not exist
    DWORD rank = 0;
    DWORD flags = 0;
    bool hardwareIds = true; // without any, the whole detail record fits its buffer
    DWORD type = SPDIT_COMPATDRIVER;
    bool paramsUnreadable = false;
};

// The two properties of a driver that the selection may change, compared after the call.
struct Ranking
{
    DWORD rank = 0;
    DWORD flags = 0;

    bool operator== (const Ranking& other) const
    {
        return rank == other.rank && flags == other.flags;
    }
};

// Hexadecimal, so that a changed top bit of the rank or an added flag is visible in a failure
// message.
std::ostream& operator<< (std::ostream& out, const Ranking& r)
{
    return out << std::hex << "{ rank 0x" << r.rank << ", flags 0x" << r.flags << " }";
}

class DriverSelection : public tarvell::test::CoInstallerTest
{
protected:
    void SetUp() override
    {
        CoInstallerTest::SetUp();
        SimulatedMachine::reset();
        // The first two files name this co-installer, the second in other case and spacing. The
        // third names the older library, and the last has no such section.
        writeInf (
            "ours.inf",
            "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\r\n");
        writeInf (
            "ours-too.inf",
            "[customclasscoinstaller]\r\nUseClassCoInstaller = quorlanusbmidicoinstaller.DLL\r\n");
        writeInf ("older.inf",
                  "[CustomClassCoInstaller]\r\nUseClassCoInstaller=qlnusbaudio_coinst.dll\r\n");
        writeInf ("plain.inf", "[Version]\r\nClass=MEDIA\r\n");
    }

    void writeInf (const std::string& name, const std::string& text)
    {
        // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read.
        std::ofstream (folder / name, std::ios::binary) << text;
    }

    /** Runs the co-installer for `function` on a device whose driver list is `drivers`, and
        returns the drivers' ranks and flags afterwards. */
    std::vector<Ranking> select (const std::vector<Driver>& drivers,
                                 DI_FUNCTION function = DIF_SELECTBESTCOMPATDRV)
    {
        std::vector<DriverSpec> specs;
        for (const auto& d : drivers)
        {
            DriverSpec spec;
            spec.description = d.inf;
            // SetUp writes no "missing.inf", so this path leads to no file.
            spec.infFile =
                *d.inf == 0 ? (folder / "missing.inf").string() : (folder / d.inf).string();
            spec.section = "Midi.Install";
            if (d.hardwareIds)
                spec.hardwareId = "USB\\VID_1235&PID_001E";
            spec.rank = d.rank;
            spec.flags = d.flags;
            spec.driverType = d.type;
            spec.installParamsUnreadable = d.paramsUnreadable;
            specs.push_back (spec);
        }

        SP_DEVINFO_DATA device{};
        HDEVINFO set = SimulatedMachine::createDriverSet (specs, device);
        // Forgets the calls that built the set, so that callsOfEntry holds just those made by the
        // co-installer.
        SimulatedMachine::clearCalls();

        const auto entry = exported<InstallerEntry> ("ClassCoInstaller_Entry");
        COINSTALLER_CONTEXT_DATA context{};
        // Success is expected for every list and function, also when no driver matches or the list
        // is empty.
        EXPECT_EQ (entry (function, set, &device, &context), static_cast<DWORD> (NO_ERROR));
        // Copied before the drivers are read back and the set is destroyed, which keeps those
        // steps out of the record.
        callsOfEntry = SimulatedMachine::calls();

        std::vector<Ranking> after;
        // Read before the set is destroyed. The cases compare by position, so the drivers have to
        // come back in the order they were given.
        for (const auto& d : SimulatedMachine::driversOf (set))
            after.push_back ({ d.rank, d.flags });
        SetupDiDestroyDeviceInfoList (set);
        return after;
    }

    std::vector<tarvell::sim::CallRecord> callsOfEntry;
};
} // namespace

TEST_F (DriverSelection, KeepsOnlyTheDriversWhoseInfNamesThisAndMarksTheOthersBad)
{
    struct Case
    {
        const char* what;
        std::vector<Driver> drivers;
        std::vector<Ranking> after;
    };

    // A driver whose INF names this co-installer loses the top bit of its rank and keeps its
    // flags: 0x80ff0002 with 0x44 becomes 0x00ff0002 with 0x44. The others keep their rank and
    // gain the flag 0x800. That depends on the whole list: "older.inf" is marked in the first
    // case, where a later driver matches, but when none matches nothing changes, not even the top
    // bit of 0x80000001. Class drivers and drivers with unreadable parameters stay as they are,
    // and the ones after them are still handled.
    const Case cases[] = {
        { "the second of three",
          { { "older.inf", 0x00ff0001, 0x0 },
            { "ours.inf", 0x80ff0002, 0x44 },
            { "plain.inf", 0x3, 0x0 } },
          { { 0x00ff0001, 0x800 }, { 0x00ff0002, 0x44 }, { 0x3, 0x800 } } },
        { "the first, before one that does not",
          { { "ours.inf", 0x80000001, 0x0 }, { "older.inf", 0x2, 0x0 } },
          { { 0x1, 0x0 }, { 0x2, 0x800 } } },
        { "two of them, in other case and spacing",
          { { "ours-too.inf", 0x80000001, 0x0 },
            { "older.inf", 0x2, 0x0 },
            { "ours.inf", 0x3, 0x0 } },
          { { 0x1, 0x0 }, { 0x2, 0x800 }, { 0x3, 0x0 } } },
        { "a driver whose INF file is missing",
          { { "", 0x1, 0x0 }, { "ours.inf", 0x2, 0x0 } },
          { { 0x1, 0x800 }, { 0x2, 0x0 } } },
        { "a class driver is no compatible driver",
          { { "older.inf", 0x1, 0x0, true, SPDIT_CLASSDRIVER }, { "ours.inf", 0x2, 0x0 } },
          { { 0x1, 0x0 }, { 0x2, 0x0 } } },
        { "none names this",
          { { "older.inf", 0x80000001, 0x0 }, { "plain.inf", 0x2, 0x10 } },
          { { 0x80000001, 0x0 }, { 0x2, 0x10 } } },
        { "a detail record that fits whole is no match",
          { { "plain.inf", 0x80000001, 0x0, false }, { "older.inf", 0x2, 0x0 } },
          { { 0x80000001, 0x0 }, { 0x2, 0x0 } } },
        { "a driver whose install parameters cannot be read is skipped",
          { { "ours.inf", 0x80000001, 0x0 },
            { "plain.inf", 0x2, 0x0, true, SPDIT_COMPATDRIVER, true },
            { "older.inf", 0x3, 0x0 } },
          { { 0x1, 0x0 }, { 0x2, 0x0 }, { 0x3, 0x800 } } },
        { "no drivers", {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (select (c.drivers), c.after);
    }
}

TEST_F (DriverSelection, LeavesEveryOtherInstallFunctionToSetupWithoutACall)
{
    // A selection would change both drivers: the first would gain 0x800 and the second would drop
    // to rank 0x2. An unchanged list therefore shows that none took place.
    const std::vector<Driver> drivers{ { "older.inf", 0x1, 0x0 }, { "ours.inf", 0x80000002, 0x0 } };

    // Besides two real functions these are zero, the direct neighbour of the handled one and the
    // largest value.
    for (const DI_FUNCTION function :
         { DI_FUNCTION (DIF_SELECTDEVICE), DI_FUNCTION (DIF_INSTALLDEVICE), DI_FUNCTION (0),
           DI_FUNCTION (DIF_SELECTBESTCOMPATDRV + 1), DI_FUNCTION (0xffffffff) })
    {
        SCOPED_TRACE (function);
        EXPECT_EQ (select (drivers, function),
                   (std::vector<Ranking>{ { 0x1, 0x0 }, { 0x80000002, 0x0 } }));
        // Unchanged drivers alone would not rule out calls that merely read the list.
        EXPECT_TRUE (callsOfEntry.empty());
    }
}
