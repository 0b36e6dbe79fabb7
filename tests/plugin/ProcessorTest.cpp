/*
 * Checks the plugin processor from the host's side: its buses, audio and MIDI handling, saved
 * state, editor ownership and factory function, along with the switches that turn on diagnostic
 * output. Most tests build a Shell, which holds a processor with its editor, inside a temporary
 * HOME. The editor lifetime and factory tests manage the objects by hand, because they check the
 * very steps that Shell would otherwise carry out. Where an editor is deleted by hand, the
 * processor is told first through editorBeingDeleted.
 */
#include "ShellFixture.h"

#include "plugin/DiagnosticSwitch.h"

using tarvell::test::DebugOutputCapture;
using tarvell::test::ScopedEnvironment;
using tarvell::test::ScopedHome;
using tarvell::test::Shell;

namespace
{
class Processor : public ::testing::Test
{
protected:
    // A fixture member is built before the test body runs and destroyed after its locals, so HOME
    // stays redirected for the whole life of each Shell.
    ScopedHome home;
};
} // namespace

TEST_F (Processor, OffersOneStereoOutputBusNamedOutputAndNoInput)
{
    Shell shell;
    auto& p = *shell.processor;

    EXPECT_EQ (p.getBusCount (true), 0);
    // Stops the test here if there is no bus, since the pointer fetched next is dereferenced.
    ASSERT_EQ (p.getBusCount (false), 1);
    auto* bus = p.getBus (false, 0);
    EXPECT_EQ (bus->getName(), "Output");
    EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (bus->isEnabled());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST_F (Processor, AcceptsMonoAndStereoOutputsOnly)
{
    struct Case
    {
        const char* what;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
        bool supported;
    };
    // An input bus does not make a stereo layout unsupported; the output set decides these rows.
    const Case cases[] = {
        { "mono", {}, juce::AudioChannelSet::mono(), true },
        { "stereo", {}, juce::AudioChannelSet::stereo(), true },
        { "stereo with an input", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(),
          true },
        { "disabled", {}, juce::AudioChannelSet::disabled(), false },
        { "LCR", {}, juce::AudioChannelSet::createLCR(), false },
        { "quadraphonic", {}, juce::AudioChannelSet::quadraphonic(), false },
        { "5.1", {}, juce::AudioChannelSet::create5point1(), false },
    };

    Shell shell;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioProcessor::BusesLayout layout;
        // A default AudioChannelSet has no channels and counts as disabled, so those rows get a
        // layout with no input bus at all instead of a disabled one.
        if (!c.input.isDisabled())
            layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (shell.processor->isBusesLayoutSupported (layout), c.supported);
    }
}

TEST_F (Processor, ClearsEveryOutputChannelAndLeavesTheMidiAlone)
{
    Shell shell;
    auto& p = *shell.processor;
    p.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    // Every sample starts above zero, from 0.25 to 63.25, so one that processBlock skipped would
    // show in the range check below.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (channel, i, 0.25f + (float) i);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 10);

    p.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        // Minimum and maximum are both zero only if the whole channel is silent.
        EXPECT_EQ (buffer.findMinMax (channel, 0, 64), juce::Range<float> (0.0f, 0.0f));
    }

    // Must hold before the iterator is dereferenced and advanced to the second event.
    ASSERT_EQ (midi.getNumEvents(), 2);
    auto event = midi.cbegin();
    EXPECT_TRUE ((*event).getMessage().isNoteOn());
    EXPECT_EQ ((*event).samplePosition, 3);
    ++event;
    EXPECT_TRUE ((*event).getMessage().isControllerOfType (7));
    p.releaseResources();
}

TEST_F (Processor, StoresNoStateAndIgnoresWhateverItIsGiven)
{
    Shell shell;
    auto& p = *shell.processor;

    juce::MemoryBlock state;
    p.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);

    // Bytes in a foreign format, then a null pointer with size zero: both must be accepted without
    // leaving anything for the next getStateInformation to return.
    const char saved[] = "state of some other program";
    p.setStateInformation (saved, (int) sizeof (saved));
    p.setStateInformation (nullptr, 0);
    p.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);
}

TEST_F (Processor, HandsOutTheOneEditorItBuiltAndForgetsItWhenItIsDestroyed)
{
    // Built without Shell, because the test deletes the editor itself and Shell would own it too.
    auto processor = std::make_unique<quorlan::ZeltControlAudioProcessor>();
    auto* built = processor->createEditor();
    ASSERT_NE (built, nullptr);
    // Asking again returns the same pointer, so there is one editor to delete however often the
    // host asks.
    EXPECT_EQ (processor->createEditor(), built);
    EXPECT_EQ (processor->createEditorIfNeeded(), built);
    EXPECT_EQ (&built->processor, processor.get());

    // The processor has to drop its pointer while the editor still exists. Afterwards createEditor
    // returns null: it does not build a second editor.
    processor->editorBeingDeleted (built);
    delete built;
    EXPECT_EQ (processor->createEditor(), nullptr);
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}

TEST_F (Processor, SharesTheOneDefinitionListThatThePatchTreeIsBuiltFrom)
{
    Shell first, second;
    // Addresses are compared, not contents, so a processor holding its own equal copy of the list
    // would fail.
    const auto& definitions = first.processor->getParameterDefinitions();
    EXPECT_EQ (&definitions, &parameterDefinitions.get());
    EXPECT_EQ (&second.processor->getParameterDefinitions(), &definitions);
    ASSERT_EQ (definitions.size(), 524u);

    // The editor's tree takes its ranges from the very definitions the processor converts with.
    const auto tempo = first.processor->findParameterByName ("Arpeggiator Tempo");
    ASSERT_NE (tempo, nullptr);
    EXPECT_EQ (tempo, findDefinitionByName (parameterDefinitions, "Arpeggiator Tempo"));
}

TEST_F (Processor, IsMadeByThePluginFactory)
{
    // The factory returns a raw pointer that the caller owns.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    ASSERT_NE (dynamic_cast<quorlan::ZeltControlAudioProcessor*> (p.get()), nullptr);
    EXPECT_EQ (p->getName(), "Tarvell Editor");
    // The caller owns this editor as well and must delete it before the processor goes at the end
    // of the test.
    auto* editor = p->createEditorIfNeeded();
    p->editorBeingDeleted (editor);
    delete editor;
}

TEST (DiagnosticSwitch, IsOnOnlyForExactlyUpperCaseOn)
{
    struct Case
    {
        std::optional<std::string> value;
        bool on;
    };
    // Near misses in case, surrounding spaces and length; "ONE" would pass a check that compared
    // just the first two characters.
    const Case cases[] = {
        { "ON", true },   { "on", false },         { "On", false },
        { " ON", false }, { "ON ", false },        { "1", false },
        { "", false },    { std::nullopt, false }, { "ONE", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value.value_or ("(unset)"));
        // An empty optional removes the variable, which covers the unset case. The old value comes
        // back at the end of each round.
        ScopedEnvironment variable ("TARVELL_TEST_SWITCH", c.value);
        EXPECT_EQ (quorlan::isDiagnosticSwitchOn ("TARVELL_TEST_SWITCH"), c.on);
    }
}

TEST_F (Processor, WritesTheDetailsOfEveryParameterOnlyWhenTheDetailsSwitchIsOn)
{
    struct Case
    {
        const char* value;
        int namesWritten;
    };
    // With the switch on, there is one name for each of the 524 definitions.
    const Case cases[] = { { "ON", 524 }, { "on", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        ScopedEnvironment details ("TARVELL_PRINT_PARAMETER_DETAILS", std::string (c.value));

        // Variable and capture both come before the Shell, because the details are written while
        // the Shell is being built.
        DebugOutputCapture output;
        Shell shell;

        juce::StringArray names;
        // Names are told apart from the other detail lines by the quotes at both ends of the line.
        for (const auto& line : output.lines())
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                names.add (line);
        ASSERT_EQ (names.size(), c.namesWritten);
        if (c.namesWritten > 0)
        {
            // The first and last names pin the order of the list as well as its length.
            EXPECT_EQ (names[0], "\"ModWheel\"");
            EXPECT_EQ (names[names.size() - 1], "\"Touch Hold\"");
        }
    }
}
