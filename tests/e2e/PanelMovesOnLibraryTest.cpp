// The synthesizer's own panel, end to end: moves made on the simulated synthesizer travel through
// the simulated driver and the real port library into the headless editor's patch tree; a patch
// change brings one dump, and an unanswered request is repeated.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "model/ProjectTree.h"

#include <iostream>
#include <map>
#include <sstream>

namespace tarvell::test
{
namespace
{
using Framing = sim::SimulatedTarvell::Framing;
using Moves = std::vector<std::pair<std::string, int>>;
using TreeValues = std::map<juce::String, int>;

class PanelMoves : public LibraryFixture
{
protected:
    juce::ValueTree tree()
    {
        return dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getProjectTree();
    }

    void start()
    {
        loadPatch (patch);
        shell.emplace();
        ASSERT_TRUE (holdsPatch()) << patch.differencesFrom (tree()).joinIntoString ("\n");
    }

    bool holdsPatch()
    {
        return pumpUntil (
            [&]
            {
                return tree()[ParameterIds::patchName].toString() == juce::String (patch.name)
                       && patch.differencesFrom (tree()).isEmpty();
            },
            replyTimeoutMs);
    }

    /** Every parameter value of the tree, by name. */
    TreeValues treeValues()
    {
        TreeValues values;
        for (const auto& section : tree())
            for (int i = 0; i < section.getNumProperties(); ++i)
                if (const auto id = section.getPropertyName (i); id != ParameterIds::fxSlot)
                    values[id.toString()] = getParameterInt (section, id);
        return values;
    }

    /** The names and values that differ between two trees' values. */
    static juce::StringArray differences (const TreeValues& expected, const TreeValues& actual)
    {
        juce::StringArray result;
        for (const auto& [name, value] : expected)
            if (const auto found = actual.find (name);
                found == actual.end() || found->second != value)
                result.add (name + ": " + juce::String (found == actual.end() ? -1 : found->second)
                            + " instead of " + juce::String (value));
        return result;
    }

    bool treeBecomes (const TreeValues& expected)
    {
        return pumpUntil ([&] { return differences (expected, treeValues()).isEmpty(); },
                          replyTimeoutMs);
    }

    /** What the synthesizer received besides patch requests: the editor's echoes. */
    Bytes receivedBesidesRequests() const
    {
        auto received = synth->received();
        const auto& request = currentPatchRequest();
        for (auto it = received.begin();
             (it = std::search (it, received.end(), request.begin(), request.end()))
             != received.end();)
            it = received.erase (it, it + static_cast<std::ptrdiff_t> (request.size()));
        return received;
    }

    /** A panel control for every parameter that the tree holds and that the synthesizer can send
        as a controller: its value comes back to it and to no other definition. Values are those
        a dump can carry too, since a move that looks like a patch change brings one. */
    struct Control
    {
        std::string name;
        std::vector<int> values;
    };

    std::vector<Control> panelControls()
    {
        const auto& definitions = shell->processor->getParameterDefinitions();
        const auto current = treeValues();
        std::vector<Control> controls;
        for (const auto& definition : definitions)
        {
            const auto name = definition->getName();
            const auto& midi = definition->getMidiParameter();
            const auto holder = sectionHolding (tree(), name);
            if (!holder.isValid() || midi.cc < 0)
                continue;

            const auto triple = readParameterTriple (holder[juce::Identifier (name)]);
            const int min = (int) triple.min;
            int max = (int) (triple.min + triple.range);
            // A dump byte holds seven bits, and a byte shared by several parameters a field of
            // progRange bits for each.
            const auto& program = definition->getMidiProgram();
            if (program.offset >= 0)
                max = std::min (max, min + 127 - midi.midiStart);
            if (program.offset >= 0
                && shell->processor->findParametersAtProgramOffset (program.offset).size() > 1)
                max = std::min (max, min + (1 << std::clamp (program.range, 0, 7)) - 1);

            const auto creditedTo = [&] (int v)
            {
                const int midiValue = midi.midiStart + v - min;
                for (const auto& other : definitions)
                {
                    const auto& m = other->getMidiParameter();
                    if (m.cc == midi.cc && midiValue >= m.midiStart
                        && midiValue <= m.midiStart + m.midiRange)
                        return other->getName();
                }
                return juce::String();
            };

            // Three values, each different from what the patch holds before it.
            std::vector<int> values;
            for (int v : { max, min, (min + max) / 2 })
                if (creditedTo (v) == name)
                    values.push_back (v);
            if (values.size() == 3 && values[0] != current.at (name))
                controls.push_back ({ name.toStdString(), values });
        }
        return controls;
    }

    const PatchImage patch{ "Panel Patch", 7 };
    std::optional<Shell> shell;
};

struct FramingCase
{
    const char* what;
    Framing framing;
    int eventBytes;
};

const FramingCase framingCases[] = {
    { "whole messages", Framing::wholeMessages, 12 },
    { "cut after every byte", Framing::cutMessages, 1 },
    { "cut after two bytes", Framing::cutMessages, 2 },
    { "packed twelve to an event", Framing::packedMessages, 12 },
    { "packed five to an event", Framing::packedMessages, 5 },
    { "packed seven to an event", Framing::packedMessages, 7 },
};
} // namespace

TEST_F (PanelMoves, EveryMoveEndsAsItsValueInTheTreeWhateverTheDeliveries)
{
    start();
    synth->clearReceived();
    const auto controls = panelControls();
    ASSERT_GT (controls.size(), 400u);

    auto expected = treeValues();
    for (const auto& c : framingCases)
    {
        SCOPED_TRACE (c.what);
        synth->setFraming (c.framing);
        synth->setMaxEventBytes (c.eventBytes);

        // One control at a time, then all of them at once, for each of the three values.
        for (const auto& control : controls)
        {
            const auto v = control.values[2];
            ASSERT_TRUE (synth->movePanelControl (
                control.name, v == expected[control.name] ? control.values[0] : v));
            expected[control.name] = v == expected[control.name] ? control.values[0] : v;
        }
        ASSERT_TRUE (treeBecomes (expected))
            << differences (expected, treeValues()).joinIntoString ("\n");

        for (size_t index = 0; index < 3; ++index)
        {
            Moves moves;
            for (const auto& control : controls)
            {
                moves.emplace_back (control.name, control.values[index]);
                expected[control.name] = control.values[index];
            }
            ASSERT_EQ (synth->movePanelControls (moves), static_cast<int> (moves.size()));
            ASSERT_TRUE (treeBecomes (expected))
                << differences (expected, treeValues()).joinIntoString ("\n");
        }
    }

    pumpPending();
    EXPECT_TRUE (receivedBesidesRequests().empty()) << "nothing is echoed";
    EXPECT_TRUE (differences (expected, treeValues()).isEmpty()) << "nothing else changes";
}

TEST_F (PanelMoves, ATweakSelectorAndTheNextMoveEndAsSent)
{
    start();
    const struct
    {
        const char* what;
        Moves moves;
    } cases[] = {
        { "a tweak selector, then a move of the filter envelope",
          { { "Tweak Select3", 20 }, { "FiltEnv Attack", 33 } } },
        { "a tweak selector, then a controller",
          { { "Tweak Select1", 10 }, { "Osc1 Density", 77 } } },
        { "the tempo, then a tweak selector",
          { { "Arpeggiator Tempo", 99 }, { "Tweak Select8", 3 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto expected = treeValues();
        for (const auto& [name, v] : c.moves)
        {
            ASSERT_TRUE (synth->movePanelControl (name, v));
            expected[name] = v;
        }
        ASSERT_TRUE (treeBecomes (expected))
            << differences (expected, treeValues()).joinIntoString ("\n");
    }
}

TEST_F (PanelMoves, ASweepThatLooksLikePatchChangesKeepsOneRequestWaitingAndEndsAsTheSynthesizer)
{
    start();
    synth->clearReceived();

    // "FiltEnv Attack" is NRPN 0:1, so each move is controller 98 = 1 then controller 38, the
    // form of the synthesizer's answer to a patch step.
    for (int v = 0; v <= 127; ++v)
        ASSERT_TRUE (synth->movePanelControl ("FiltEnv Attack", v));
    auto image = patch;
    image.values["FiltEnv Attack"] = 127;
    ASSERT_TRUE (
        pumpUntil ([&] { return image.differencesFrom (tree()).isEmpty(); }, replyTimeoutMs))
        << image.differencesFrom (tree()).joinIntoString ("\n");
    pumpPending();

    // Each further request needs a whole dump first; a request per move would be 128.
    const int requests = timesReceived (currentPatchRequest());
    EXPECT_GE (requests, 1);
    EXPECT_LE (requests, 8);
    EXPECT_TRUE (receivedBesidesRequests().empty());

    // The tree equals the synthesizer's patch, byte for byte of its dump.
    EXPECT_TRUE (image.differencesFrom (tree()).isEmpty())
        << image.differencesFrom (tree()).joinIntoString ("\n");
    EXPECT_EQ (synth->programByte (117), 127);
}

TEST_F (PanelMoves, AProgramChangeAfterALostF7BringsOneRequestAndOneDump)
{
    start();
    auto cut = synth->patchDump();
    cut.resize (300);

    const struct
    {
        const char* what;
        Bytes before;
    } cases[] = {
        { "a dump without its end", cut },
        { "the header of a message", Bytes (cut.begin(), cut.begin() + 9) },
        { "a lone F0", { 0xF0 } },
    };
    int program = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth->clearReceived();
        synth->setPatchName ("Changed " + std::to_string (program));
        synth->sendGarbage (c.before);
        synth->sendMessage ({ 0xC0, static_cast<std::uint8_t> (program++) });
        ASSERT_TRUE (pumpUntil (
            [&] {
                return tree()[ParameterIds::patchName].toString()
                       == juce::String (synth->patchName());
            },
            replyTimeoutMs));
        pumpPending();
        EXPECT_EQ (synth->received(), currentPatchRequest()) << "one request";
        EXPECT_TRUE (patch.differencesFrom (tree()).isEmpty());
        synth->setPatchName (patch.name);
    }
}

TEST_F (PanelMoves, AProgramChangeAfterTheAnswersLostF7IsAskedForWhenTheRequestIsRepeated)
{
    synth->truncateNextDump (300, false);
    loadPatch (patch);
    shell.emplace();
    ASSERT_TRUE (
        pumpUntil ([&] { return timesReceived (currentPatchRequest()) == 1; }, replyTimeoutMs));

    // The program change ends the cut answer; the request it means is the one still waiting.
    synth->sendMessage ({ 0xC0, 12 });
    pumpPending();
    EXPECT_EQ (timesReceived (currentPatchRequest()), 1);
    EXPECT_TRUE (tree()[ParameterIds::patchName].toString().isEmpty());

    clock.advance (quorlan::BaseDevice::patchRequestTimeoutMs);
    ASSERT_TRUE (holdsPatch()) << patch.differencesFrom (tree()).joinIntoString ("\n");
    EXPECT_EQ (timesReceived (currentPatchRequest()), 2);
}

TEST_F (PanelMoves, ARequestWhoseReplyIsLostIsSentAgainAndItsPatchShown)
{
    synth->dropReplies (2); // the channel reply and the first dump
    loadPatch (patch);
    shell.emplace();
    ASSERT_TRUE (
        pumpUntil ([&] { return timesReceived (currentPatchRequest()) == 1; }, replyTimeoutMs));

    clock.advance (quorlan::BaseDevice::patchRequestTimeoutMs - 1);
    pumpPending();
    EXPECT_EQ (timesReceived (currentPatchRequest()), 1);

    clock.advance (1);
    ASSERT_TRUE (holdsPatch()) << patch.differencesFrom (tree()).joinIntoString ("\n");
    EXPECT_EQ (timesReceived (currentPatchRequest()), 2);
}

TEST_F (PanelMoves, AfterThreeLostRepliesTheDebuggerOutputSaysTheSynthesizerDidNotAnswer)
{
    synth->dropReplies (4); // the channel reply and three dumps
    loadPatch (patch);
    shell.emplace();
    ASSERT_TRUE (
        pumpUntil ([&] { return timesReceived (currentPatchRequest()) == 1; }, replyTimeoutMs));

    std::ostringstream captured;
    auto* previous = std::cerr.rdbuf (captured.rdbuf());
    const auto said = [&]
    {
        return juce::String (captured.str())
            .contains ("The synthesizer did not answer the request for the current patch");
    };
    for (int attempt = 2; attempt <= 4; ++attempt)
    {
        clock.advance (quorlan::BaseDevice::patchRequestTimeoutMs);
        pumpUntil ([&] { return timesReceived (currentPatchRequest()) == attempt || said(); },
                   replyTimeoutMs);
    }
    const bool saidIt = said();
    std::cerr.rdbuf (previous);

    EXPECT_TRUE (saidIt);
    EXPECT_EQ (timesReceived (currentPatchRequest()), 3);
    EXPECT_TRUE (tree()[ParameterIds::patchName].toString().isEmpty());

    // The synthesizer speaks again: its next patch change is followed as ever.
    synth->sendMessage ({ 0xC0, 1 });
    ASSERT_TRUE (holdsPatch());
    EXPECT_EQ (timesReceived (currentPatchRequest()), 4);
}
} // namespace tarvell::test
