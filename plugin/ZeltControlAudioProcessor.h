#pragma once

#include "device/BaseDevice.h"
#include "model/ParameterDefinitions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace quorlan
{
class ZeltControlEditor;

/** The plug-in's processor. It makes no sound and keeps no state: the patch lives in the
    synthesizer and, while the program runs, in the editor's patch tree. It converts values with
    the process's one parameter index and builds its one editor at construction. */
class ZeltControlAudioProcessor : public juce::AudioProcessor
{
public:
    ZeltControlAudioProcessor();
    ~ZeltControlAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override;

    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    /** Hands out the editor built in the constructor; no second one is ever made. Null once that
        editor has been destroyed. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The parameter definitions, in the order of the definition text: the list that the patch
        tree is built from, shared. */
    const ParameterList& getParameterDefinitions() const noexcept
    {
        return parameters.getDefinitions();
    }

    /** The definitions with their indexes, for the look-ups of both roads. */
    const ParameterIndex& getParameterIndex() const noexcept { return parameters; }

    /** The first definition called `name`; empty when there is none. */
    std::shared_ptr<Parameter> findParameterByName (const juce::String& name) const;

    /** Every definition carried by the patch-dump byte at `programOffset`, in list order. */
    const ParameterList& findParametersAtProgramOffset (int programOffset) const;

    //==============================================================================================
    // Values from the synthesizer, on the message thread. Each is written into the editor's patch
    // tree without telling the editor, so nothing is sent back; without an editor they do nothing.

    /** A controller change: the definition on its controller whose MIDI window holds its value;
        dropped when there is none. */
    void handleParameterChange (const BaseDevice::ParameterChangeMessage& message);

    /** One data byte of a patch dump. */
    void handleProgramByte (int programOffset, int byteValue);

    /** The bit field that `definition` takes from a byte that several definitions share. */
    void applyPackedProgramByte (const Parameter& definition, int byteValue);

    //==============================================================================================
    // Values to the synthesizer, each as its own three-byte write on channel 1; dropped while
    // there is no output port.

    void sendControlChange (const Parameter& definition, int midiValue);

    /** Parameter writes always go out on MIDI channel 1, whatever the synthesizer's channel. */
    static constexpr int parameterChannel = 0;

    /** NRPN number on 99 and 98, then the value on 38 alone, or on 6 and 38 when it is 14-bit. */
    void sendNrpn (const Parameter& definition, int midiValue);

    /** Steps the synthesizer to the next (true) or previous (false) patch. */
    void stepPatch (bool up);

    /** Called by the editor's destructor so that nothing reaches it afterwards. */
    void editorDestroyed (ZeltControlEditor& destroyedEditor) noexcept;

private:
    void createDevice();
    void startDevice();
    void onDeviceConnected();
    void onDeviceDisconnected();
    void printReceivedParameter (const BaseDevice::ParameterChangeMessage& message,
                                 const juce::String& name) const;

    // Destroyed last of all: the link closes the ports and so ends the reader thread.
    std::unique_ptr<BaseDevice> device;
    const ParameterIndex& parameters;    // the process's one index, which outlives every processor
    ZeltControlEditor* editor = nullptr; // not owned: the wrapper owns it as the window's content
    bool printReceived = false;
    bool printDetails = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZeltControlAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeltControlAudioProcessor)
};
} // namespace quorlan
