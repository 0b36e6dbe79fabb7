#pragma once

// The simulated Tarvell synthesizer, a device behind one filter of the simulated machine. It
// holds a bank of 128 patches, answers the channel request (command 0x60) and the request for
// the current patch (command 0x40, a 526-byte dump), applies every Control Change and NRPN it
// receives to the current patch by the parameter table's program offsets, answers a patch step
// (NRPN 63:0, data entry 2 up, 0 down) with a program change and the new patch's dump, reports
// panel moves as controller messages, and records every byte it receives.
//
// Its output goes out as the synthesizer's own does: one short message per event, never cut,
// and SysEx in events of at most 12 bytes (fewer when set). As fault modes, every message can be
// cut into smaller events, or the messages of one output packed together into events that cut
// them anywhere. At DIN speed each byte takes 320 microseconds.

#include "platform/SimulatedMachine.h"

#if !defined(_WIN32)

    #include <array>
    #include <condition_variable>
    #include <functional>
    #include <map>
    #include <mutex>
    #include <utility>

namespace tarvell::sim
{
class TARVELL_PLATFORM_API SimulatedTarvell : public MidiDevice
{
public:
    static constexpr int dumpSize = 526;
    static constexpr int firstProgramOffset = 21;
    static constexpr int lastProgramOffset = 511;
    static constexpr int programCount = 128;

    /** The parameter table whose program offsets place values in the dump: the path given, or
        resources/parameters.xml below TARVELL_SOURCE_DIR or the source folder of this build.
        Without a readable table the synthesizer still answers, but applies no write. */
    explicit SimulatedTarvell (const std::string& parameterTable = {});
    static std::string defaultParameterTable();

    void receive (const std::vector<std::uint8_t>& bytes) override;

    // Patch ------------------------------------------------------------------------------------
    int channel() const; ///< 0-based MIDI channel
    void setChannel (int channel);
    int program() const;
    std::string patchName() const;
    void setPatchName (const std::string& name);
    /** The current patch's byte at a program offset (21 ... 511), or -1 outside. */
    int programByte (int offset) const;
    void setProgramByte (int offset, int value);
    /** The dump of the current patch, as it would be sent. */
    std::vector<std::uint8_t> patchDump() const;
    /** The number of parameters read from the table (0 without one). */
    int parameterCount() const;

    // Output -----------------------------------------------------------------------------------
    enum class Framing
    {
        wholeMessages,  ///< a short message per event; SysEx in events of the largest size
        cutMessages,    ///< fault: every message, short ones too, in events of the largest size
        packedMessages, ///< fault: the messages of one output (an answer, one or several panel
                        ///< moves) run together in events of exactly the largest size, the last
                        ///< shorter, so that an event holds several and cuts them anywhere
    };

    void setDinPacing (bool enabled);
    /** With DIN pacing, when the last byte sent so far is (or was) through the cable. */
    std::chrono::steady_clock::time_point lastPacedByteAt() const;
    /** Largest event the synthesizer sends, 1 ... 12. */
    void setMaxEventBytes (int bytes);
    void setFraming (Framing framing);

    /** A panel move: applies the value (in the parameter's own range) to the patch and reports
        it as the synthesizer does: a Control Change, or the NRPN number and then its value on
        controller 38 alone, or on 6 and then 38 for "Tweak Select1" ... "Tweak Select8" and a
        14-bit value. False for a name the table does not have. */
    bool movePanelControl (const std::string& parameterName, int value);
    /** Several panel moves at once, in order, as one output. The number of names it had. */
    int movePanelControls (const std::vector<std::pair<std::string, int>>& moves);
    /** Sends one message as the synthesizer's own output, split like any other. */
    void sendMessage (const std::vector<std::uint8_t>& message);

    // Faults -----------------------------------------------------------------------------------
    /** The next `count` requests (patch, channel, patch step) get no answer. */
    void dropReplies (int count);
    /** Bytes that are sent at once, as they are. */
    void sendGarbage (const std::vector<std::uint8_t>& bytes);
    /** The same bytes, held until the host next writes to the synthesizer and then sent ahead
        of anything it answers. A host writes once it listens, so they reach its listener
        however its reader and its first write race. */
    void sendGarbageWhenAddressed (const std::vector<std::uint8_t>& bytes);
    /** The next dump is cut after `length` bytes and then ended with F7 (or not). */
    void truncateNextDump (int length, bool terminate = true);
    /** Sends a SysEx message of `length` bytes (F0 ... F7) with the dump header. */
    void sendOversizeSysex (std::size_t length);

    // Observation ------------------------------------------------------------------------------
    std::vector<std::uint8_t> received() const;
    void clearReceived();
    /** Waits until `condition` holds for the bytes received so far; false after `timeout`. */
    bool waitForReceived (const std::function<bool (const std::vector<std::uint8_t>&)>& condition,
                          std::chrono::milliseconds timeout) const;

private:
    struct Definition
    {
        std::string name;
        int cc = 0, midiStart = 0, min = 0, midiRange = 0;
        int offset = -1, progStart = 0, progRange = 0;
        bool shared = false;
    };

    void handleMessage (const std::vector<std::uint8_t>& message);
    void handleController (int controller, int value);
    void handleSysex (const std::vector<std::uint8_t>& message);
    void apply (int controller, int midiValue);
    void store (const Definition& definition, int midiValue);
    void stepPatch (bool up);
    void answer (std::vector<std::vector<std::uint8_t>> messages);
    bool panelMessages (const std::string& parameterName, int value,
                        std::vector<std::vector<std::uint8_t>>& messages);
    void emit (const std::vector<std::vector<std::uint8_t>>& messages);
    void emitCut (const std::vector<std::uint8_t>& bytes);
    void emitEvent (std::vector<std::uint8_t> event);
    std::vector<std::uint8_t> dumpLocked() const;
    void loadTable (const std::string& path);
    void fillBank();

    mutable std::mutex mutex;
    mutable std::condition_variable receivedChanged;
    std::vector<Definition> definitions;
    std::vector<std::array<std::uint8_t, lastProgramOffset + 1>> bank;
    std::vector<std::string> names;
    int currentProgram = 0;
    int midiChannel = 0;

    // Receive parsing
    std::vector<std::uint8_t> record;
    std::vector<std::uint8_t> pending;
    std::uint8_t runningStatus = 0;
    bool inSysex = false, sysexOverflow = false;
    std::vector<std::uint8_t> sysex;
    int nrpnMsb = -1, nrpnLsb = -1, dataMsb = -1;
    bool rpnSelected = false;

    // Output
    bool dinPacing = false;
    int maxEventBytes = 12;
    Framing framing = Framing::wholeMessages;
    std::chrono::steady_clock::time_point lastReady{};
    int repliesToDrop = 0;
    int truncateLength = -1;
    bool truncateTerminate = true;
    std::vector<std::uint8_t> heldGarbage;
};
} // namespace tarvell::sim

#endif
