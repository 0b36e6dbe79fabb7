#include "plugin/ZeltControlAudioProcessor.h"

#include "platform/JuceMessageThread.h"
#include "plugin/DiagnosticSwitch.h"
#include "plugin/MidiValueConversion.h"
#include "plugin/ZeltControlEditor.h"

#include <algorithm>
#include <cstdint>

namespace quorlan
{
ZeltControlAudioProcessor::ZeltControlAudioProcessor()
    : juce::AudioProcessor (
        BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (quorlan::getParameterIndex())
{
    // On the stand-in, the KS-MIDI library's device-change window hears of replugs only through
    // this hook, and the window is made on the message thread when the link starts.
    tarvell::platform::installJuceMessageThreadHook();

    editor = new ZeltControlEditor (*this);

    printReceived = isDiagnosticSwitchOn ("TARVELL_PRINT_RECEIVED_PARAMETERS");
    printDetails = isDiagnosticSwitchOn ("TARVELL_PRINT_PARAMETER_DETAILS");

    createDevice();

    if (printDetails)
        printParameterDetails (parameters.getDefinitions());

    // The link starts from the message loop, once the wrapper has shown the window; a call still
    // queued when the processor is gone does nothing.
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<ZeltControlAudioProcessor> (this)]
        {
            if (auto* processor = self.get())
                processor->startDevice();
        });
}

ZeltControlAudioProcessor::~ZeltControlAudioProcessor()
{
    // The editor is the window's content and is deleted by the wrapper before the processor.
    jassert (editor == nullptr);
}

void ZeltControlAudioProcessor::createDevice()
{
    device = std::make_unique<BaseDevice>();

    // The reader thread only copies what it got into a call for the message thread. The weak
    // reference is made here, on the message thread, and only copied over there; a call that
    // arrives after the processor has gone does nothing.
    const juce::WeakReference<ZeltControlAudioProcessor> self (this);

    device->onParameterChange = [self] (BaseDevice::ParameterChangeMessage message)
    {
        juce::MessageManager::callAsync (
            [self, message]
            {
                if (auto* processor = self.get())
                    processor->handleParameterChange (message);
            });
    };

    device->onProgramByte = [self] (int programOffset, int byteValue)
    {
        juce::MessageManager::callAsync (
            [self, programOffset, byteValue]
            {
                if (auto* processor = self.get())
                    processor->handleProgramByte (programOffset, byteValue);
            });
    };

    device->onPatchName = [self] (juce::String name)
    {
        juce::MessageManager::callAsync (
            [self, name = std::move (name)]
            {
                if (auto* processor = self.get())
                    if (processor->editor != nullptr)
                        processor->editor->setPatchNameProperty (name);
            });
    };

    // These two come on the message thread, from the link's start and its device changes.
    device->onConnected = [this] { onDeviceConnected(); };
    device->onDisconnected = [this] { onDeviceDisconnected(); };
}

void ZeltControlAudioProcessor::startDevice()
{
    if (device != nullptr)
        device->startDeviceLink();
}

void ZeltControlAudioProcessor::onDeviceConnected()
{
    if (editor != nullptr)
        editor->showConnected();
}

void ZeltControlAudioProcessor::onDeviceDisconnected()
{
    if (editor != nullptr)
        editor->showDisconnected();
}

void ZeltControlAudioProcessor::stepPatch (bool up)
{
    // Looked up now, not when the editor connected its patch step: the editor is built before
    // the link exists.
    if (device != nullptr)
        device->sendPatchStep (up);
}

//==================================================================================================
std::shared_ptr<Parameter>
ZeltControlAudioProcessor::findParameterByName (const juce::String& name) const
{
    return parameters.findByName (name);
}

const ParameterList&
ZeltControlAudioProcessor::findParametersAtProgramOffset (int programOffset) const
{
    return parameters.findAtProgramOffset (programOffset);
}

void ZeltControlAudioProcessor::handleParameterChange (
    const BaseDevice::ParameterChangeMessage& message)
{
    if (editor == nullptr)
        return;

    // Several definitions may share one controller, each with a window of its own (the on/off
    // flags of NRPN 122): the value picks the definition.
    const auto definition = parameters.findByController (message.controller, message.value);
    if (definition == nullptr)
        return;

    auto converted = message;
    converted.value = midiValueToParameterValue (definition->getMidiParameter(), message.value);

    if (printReceived)
        printReceivedParameter (converted, definition->getName());

    editor->setTreeValueFromMessage (*definition, converted);
}

void ZeltControlAudioProcessor::handleProgramByte (int programOffset, int byteValue)
{
    if (editor == nullptr)
        return;

    const auto& definitions = findParametersAtProgramOffset (programOffset);
    if (definitions.size() == 1)
    {
        const auto& definition = *definitions.front();
        editor->setTreeValueFromParameter (
            definition, midiValueToParameterValue (definition.getMidiParameter(), byteValue));
        return;
    }

    for (const auto& definition : definitions)
        applyPackedProgramByte (*definition, byteValue);
}

void ZeltControlAudioProcessor::applyPackedProgramByte (const Parameter& definition, int byteValue)
{
    if (editor == nullptr)
        return;

    // Compared as identifiers, not as text: a dump has a packed byte for many of its values.
    const auto name = parameters.getIdentifier (definition);
    int value = 0;

    // Two fields of the vocal-tune byte do not follow their definitions' bit positions.
    if (name == ParameterIds::vocalTuneInsert)
    {
        value = (byteValue >> 5) & 0x03;
    }
    else if (name == ParameterIds::vocalTuneMode)
    {
        value = byteValue & 0x03;
    }
    else
    {
        const auto& program = definition.getMidiProgram();
        const auto first = program.start;
        const auto width = std::min (program.range, 8);
        if (width > 0 && first >= 0 && first < 8)
            value = (byteValue >> first) & ((1 << width) - 1);

        // The dump keeps the arpeggiator's length less one.
        if (name == ParameterIds::arpeggiatorLength)
            ++value;
    }

    editor->setTreeValueFromParameter (definition, value);
}

void ZeltControlAudioProcessor::printReceivedParameter (
    const BaseDevice::ParameterChangeMessage& message, const juce::String& name) const
{
    juce::Logger::outputDebugString ("Param change = " + juce::String (message.channel) + " ~> "
                                     + juce::String (message.controller) + ", "
                                     + juce::String (message.value) + " / "
                                     + juce::String (message.maxValue) + " which is " + name);
}

//==================================================================================================
void ZeltControlAudioProcessor::sendControlChange (const Parameter& definition, int midiValue)
{
    if (device == nullptr)
        return;

    const std::uint8_t bytes[] = { controlChangeStatus (parameterChannel),
                                   (std::uint8_t) definition.getMidiParameter().cc,
                                   (std::uint8_t) midiValue };
    device->sendMidiBytes (bytes, (int) sizeof (bytes));
}

void ZeltControlAudioProcessor::sendNrpn (const Parameter& definition, int midiValue)
{
    if (device == nullptr)
        return;

    // The synthesizer takes a 7-bit NRPN value on Data Entry LSB alone.
    const auto& midi = definition.getMidiParameter();
    const NrpnMessage nrpn (parameterChannel, midi.cc - 1000, midiValue,
                            isFourteenBitNrpn (midi) ? NrpnMessage::DataEntry::msbThenLsb
                                                     : NrpnMessage::DataEntry::lsbOnly);

    // Each message is a write of its own.
    for (int i = 0; i < nrpn.getNumMessages(); ++i)
        device->sendMidiBytes (nrpn.getMessage (i), NrpnMessage::messageLength);
}

void ZeltControlAudioProcessor::editorDestroyed (ZeltControlEditor& destroyedEditor) noexcept
{
    if (editor == &destroyedEditor)
        editor = nullptr;
}

const juce::String ZeltControlAudioProcessor::getName() const
{
    return "Tarvell Editor";
}

void ZeltControlAudioProcessor::prepareToPlay (double, int) {}

void ZeltControlAudioProcessor::releaseResources() {}

void ZeltControlAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The wrapper's audio thread: the output stays silent and nothing else is touched.
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels();
         ++channel)
        buffer.clear (channel, 0, numSamples);
}

bool ZeltControlAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

double ZeltControlAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool ZeltControlAudioProcessor::acceptsMidi() const
{
    return true;
}

bool ZeltControlAudioProcessor::producesMidi() const
{
    return true;
}

bool ZeltControlAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* ZeltControlAudioProcessor::createEditor()
{
    return editor;
}

bool ZeltControlAudioProcessor::hasEditor() const
{
    return true;
}

int ZeltControlAudioProcessor::getNumPrograms()
{
    return 1;
}

int ZeltControlAudioProcessor::getCurrentProgram()
{
    return 0;
}

void ZeltControlAudioProcessor::setCurrentProgram (int) {}

const juce::String ZeltControlAudioProcessor::getProgramName (int)
{
    return {};
}

void ZeltControlAudioProcessor::changeProgramName (int, const juce::String&) {}

void ZeltControlAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void ZeltControlAudioProcessor::setStateInformation (const void*, int) {}
} // namespace quorlan

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new quorlan::ZeltControlAudioProcessor();
}
