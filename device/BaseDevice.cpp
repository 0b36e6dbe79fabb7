#include "device/BaseDevice.h"

#include "device/DummyConnection.h"
#include "device/HidiLibrary.h"

#include <juce_events/juce_events.h>

namespace quorlan
{
namespace
{
// How often a waiting patch request looks at the clock.
constexpr int requestTimerIntervalMs = 100;

std::atomic<BaseDevice::TimeSource> timeSource{ nullptr };
} // namespace

/** Runs the patch request's deadline on the message thread while a request waits. */
class BaseDevice::PatchRequestTimer : public juce::Timer
{
public:
    explicit PatchRequestTimer (BaseDevice& ownerToUse)
        : owner (ownerToUse)
    {
    }

    void timerCallback() override { owner.checkPatchRequest(); }

private:
    BaseDevice& owner;
};

BaseDevice::BaseDevice()
    : requestTimer (std::make_unique<PatchRequestTimer> (*this))
{
    rpnDetector.reset();
    sysexBuffer.reserve (initialSysexSize);
}

BaseDevice::~BaseDevice()
{
    releaseLink();
    stopWaitingForPatch();
}

void BaseDevice::releaseLink()
{
    // The input goes first, while `link` still points at its record: its reader thread may be
    // sending through `link` until the library has joined it. Only then is `link` cleared and the
    // rest of the record released.
    if (link != nullptr)
        link->closeInput();

    link.reset();
}

bool BaseDevice::hasBothPorts() const
{
    return link != nullptr && link->input != nullptr && link->output != nullptr;
}

void BaseDevice::startDeviceLink()
{
    if (onDisconnected && hasBothPorts())
        onDisconnected();

    reconnectDevice();

    if (onConnected && hasBothPorts())
        onConnected();
}

void BaseDevice::reconnectDevice()
{
    // Disconnected is shown on leaving the connected state, and on finding a synthesizer that
    // cannot be reached, unless the old record showed that already.
    const bool wasShownDisconnected =
        hasBothPorts() || (link != nullptr && link->synthesizerOutOfReach());
    if (onDisconnected && hasBothPorts())
        onDisconnected();

    // The old record goes completely before a new port opens, so that no reader can send through
    // the output that is closed here, and the driver need not accept a second opening of the
    // synthesizer's pins.
    releaseLink();

    // A request of the old record waits for nothing now; the new synthesizer gets its own.
    stopWaitingForPatch();
    link = makeHidiLink();

    // The new reader may deliver, and send the patch request through `link->output`, only now
    // that the record it belongs to is in place.
    if (link->input != nullptr)
        link->input->setCallback (hidiInputCallback, this);

    sendStartupRequest();
    requestCurrentPatch();

    if (onConnected && hasBothPorts())
        onConnected();
    else if (onDisconnected && link->synthesizerOutOfReach() && !wasShownDisconnected)
        onDisconnected();
}

std::unique_ptr<HidiLink> BaseDevice::makeHidiLink()
{
    auto record = std::make_unique<HidiLink>();
    record->connection = &DummyConnection::instance();

    if (const auto library = bindHidiLibrary())
    {
        if (auto* connection = library->create (hidiDeviceChangeCallback, this))
        {
            record->connection = connection;
            record->destroyConnection = library->destroy;
        }
        else
        {
            reportNullHidiConnection (*library);
        }
    }

    auto* connection = record->connection;
    juce::Logger::writeToLog (juce::String (connection->getNumDevices()) + " devices found");

    // The count is asked again for every position: devices may come and go meanwhile. The last
    // device that is the synthesizer wins.
    for (std::int32_t i = 0; i < connection->getNumDevices(); ++i)
    {
        std::unique_ptr<QuorlanHiddenMIDI::Device> device (connection->getDevice (i));
        if (device == nullptr || device->getProductId() != synthProductId)
            continue;

        if (device->getNumInputs() == 1)
        {
            auto* input = device->openInput (0);
            record->closeInput();
            record->input = input;
        }

        record->synthesizerFound = true;

        if (device->getNumOutputs() == 1)
        {
            auto* output = device->openOutput (0);
            delete record->output;
            record->output = output;

            // An output whose pin could not be opened (another program holds it) sends nothing
            // and says so only here; the synthesizer is then out of reach until a device change.
            if (output != nullptr && !output->isAvailable())
            {
                juce::Logger::writeToLog ("The synthesizer's output could not be opened: another "
                                          "program may be using it");
                delete record->output;
                record->output = nullptr;
            }
        }
    }

    return record;
}

void QUORLAN_HIDI_CALLBACK BaseDevice::hidiDeviceChangeCallback (void* context)
{
    if (context != nullptr)
        static_cast<BaseDevice*> (context)->reconnectDevice();
}

void QUORLAN_HIDI_CALLBACK BaseDevice::hidiInputCallback (const std::uint8_t* bytes,
                                                          std::int32_t count, void* context)
{
    if (context != nullptr)
        static_cast<BaseDevice*> (context)->handleMidiInput (bytes, count);
}

//==================================================================================================
void BaseDevice::sendMidiBytes (const std::uint8_t* bytes, int count)
{
    if (bytes != nullptr && count > 0 && link != nullptr && link->output != nullptr)
        link->output->send (bytes, count);
}

void BaseDevice::sendSysex (const std::uint8_t* bytes, int count)
{
    if (bytes != nullptr && count >= 2 && bytes[0] == 0xF0 && bytes[count - 1] == 0xF7)
        sendMidiBytes (bytes, count);
}

void BaseDevice::sendStartupRequest()
{
    const auto request = makeSysexRequest (startupRequest);
    sendSysex (request.data(), static_cast<int> (request.size()));
}

void BaseDevice::requestCurrentPatch()
{
    // Without an output nothing is sent, and nothing waits for an answer.
    if (!hasOutput())
        return;

    {
        const std::lock_guard held (requestLock);

        // One dump answers every change seen while it is awaited, so a sweep of a knob that looks
        // like a patch change cannot queue up dumps.
        if (requestWaiting)
        {
            requestAgain = true;
            return;
        }

        requestWaiting = true;
        requestAgain = false;
        requestAttempts = 1;
        requestSentAt = now();
        startRequestTimer();
    }

    sendPatchRequestBytes();
}

void BaseDevice::sendPatchRequestBytes()
{
    const auto request = makeSysexRequest (currentPatchRequest);
    sendSysex (request.data(), static_cast<int> (request.size()));
}

bool BaseDevice::hasOutput() const
{
    return link != nullptr && link->output != nullptr;
}

void BaseDevice::setTimeSource (TimeSource source)
{
    timeSource = source;
}

BaseDevice::TimePoint BaseDevice::now()
{
    const auto source = timeSource.load();
    return source != nullptr ? source() : std::chrono::steady_clock::now();
}

// The timer is started and stopped only with requestLock held, so that a stop decided on one
// thread cannot undo a start made on the other.
void BaseDevice::startRequestTimer()
{
    // Without a message loop no timer would ever call back.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        requestTimer->startTimer (requestTimerIntervalMs);
}

void BaseDevice::stopRequestTimer()
{
    requestTimer->stopTimer();
}

void BaseDevice::stopWaitingForPatch()
{
    const std::lock_guard held (requestLock);
    requestWaiting = false;
    requestAgain = false;
    requestAttempts = 0;
    stopRequestTimer();
}

void BaseDevice::patchDumpApplied()
{
    {
        const std::lock_guard held (requestLock);
        if (!requestAgain)
        {
            requestWaiting = false;
            stopRequestTimer();
            return;
        }

        // A change seen while this dump was awaited or arriving: the patch may have moved on.
        requestWaiting = true;
        requestAgain = false;
        requestAttempts = 1;
        requestSentAt = now();
        startRequestTimer();
    }

    sendPatchRequestBytes();
}

void BaseDevice::checkPatchRequest()
{
    {
        const std::lock_guard held (requestLock);
        if (!requestWaiting)
        {
            stopRequestTimer();
            return;
        }

        if (now() - requestSentAt < std::chrono::milliseconds (patchRequestTimeoutMs))
            return;

        if (requestAttempts >= patchRequestAttempts)
        {
            requestWaiting = false;
            requestAgain = false;
            stopRequestTimer();
            juce::Logger::outputDebugString (
                "The synthesizer did not answer the request for the current patch (sent "
                + juce::String (patchRequestAttempts) + " times)");
            return;
        }

        // The repeat also answers any change seen meanwhile.
        ++requestAttempts;
        requestAgain = false;
        requestSentAt = now();
    }

    sendPatchRequestBytes();
}

void BaseDevice::sendPatchStep (bool up)
{
    // The synthesizer takes the three messages in one write.
    const NrpnMessage step (midiChannel.load(), patchStepNrpn,
                            up ? patchStepUpValue : patchStepDownValue,
                            NrpnMessage::DataEntry::msbOnly);
    sendMidiBytes (step.data(), step.size());
}

void BaseDevice::sendBankProgram (int bank, int program)
{
    const auto channel = midiChannel.load();
    const auto controlChange = controlChangeStatus (channel);
    const auto programChange = static_cast<std::uint8_t> (0xC0 | (channel & 0x0F));
    const std::uint8_t bytes[] = { controlChange, 0x00,
                                   0x00,          controlChange,
                                   0x20,          static_cast<std::uint8_t> (bank & 0x7F),
                                   programChange, static_cast<std::uint8_t> (program & 0x7F) };
    sendMidiBytes (bytes, static_cast<int> (sizeof (bytes)));
}
} // namespace quorlan
