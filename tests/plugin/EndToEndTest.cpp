// The editor with a synthesizer behind the fake KS-MIDI port library: the scripted synthesizer
// answers the start-up requests, the patch request and the patch step as the instrument does.

#include "BridgeFixture.h"

#include "MessagePump.h"
#include "model/ProjectTree.h"

namespace tarvell::test
{
namespace
{
const Bytes patchUp = { 0xB2, 0x63, 0x3F, 0xB2, 0x62, 0x00, 0xB2, 0x06, 0x02 };

class EndToEnd : public ConnectedShell
{
protected:
    /** The synthesizer on MIDI channel 3 (2 counted from 0), holding `patch`. */
    void scriptSynthesizer (const PatchImage& patch)
    {
        synth.addReply (synthId, channelRequest(), makeChannelReply (2));
        synth.addReply (synthId, currentPatchRequest(), patch.dump);
    }

    juce::String patchName() { return tree()[ParameterIds::patchName].toString(); }

    void startAndReceive (const PatchImage& patch)
    {
        scriptSynthesizer (patch);
        startShell();
        ASSERT_TRUE (pumpUntil ([&] { return patchName() == juce::String (patch.name); }, 10000));
        settle();
    }

    const PatchImage first{ "Bright Pad", 1 };
    const PatchImage second{ "Low Drone", 2 };
};
} // namespace

TEST_F (EndToEnd, AsksForTheChannelAndThePatchAndAppliesTheWholeDumpWithoutEchoingIt)
{
    ASSERT_FALSE (first.values.empty());
    startAndReceive (first);

    EXPECT_EQ (first.differencesFrom (tree()), juce::StringArray());
    EXPECT_EQ (synth.sendCount (synthId), 2);
    EXPECT_EQ (sentSince (0), concat ({ channelRequest(), currentPatchRequest() }));
}

TEST_F (EndToEnd, SendsAUserEditOnChannelOneWhateverTheSynthesizersChannel)
{
    startAndReceive (first);
    const auto mark = synth.sentBytes (synthId).size();

    userWrite (ParameterIds::lfo1OneShot, 1 - first.values.at ("Lfo1 OneShot"));
    userWrite (ParameterIds::modWheel, 64);

    const Bytes oneShot = {
        0xB0, 0x63, 0x00,
        0xB0, 0x62, 0x7A,
        0xB0, 0x26, static_cast<std::uint8_t> (13 - first.values.at ("Lfo1 OneShot"))
    };
    EXPECT_EQ (sentSince (mark), concat ({ oneShot, { 0xB0, 0x01, 0x40 } }));
}

TEST_F (EndToEnd, PatchUpIsAnsweredWithAProgramChangeThatBringsTheNextPatch)
{
    startAndReceive (first);

    // From now on the synthesizer holds the next patch: it answers the step with a program
    // change and the patch request with the new dump.
    synth.reset();
    synth.addReply (synthId, patchUp, { 0xC2, 0x05 });
    synth.addReply (synthId, currentPatchRequest(), second.dump);

    auto* gui = dynamic_cast<GUI*> (editor().getChildComponent (0));
    ASSERT_NE (gui, nullptr);
    gui->onPatchStep (true);

    ASSERT_TRUE (pumpUntil ([&] { return patchName() == juce::String (second.name); }, 10000));
    settle();

    EXPECT_EQ (second.differencesFrom (tree()), juce::StringArray());
    EXPECT_EQ (synth.sendCount (synthId), 2);
    EXPECT_EQ (sentSince (0), concat ({ patchUp, currentPatchRequest() }));
}

TEST_F (EndToEnd, EndsCleanlyWhileTheSynthesizerKeepsTalking)
{
    startAndReceive (first);

    // A controller change, then a whole dump with its name: every callback of the link posts.
    const auto talk = [this]
    {
        synth.feed (synthId, concat ({ { 0xB0, 0x01, 0x40 }, makePatchDump ("Endless") }));
        // Every call for this has been posted, and none has run yet.
        ASSERT_TRUE (synth.waitForIdleInput());
    };

    talk();
    pumpPending();
    auto modulation = tree().getChildWithName (ParameterIds::modulation);
    EXPECT_EQ (patchName(), "Endless");
    EXPECT_EQ (getParameterInt (modulation, ParameterIds::modWheel), 64);

    // As the wrapper ends: the editor goes first, with values still queued for it ...
    talk();
    shell->destroyEditor();
    pumpPending();

    // ... then the processor, with values queued for it and while the reader is delivering
    // without pause (note-offs, which report nothing): the queued calls arrive after it has gone.
    talk();
    synth.stream (synthId, { 0x80, 0x3C, 0x00 });
    shell->processor.reset();
    pumpPending();

    const auto stats = synth.stats();
    EXPECT_EQ (stats.runningReaders, 0);
    EXPECT_EQ (stats.openInputs, 0);
    EXPECT_EQ (stats.openOutputs, 0);
    EXPECT_EQ (stats.liveConnections, 0);
    shell.reset();
}
} // namespace tarvell::test
