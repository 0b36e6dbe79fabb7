#pragma once

#include "device/HidiLink.h"
#include "device/NrpnMessage.h"
#include "hidi/ProductId.h"
#include "hidi/QuorlanHiddenMIDI.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorlan
{
/** The editor's link to the synthesizer. Binds the KS-MIDI port library, opens the synthesizer's
    input and output ports, sends requests and patch steps, and parses everything the synthesizer
    sends.

    Threads: the link is started, rebuilt and written to on the message thread. The library's
    reader thread runs the whole input path (handleMidiInput) and calls onParameterChange,
    onProgramByte and onPatchName there; the owner must hand those over to its own thread.
    onConnected and onDisconnected are called on the message thread. The callbacks are assigned
    before the link is started and left alone afterwards, since the reader thread reads them.
    While a patch request waits for its dump, a timer of the link's own runs on the message
    thread to repeat it. */
class BaseDevice
{
public:
    /** One controller value from the synthesizer. `controller` is a control-change number,
        1000 + an NRPN or RPN number, 6 and 7 for a note-on's note and velocity, or 2 for channel
        pressure; `maxValue` is 127, or 16383 for a 14-bit value. */
    struct ParameterChangeMessage
    {
        std::int32_t channel = -1;
        std::int32_t controller = -1;
        std::int32_t value = -1;
        std::int32_t maxValue = -1;

        bool operator== (const ParameterChangeMessage& other) const
        {
            return channel == other.channel && controller == other.controller
                   && value == other.value && maxValue == other.maxValue;
        }
    };

    /** The fields of a channel reply besides the channel; not used on the live path. */
    struct StatusReply
    {
        bool flag1 = false;
        bool flag2 = false;
        std::uint32_t number = 0;
        int channel = 0;
    };

    /** The fields of a 19-byte number message; not used on the live path. */
    struct NumberMessage
    {
        std::uint32_t number = 0;
        int argument1 = 0;
        int argument2 = 0;
        bool isCommand10 = false;
    };

    /** The product id that the port library reports for the synthesizer. */
    static constexpr int synthProductId = hidi::productId::synthesizer;

    /** What follows F0 in every SysEx message of the synthesizer: maker and model. */
    static constexpr std::array<std::uint8_t, 5> synthSysexHeader{ 0x00, 0x20, 0x29, 0x03, 0x01 };

    /** The commands (byte 7) of the requests and replies that the link uses. */
    static constexpr std::uint8_t currentPatchCommand = 0x40;
    static constexpr std::uint8_t startupCommand = 0x60;
    static constexpr std::uint8_t channelReplyCommand = 0x20;

    /** The request types of makeSysexRequest. The link sends the first and the last; what the
        others ask for is the synthesizer's business (command, flags). */
    enum SysexRequestType : int
    {
        currentPatchRequest = 0, // 0x40
        request41 = 1,           // 0x41, 01, a, b
        request4A = 2,           // 0x4A, 01, a
        request41Flags3 = 3,     // 0x41, 03, a, b
        request4AFlags3 = 4,     // 0x4A, 03, a
        request4AFlags7 = 5,     // 0x4A, 07, a
        startupRequest = 6,      // 0x60, answered with the channel reply
    };

    /** The patch step: NRPN 63:0 with data entry 2 for up, 0 for down. */
    static constexpr int patchStepNrpn = 63 * 128;
    static constexpr int patchStepUpValue = 2;
    static constexpr int patchStepDownValue = 0;

    static constexpr int sysexRequestLength = 14;
    static constexpr int patchDumpLength = 526;
    static constexpr int patchNameOffset = 15;
    static constexpr int patchNameLength = 16;
    static constexpr int patchDataOffset = 34;
    static constexpr int patchDataCount = 491;
    static constexpr int firstProgramOffset = 21;
    static constexpr int initialSysexSize = 1024;
    static constexpr int maxSysexSize = 0x40000;
    static constexpr int ringSize = 4096;

    /** A patch request that gets no dump within this time is sent again, up to
        patchRequestAttempts times in all. */
    static constexpr int patchRequestTimeoutMs = 2000;
    static constexpr int patchRequestAttempts = 3;

    using TimePoint = std::chrono::steady_clock::time_point;
    using TimeSource = TimePoint (*)();

    /** The clock that times the patch request's wait, for every link of the process; null gives
        the steady clock back. Tests hold time still with a clock of their own. */
    static void setTimeSource (TimeSource source);

    /** F0 00 20 29 03 01 7F cc 01 00 00 aa bb F7: command at byte 7, arguments at 11 and 12. */
    static const std::array<std::uint8_t, sysexRequestLength> sysexRequestTemplate;

    BaseDevice();
    ~BaseDevice();

    BaseDevice (const BaseDevice&) = delete;
    BaseDevice& operator= (const BaseDevice&) = delete;

    std::function<void (ParameterChangeMessage)> onParameterChange;
    std::function<void (int programOffset, int value)> onProgramByte;
    std::function<void (juce::String)> onPatchName;
    std::function<void()> onConnected;
    std::function<void()> onDisconnected;

    //==============================================================================================
    // Message thread

    /** The first start of the link. */
    void startDeviceLink();

    /** Rebuilds the port record and sends the start-up requests; run at every device change. */
    void reconnectDevice();

    /** Whether the synthesizer's input and output ports are both open. */
    bool hasBothPorts() const;

    //==============================================================================================
    // Outgoing; dropped without an output port. requestCurrentPatch is also sent from the reader
    // thread, and the library serialises the writes of both threads.

    void sendMidiBytes (const std::uint8_t* bytes, int count);

    /** Sends the bytes only when they start with F0 and end with F7. */
    void sendSysex (const std::uint8_t* bytes, int count);

    /** Asks for the synthesizer's channel (command 0x60). */
    void sendStartupRequest();

    /** Asks for the current patch (command 0x40). At most one request waits for its dump: asked
        again meanwhile, the link sends one more request once that dump has been applied. A request
        that gets no dump is sent again (see patchRequestTimeoutMs); after the last attempt a line
        on the debugger output says that the synthesizer did not answer. */
    void requestCurrentPatch();

    /** NRPN 63:0 with data entry 2 (up) or 0 (down), on the synthesizer's channel. */
    void sendPatchStep (bool up);

    /** Bank select (controllers 0 and 32) and program change on the synthesizer's channel. */
    void sendBankProgram (int bank, int program);

    //==============================================================================================
    // Reader thread

    /** One delivery from the input port. */
    void handleMidiInput (const std::uint8_t* bytes, int count);

    //==============================================================================================
    // Message formats

    /** Requests of the types of SysexRequestType built from sysexRequestTemplate; empty for any
        other type. */
    static std::vector<std::uint8_t> makeSysexRequest (int type, int a = 0, int b = 0);

    /** Bytes 7, 8, 11 and 12, most significant first; nothing for a message of fewer than 13. */
    static std::optional<std::uint32_t> readCommandWord (const std::uint8_t* message, int length);
    static void writeCommandWord (std::uint8_t* message, int length, std::uint32_t word);

    /** A complete 526-byte patch dump of this synthesizer. */
    static bool isPatchDump (const std::uint8_t* bytes, int length);

    /** The number of back-to-back dumps when the buffer is exactly such a sequence, else 0. */
    static int countPatchDumps (const std::uint8_t* buffer, int length);

    /** Bytes 15 to 30 of a dump, all 16 of them; empty when the message is shorter. */
    static std::string readPatchName (const std::uint8_t* dump, int length);

    static std::optional<StatusReply> parseStatusReply (const std::uint8_t* message, int length);
    static std::optional<NumberMessage> parseNumberMessage (const std::uint8_t* message,
                                                            int length);

    static bool isControlChange (std::uint8_t status) { return (status & 0xF0) == 0xB0; }
    static bool isNoteOn (std::uint8_t status) { return (status & 0xF0) == 0x90; }
    static bool isChannelPressure (std::uint8_t status) { return (status & 0xF0) == 0xD0; }
    static bool isProgramChange (std::uint8_t status) { return (status & 0xF0) == 0xC0; }
    static bool isNrpnSelect (int controller)
    {
        return controller == nrpnControllers::numberLsb || controller == nrpnControllers::numberMsb;
    }
    static int channelFromStatus (std::uint8_t status) { return (status & 0x0F) + 1; }

    /** "Midi bytes = 176,1,64": the trace written for every delivery under TARVELL_PRINT_MIDI. */
    static juce::String formatMidiTrace (const std::uint8_t* bytes, int count);

private:
    friend struct BaseDeviceTestAccess;
    class PatchRequestTimer;

    static void QUORLAN_HIDI_CALLBACK hidiDeviceChangeCallback (void* context);
    static void QUORLAN_HIDI_CALLBACK hidiInputCallback (const std::uint8_t* bytes,
                                                         std::int32_t count, void* context);

    std::unique_ptr<HidiLink> makeHidiLink();
    void releaseLink();

    void handleShortMessage (const std::uint8_t* message, int length);
    void handleControlChange (std::uint8_t status, int controller, int value);
    void parseControllerMessage (std::uint8_t status, int controller, int value);
    void releaseHeldMessage();
    void checkForPatchChange (int controller, int value);
    void reportControllerResult (const juce::MidiRPNMessage& result);
    int copyToRing (const std::uint8_t* bytes, int start, int count);
    int skipSysex (const std::uint8_t* bytes, int start, int count);
    int appendSysex (const std::uint8_t* bytes, int start, int count);
    int unreadRingBytes() const;
    void readShortMessages();
    void handleSysexMessage (const std::uint8_t* message, int length);
    void deliverPatchDump (const std::uint8_t* dump, int count);
    void report (const ParameterChangeMessage& message);

    // The patch request's wait, shared by the reader thread and the message thread.
    static TimePoint now();
    bool hasOutput() const;
    void sendPatchRequestBytes();
    void patchDumpApplied();
    void checkPatchRequest();
    void startRequestTimer();
    void stopRequestTimer();
    void stopWaitingForPatch();

    juce::MidiRPNDetector rpnDetector;
    std::vector<std::uint8_t> sysexBuffer;
    int sysexLength = 0;
    std::array<std::uint8_t, ringSize> ring{};
    int ringWrite = 0;
    int ringRead = 0;
    std::string patchName;
    std::unique_ptr<HidiLink> link;

    // Written by the reader thread from the channel reply, read by the message thread's patch step.
    std::atomic<int> midiChannel{ 0 };

    bool nrpnReRequestArmed = false;
    bool skippingSysex = false;
    std::vector<int> lastMessage{ 0, 0, 0 };
    std::vector<int> heldMessage;
    bool holdNext = false;

    // Per channel, what the detector has seen since its last reset: a value on controller 38
    // right after a complete parameter number is that parameter's 7-bit value.
    struct DataEntryState
    {
        bool numberMsb = false;
        bool numberLsb = false;
        bool valueSeen = false;
    };
    std::array<DataEntryState, 16> dataEntry{};

    std::mutex requestLock;
    bool requestWaiting = false;
    bool requestAgain = false;
    int requestAttempts = 0;
    TimePoint requestSentAt{};

    // Last, so that it goes first: its callback uses the state above.
    std::unique_ptr<PatchRequestTimer> requestTimer;
};
} // namespace quorlan
