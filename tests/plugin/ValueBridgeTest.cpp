// The two roads between the patch tree and the synthesizer, one value at a time: edits go out
// through the fake library's output port, values come in through the processor's handlers.

#include "BridgeFixture.h"

#include "MessagePump.h"
#include "WriteRecorder.h"
#include "model/ProjectTree.h"

#include <climits>

using Message = quorlan::BaseDevice::ParameterChangeMessage;

namespace tarvell::test
{
namespace
{
/** What a write left in the tree: the patch name's text, else the integer value. */
juce::String writtenValue (const juce::ValueTree& changed, const juce::Identifier& id)
{
    if (id == ParameterIds::patchName)
        return changed[id].toString();
    return juce::String (getParameterInt (changed, id));
}

// Notes how much the fake synthesizer has already received once the shell is up, so a test that
// expects silence compares against that point and not against an empty output.
class ValueBridge : public ConnectedShell
{
protected:
    void SetUp() override
    {
        startShell();
        settle();
        // Both marks come after settle(); taken earlier, bytes sent while the connection comes up
        // would count as the test's own.
        mark = synth.sentBytes (synthId).size();
        sendsAtMark = synth.sendCount (synthId);
    }

    Bytes sentSinceSetUp() { return sentSince (mark); }
    int sendsSinceSetUp() { return synth.sendCount (synthId) - sendsAtMark; }

    size_t mark = 0;
    int sendsAtMark = 0;
};
} // namespace

// 0xB0 is a control change on channel one. An NRPN goes out as controllers 0x63 and 0x62 with the
// high and low seven bits of its number, then 0x06 and 0x26 with those of the value. Tempo 120
// goes to 2 * 128 + 63 = NRPN 319, and its upper end 249 as 1 * 128 + 121. The tempo sends 0x06
// even when it is zero; the LFO parameters leave it out.
TEST_F (ValueBridge, SendsEveryEditAsItsControlChangeOrNrpnOnChannelOne)
{
    // The bytes carry the value shifted into its parameter's window: Pre-Glide 0 goes out as 64
    // and its minimum -12 as 52, Lfo1 OneShot 0 and 1 as 12 and 13, Lfo2 Fade 3 as 7. An empty
    // `expected` means nothing may be sent.
    struct Case
    {
        const char* name;
        int value;
        Bytes expected;
    };
    // Rows run in order on one tree: each writes a value other than the one already stored.
    const Case cases[] = {
        { "ModWheel", 64, { 0xB0, 0x01, 0x40 } },
        { "Lfo1 OneShot", 1, { 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x7A, 0xB0, 0x26, 0x0D } },
        { "Arpeggiator Tempo",
          120,
          { 0xB0, 0x63, 0x02, 0xB0, 0x62, 0x3F, 0xB0, 0x06, 0x00, 0xB0, 0x26, 0x78 } },
        { "Pre-Glide", 0, { 0xB0, 0x09, 0x40 } },
        { "Lfo2 Fade", 3, { 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x7B, 0xB0, 0x26, 0x07 } },
        // Values outside the window go out as its nearer end.
        { "ModWheel", 200, { 0xB0, 0x01, 0x7F } },
        { "ModWheel", -5, { 0xB0, 0x01, 0x00 } },
        { "Pre-Glide", -40, { 0xB0, 0x09, 0x34 } },
        { "Lfo1 OneShot", -1, { 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x7A, 0xB0, 0x26, 0x0C } },
        { "Lfo1 OneShot", 9, { 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x7A, 0xB0, 0x26, 0x0D } },
        // The tree keeps the nearer end too: a write beyond the end already held changes
        // nothing and sends nothing.
        { "Lfo1 OneShot", 2, {} },
        { "Arpeggiator Tempo",
          1000,
          { 0xB0, 0x63, 0x02, 0xB0, 0x62, 0x3F, 0xB0, 0x06, 0x01, 0xB0, 0x26, 0x79 } },
        { "Arpeggiator Tempo",
          3,
          { 0xB0, 0x63, 0x02, 0xB0, 0x62, 0x3F, 0xB0, 0x06, 0x00, 0xB0, 0x26, 0x28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " = " + juce::String (c.value));
        // The output keeps growing over the rows, so both counts are taken anew for each. A tempo
        // row of 12 bytes must make four writes, the empty row none.
        const auto before = synth.sentBytes (synthId).size();
        const auto sendsBefore = synth.sendCount (synthId);

        userWrite (juce::Identifier (c.name), c.value);

        EXPECT_EQ (sentSince (before), c.expected);
        // Each message is a write of its own.
        EXPECT_EQ (synth.sendCount (synthId) - sendsBefore,
                   static_cast<int> (c.expected.size() / 3));
    }
}

TEST_F (ValueBridge, SendsNothingForAWriteThatChangesNothing)
{
    // Relies on the wheel still holding 0 after set-up, so that this write is no change.
    userWrite (ParameterIds::modWheel, 0);
    EXPECT_TRUE (sentSinceSetUp().empty());
}

TEST_F (ValueBridge, LogsPropertiesWithoutADefinitionAndSendsNothingForThem)
{
    // Has to be in place before the writes: the lines are checked straight after them, without
    // pumping messages.
    DebugOutputCapture output;
    auto fx = tree().getChildWithName (ParameterIds::fx);
    setParameterInt (fx, ParameterIds::fxSlot, 3);
    tree().setProperty (ParameterIds::patchName, "Typed in", nullptr);

    EXPECT_TRUE (
        output.contains ("Trying to output parameter with name Fx Slot which doesnt exist"));
    EXPECT_TRUE (
        output.contains ("Trying to output parameter with name PatchName which doesnt exist"));
    EXPECT_TRUE (sentSinceSetUp().empty());
}

// Incoming values are treated differently from edits: one outside every window is dropped, not
// moved to the nearer end. Pre-Glide takes 52 to 76 for -12 to 12, so 76 arrives as 12 while 100
// changes nothing.
TEST_F (ValueBridge, AppliesControllerChangesByControllerAndValueWindowWithoutEchoing)
{
    struct Case
    {
        const char* what;
        Message message;
        juce::StringArray changes; // empty: dropped
    };
    // A message holds channel, controller, value and the largest value possible. NRPN numbers are
    // offset by 1000, so 1122 is NRPN 122 and 1319 the tempo's 319. The channel does not matter:
    // the row on channel 5 still sets the wheel.
    const Case cases[] = {
        { "NRPN 122 value 15 is the KeySync flag", { 1, 1122, 15, 127 }, { "Lfo1 KeySync=1" } },
        { "NRPN 122 value 20 is in no window", { 1, 1122, 20, 127 }, {} },
        { "NRPN 123 value 5", { 1, 1123, 5, 127 }, { "Lfo2 Fade=1" } },
        { "a Control Change", { 1, 1, 64, 127 }, { "ModWheel=64" } },
        { "a window that does not start at the minimum", { 1, 9, 64, 127 }, { "Pre-Glide=0" } },
        { "the end of that window", { 1, 9, 76, 127 }, { "Pre-Glide=12" } },
        { "a controller value outside every window", { 1, 9, 100, 127 }, {} },
        { "a controller that no definition has", { 1, 4, 10, 127 }, {} },
        { "a 14-bit NRPN", { 1, 1319, 249, 16383 }, { "Arpeggiator Tempo=249" } },
        { "a 14-bit value beyond its window", { 1, 1319, 300, 16383 }, {} },
        { "a note-on's note", { 1, 6, 60, 127 }, { "Pitch=60" } },
        { "another channel", { 5, 1, 3, 127 }, { "ModWheel=3" } },
        { "a definition without a tree property", { 1, 13, 62, 127 }, {} },
        { "a flag of the shared NRPN 123", { 1, 1123, 1, 127 }, { "Lfo1 Fade=1" } },
        { "a negative value", { 1, 1, -1, 127 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new recorder for each row starts with an empty list, while the tree carries over. A
        // row must therefore write a value that is not yet stored, as ModWheel 3 does after 64.
        WriteRecorder listener (tree(), writtenValue);
        processor().handleParameterChange (c.message);
        EXPECT_EQ (listener.valuedWrites, c.changes);
    }

    // KeySync and OneShot share a controller: setting one left the other alone.
    auto modulation = tree().getChildWithName (ParameterIds::modulation);
    EXPECT_EQ (getParameterInt (modulation, ParameterIds::lfo1OneShot), 0);
    EXPECT_TRUE (sentSinceSetUp().empty());
}

// One dump byte can hold several parameters, each in its own bits, and every one of them must be
// unpacked from the single call.
TEST_F (ValueBridge, AppliesPatchDumpBytesByProgramOffsetIncludingSharedBytes)
{
    struct Case
    {
        const char* what;
        int offset;
        int byte;
        std::vector<std::pair<const char*, int>> values;
    };
    // Worked through: 0x44 is 68, less 64 gives Pre-Glide 4. 0x4A has bit 0 clear for the button,
    // and the bits above it hold 5, so the length is 6. 0x41 has 2 in bits 5 and 6 and 1 at the
    // bottom; 0x61 has 3 there, which is held at 2. 0x35 has 5 in its low three bits and 3 in bits
    // 4 to 6. The 0x08 row follows it, so both levels really have to fall to 0.
    const Case cases[] = {
        { "one definition, converted like a controller value", 23, 0x44, { { "Pre-Glide", 4 } } },
        { "the 14-bit tempo as a plain byte", 434, 100, { { "Arpeggiator Tempo", 100 } } },
        { "two flags", 75, 0x02, { { "Filter Freq-Link", 0 }, { "Filter Res-Link", 1 } } },
        { "the length is stored less one",
          312,
          0x4A,
          { { "Arpeggiator Length", 6 }, { "Arpeggiator Pattern Button1", 0 } } },
        { "the vocal-tune fields",
          426,
          0x41,
          { { "VocalTune Insert", 2 }, { "VocalTune Mode", 1 } } },
        { "a field beyond its parameter's window is kept at its end",
          426,
          0x61,
          { { "VocalTune Insert", 2 }, { "VocalTune Mode", 1 } } },
        { "two 3-bit levels", 438, 0x35, { { "Gator Level L1", 5 }, { "Gator Level L2", 3 } } },
        { "a bit between the fields belongs to neither",
          438,
          0x08,
          { { "Gator Level L1", 0 }, { "Gator Level L2", 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor().handleProgramByte (c.offset, c.byte);
        for (const auto& [name, value] : c.values)
        {
            const juce::Identifier id (name);
            auto section = sectionHolding (tree(), id);
            EXPECT_EQ (getParameterInt (section, id), value) << name;
        }
    }
    EXPECT_TRUE (sentSinceSetUp().empty());
}

TEST_F (ValueBridge, IgnoresProgramOffsetsThatNoDefinitionHas)
{
    // A deep copy, so that a stray write in any section shows up in the comparison.
    const auto before = tree().createCopy();
    // The offsets include negative numbers and both ends of int, so the lookup must cope with
    // anything and not use the offset as an unchecked index. 0xFF is more than a seven-bit MIDI
    // data byte can hold.
    for (const auto offset : { 96, 510, 512, 9999, -1, 0, INT_MIN, INT_MAX })
        for (const auto byte : { 0, 0x7F, 0xFF })
            processor().handleProgramByte (offset, byte);

    EXPECT_TRUE (tree().isEquivalentTo (before));
    EXPECT_TRUE (sentSinceSetUp().empty());
}

TEST_F (ValueBridge, SetsThePatchNameWithoutEchoingIt)
{
    WriteRecorder listener (tree(), writtenValue);
    DebugOutputCapture output;
    // This route must reach the tree's listeners yet leave no log line, whereas a plain
    // setProperty of the name logs that the parameter does not exist.
    editor().setPatchNameProperty ("Glass Choir");

    EXPECT_EQ (listener.valuedWrites, juce::StringArray ("PatchName=Glass Choir"));
    EXPECT_TRUE (output.lines().empty());
    EXPECT_TRUE (sentSinceSetUp().empty());
}

TEST_F (ValueBridge, StepsThePatchThroughTheRootComponentsPatchStep)
{
    // The editor connected the step before the link existed; it still reaches the link.
    auto* gui = dynamic_cast<GUI*> (editor().getChildComponent (0));
    ASSERT_NE (gui, nullptr);
    ASSERT_TRUE (gui->onPatchStep);

    gui->onPatchStep (true);
    gui->onPatchStep (false);

    // Both steps address NRPN 63 * 128 = 8064 and differ in the data byte alone: 2 for up, 0 for
    // down.
    EXPECT_EQ (sentSinceSetUp(), (Bytes{ 0xB0, 0x63, 0x3F, 0xB0, 0x62, 0x00, 0xB0, 0x06, 0x02, 0xB0,
                                         0x63, 0x3F, 0xB0, 0x62, 0x00, 0xB0, 0x06, 0x00 }));
    // A step's nine bytes go out in one write, unlike a parameter edit, where each three-byte
    // message is written separately.
    EXPECT_EQ (sendsSinceSetUp(), 2);
}

//==================================================================================================
class ValueBridgeTraces : public ConnectedShell
{
};

// The switches are set before the shell starts, so they are in place whenever it reads them.
// Lower-case "on" must count as off.
TEST_F (ValueBridgeTraces, AreWrittenOnlyWhenTheirSwitchesAreExactlyOn)
{
    struct Case
    {
        const char* value;
        bool on;
    };
    const Case cases[] = { { "ON", true }, { "on", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        ScopedEnvironment written ("TARVELL_PRINT_VALUE_TREE_CHANGES", std::string (c.value));
        ScopedEnvironment received ("TARVELL_PRINT_RECEIVED_PARAMETERS", std::string (c.value));
        startShell();
        settle();

        // Opened after settle() to keep start-up output from the lines searched below.
        DebugOutputCapture output;
        userWrite (ParameterIds::modWheel, 64);
        // Value 13 is OneShot's 1 in the window from 12, and the trace is expected to show the
        // converted 1, not 13.
        processor().handleParameterChange ({ 1, 1122, 13, 127 });

        EXPECT_EQ (output.contains ("Writing parameter ModWheel which has value = 64 and cc = 1"),
                   c.on);
        EXPECT_EQ (output.contains ("Param change = 1 ~> 1122, 1 / 127 which is Lfo1 OneShot"),
                   c.on);
        // Ends this shell while its switches are still set; the next row then starts a new one
        // under its own.
        shell.reset();
    }
}

//==================================================================================================
TEST (ValueBridgeWithoutEditor, HandlersDoNothingOnceTheEditorIsGone)
{
    // Declared before the shell, so it is destroyed after it. The test has no expectations: it
    // passes if every call below returns normally without an editor.
    ScopedHome home;
    Shell shell;
    pumpPending();
    shell.destroyEditor();

    auto& processor = *shell.processor;
    processor.handleParameterChange ({ 1, 1, 64, 127 });
    processor.handleProgramByte (23, 0x44);
    processor.handleProgramByte (312, 0x4A);
    // The definitions can still be looked up without an editor, so the unpacking step is also
    // called directly for each parameter sharing the byte.
    for (const auto& definition : processor.findParametersAtProgramOffset (426))
        processor.applyPackedProgramByte (*definition, 0x61);
    processor.stepPatch (true);
}
} // namespace tarvell::test
