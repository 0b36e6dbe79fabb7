// The filters page on the editor's patch tree, with the editor on the real port library and the
// simulated synthesizer: the page shows the synthesizer's patch and its edits reach it.

#include "LibraryFixture.h"

#include "FiltersPageBindings.h"
#include "MessagePump.h"
#include "Snapshot.h"

namespace tarvell::test
{
namespace
{
using filters_test::allBindings;

// Where the synthesizer keeps the parameters the test edits.
constexpr int routingOffset = 73;
constexpr int filter2ResonanceOffset = 89;

class FiltersPageOnSynth : public EditorOnSynth
{
protected:
    const PatchImage patch{ "Filters Patch", 27 };
};
} // namespace

TEST_F (FiltersPageOnSynth, ShowsTheSynthesizersPatchAndSendsItsEdits)
{
    loadPatch (patch);
    shell.emplace();
    auto root = tree();
    auto filter = root.getChildWithName (ParameterIds::filter);
    auto global = root.getChildWithName (ParameterIds::global);
    FiltersPage page (filter, global);
    page.setSize (775, 600);
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");

    // Every control shows the synthesizer's value.
    for (const auto& row : allBindings (filter, global))
    {
        const auto& id = *row.id;
        SCOPED_TRACE (id.toString() + " (" + row.control + ")");
        auto section = filter.hasProperty (id) ? filter : global;
        ASSERT_EQ (patch.values.count (id.toString()), 1u);
        EXPECT_EQ (getParameterInt (section, id), patch.values.at (id.toString()));
        EXPECT_NEAR (row.shown (page), getParameterNormalised (section, id), 1e-6);
    }
    // The patch's own routing, not the single filter the page starts on.
    EXPECT_NE (patch.values.at ("Filter Routing"), 1);
    EXPECT_EQ (page.getRoutingButtons().getRouting(), synth->programByte (routingOffset));
    saveSnapshot (page, "filters_page_synth_patch");

    // A knob change and a routing click reach the synthesizer's patch.
    auto& resonance = page.getFilter (1).getKnob (FilterControls::resonanceKnob);
    const auto before = synth->programByte (filter2ResonanceOffset);
    resonance.setValue (before > 64 ? 0.2 : 0.8, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return synth->programByte (filter2ResonanceOffset)
                       == getParameterInt (filter, ParameterIds::filter2Resonance)
                   && synth->programByte (filter2ResonanceOffset) != before;
        },
        replyTimeoutMs));

    const auto routing = synth->programByte (routingOffset) == 4 ? 2 : 4;
    filters_test::click (page.getRoutingButtons().getButton (routing));
    ASSERT_TRUE (
        pumpUntil ([&] { return synth->programByte (routingOffset) == routing; }, replyTimeoutMs));

    // A panel move moves the knob and is not sent back.
    pumpPending();
    const auto received = synth->received().size();
    const auto moved = synth->programByte (filter2ResonanceOffset) == 100 ? 101 : 100;
    ASSERT_TRUE (synth->movePanelControl ("Filter2 Resonance", moved));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return getParameterInt (filter, ParameterIds::filter2Resonance) == moved
                   && std::abs (resonance.getValue()
                                - getParameterNormalised (filter, ParameterIds::filter2Resonance))
                          < 1e-6;
        },
        replyTimeoutMs));
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);
}
} // namespace tarvell::test
