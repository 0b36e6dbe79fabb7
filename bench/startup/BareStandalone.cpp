// The yardstick of the start-up benchmark: a JUCE standalone plug-in with nothing in it but a
// 1067 x 600 editor, built from the same JUCE library and options as the editor itself.

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class BareEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BareEditor (juce::AudioProcessor& owner)
        : juce::AudioProcessorEditor (owner)
    {
        setSize (1067, 600);

        // As the editor does, so that both programs map a window of the same size.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i))
                window->setUsingNativeTitleBar (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0b0e15)); }
};

class BareProcessor final : public juce::AudioProcessor
{
public:
    BareProcessor()
        : juce::AudioProcessor (
            BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "Bare Standalone"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        buffer.clear();
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new BareEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BareProcessor();
}
