// The synth link on the real port library: start, patch, edits, panel moves, and a synthesizer
// that is unplugged and plugged in again.

#include "LibraryFixture.h"

#include "MessagePump.h"

#include <map>
#include <mutex>

namespace tarvell::test
{
namespace
{
/** What the link reported, from its reader thread and from the message thread. */
struct LinkReports
{
    // Guards what the first three callbacks store. Tests reach those members through read(), and
    // the two connection counts stay outside the lock.
    std::mutex mutex;
    std::map<int, int> programBytes;
    // Counts arrivals, while the map keeps one entry per offset: after two dumps this is 982 and
    // the map still holds 491, so only the count shows that a second dump came.
    int programByteCount = 0;
    std::vector<juce::String> patchNames;
    std::vector<quorlan::BaseDevice::ParameterChangeMessage> changes;
    int connected = 0;
    int disconnected = 0;

    void connect (quorlan::BaseDevice& link)
    {
        link.onProgramByte = [this] (int offset, int value)
        {
            std::lock_guard held (mutex);
            programBytes[offset] = value;
            ++programByteCount;
        };
        link.onPatchName = [this] (juce::String name)
        {
            std::lock_guard held (mutex);
            patchNames.push_back (name);
        };
        link.onParameterChange = [this] (quorlan::BaseDevice::ParameterChangeMessage message)
        {
            std::lock_guard held (mutex);
            changes.push_back (message);
        };
        link.onConnected = [this] { ++connected; };
        link.onDisconnected = [this] { ++disconnected; };
    }

    // Copies the member while the lock is held, so a test can walk the map or take back() of the
    // copy while the reader thread goes on storing.
    template <typename Value>
    Value read (Value LinkReports::*member)
    {
        std::lock_guard held (mutex);
        return this->*member;
    }
};

class LinkOnLibrary : public LibraryFixture
{
protected:
    // The callbacks are set before any test starts the link, so reports made during the start
    // itself are counted.
    LinkOnLibrary() { reports.connect (link); }

    /** Waits until `count` dumps have arrived in all, each with its 491 data bytes. */
    bool receivedDumps (std::size_t count)
    {
        // The totals run from the start of the test and are not reset by a replug: a count of 2
        // needs two names and 982 bytes, the first dump included. Both are tested, so a name
        // without its data is not enough.
        return pumpUntil (
            [&]
            {
                return reports.read (&LinkReports::patchNames).size() >= count
                       && reports.read (&LinkReports::programByteCount)
                              >= static_cast<int> (count) * quorlan::BaseDevice::patchDataCount;
            },
            replyTimeoutMs);
    }

    // Call it after receivedDumps has succeeded, since back() needs at least one name. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void expectTheSynthesizersPatch()
    {
        const auto bytes = reports.read (&LinkReports::programBytes);
        ASSERT_EQ (bytes.size(), std::size_t (quorlan::BaseDevice::patchDataCount));
        for (const auto& [offset, value] : bytes)
            ASSERT_EQ (value, synth->programByte (offset)) << "offset " << offset;
        EXPECT_EQ (reports.read (&LinkReports::patchNames).back().toStdString(),
                   synth->patchName());
    }

    // Declared before the link so that it is destroyed after it: the link's callbacks hold a
    // pointer to this object.
    LinkReports reports;
    quorlan::BaseDevice link;
};
} // namespace

TEST_F (LinkOnLibrary, ConnectsReceivesThePatchAndExchangesValues)
{
    link.startDeviceLink();
    // Nothing is pumped between the start and these checks, so both reports have to come before
    // startDeviceLink returns.
    EXPECT_EQ (reports.connected, 2) << "the first start reports the connection twice";
    EXPECT_EQ (reports.disconnected, 0);
    EXPECT_TRUE (link.hasBothPorts());
    ASSERT_TRUE (receivedDumps (1));
    expectTheSynthesizersPatch();
    EXPECT_EQ (timesReceived (channelRequest()), 1);
    EXPECT_EQ (timesReceived (currentPatchRequest()), 1);

    // An edit: "Filter1 Frequency" is controller 74 at program offset 79.
    const std::uint8_t edit[] = { 0xB0, 74, 33 };
    link.sendMidiBytes (edit, 3);
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (79) == 33; }, replyTimeoutMs));

    // A panel move comes back as the controller change.
    ASSERT_TRUE (synth->movePanelControl ("Portamento Rate", 90));
    ASSERT_TRUE (
        pumpUntil ([&] { return !reports.read (&LinkReports::changes).empty(); }, replyTimeoutMs));
    const auto change = reports.read (&LinkReports::changes).front();
    EXPECT_EQ (change.controller, 5);
    EXPECT_EQ (change.value, 90);
    EXPECT_EQ (change.channel, 1);
}

TEST_F (LinkOnLibrary, ReportsOneDisconnectionAndOneConnectionWhenTheSynthesizerIsReplugged)
{
    link.startDeviceLink();
    ASSERT_TRUE (receivedDumps (1));
    // The start counts more than one connection, so the replug is measured against this value and
    // not against a fixed number.
    const auto connectedAtStart = reports.connected;

    sim::SimulatedMachine::unplug (filter);
    ASSERT_TRUE (pumpUntil ([&] { return reports.disconnected == 1; }, replyTimeoutMs));
    EXPECT_FALSE (link.hasBothPorts());
    EXPECT_EQ (reports.connected, connectedAtStart);

    // The name, the cleared record and only then the plug: the link asks for the patch once it is
    // connected, and clearing later could wipe out the very requests counted below.
    synth->setPatchName ("Replugged");
    synth->clearReceived();
    plugInSynth();
    ASSERT_TRUE (
        pumpUntil ([&] { return reports.connected == connectedAtStart + 1; }, replyTimeoutMs));
    ASSERT_TRUE (receivedDumps (2));
    EXPECT_EQ (reports.read (&LinkReports::patchNames).back(), "Replugged");
    // Lets late messages run first, so that a surplus report or request would show in the exact
    // counts.
    pumpPending();
    EXPECT_EQ (reports.disconnected, 1);
    EXPECT_EQ (reports.connected, connectedAtStart + 1);
    EXPECT_EQ (timesReceived (channelRequest()), 1);
    EXPECT_EQ (timesReceived (currentPatchRequest()), 1);
}
} // namespace tarvell::test
