#include "plugin/ZeltControlAudioProcessor.h"

#include "plugin/DiagnosticSwitch.h"
#include "plugin/ZeltControlEditor.h"

namespace quorlan
{
ZeltControlAudioProcessor::ZeltControlAudioProcessor()
    : juce::AudioProcessor (
        BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (loadParameterDefinitions())
{
    editor = new ZeltControlEditor (*this);

    printReceived = isDiagnosticSwitchOn ("TARVELL_PRINT_RECEIVED_PARAMETERS");
    printDetails = isDiagnosticSwitchOn ("TARVELL_PRINT_PARAMETER_DETAILS");

    createDevice();

    if (printDetails)
        printParameterDetails (parameters);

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
    // Synth link: not built yet. This is where it is created with its five callbacks connected
    // (nothing opened); until then there is no link and every value is dropped.
}

void ZeltControlAudioProcessor::startDevice()
{
    // Synth link: not built yet. This is where the posted start runs the link's start-up (port
    // library, ports, the two start-up requests).
}

void ZeltControlAudioProcessor::stepPatch (bool up)
{
    // Synth link: not built yet. This is where the patch step is sent.
    juce::ignoreUnused (up);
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
