// The modulation page on the editor's patch tree, with the editor on the real port library and
// the simulated synthesizer: the page shows the synthesizer's patch and its edits reach it.

#include "LibraryFixture.h"

#include "../lfo/LfoTestSupport.h"
#include "MessagePump.h"
#include "ModulationTestSupport.h"
#include "Snapshot.h"
#include "model/ParameterDefinitions.h"

namespace tarvell::test
{
namespace
{
using modulation_test::rowShows;
using modulation_test::slotParameter;

// Fixture whose one expected source is the patch image: the helpers compare the page with the
// image, with the editor's tree, or with the bytes the simulated synthesizer holds. The helpers
// report through non-fatal failures, so one run lists several mismatches.
class ModulationPageOnSynth : public EditorOnSynth
{
protected:
    /** The byte the synthesizer holds for a parameter that has its dump byte to itself. */
    static std::pair<int, int> byteFor (const juce::String& name, int value)
    {
        // The search is linear and stops at the first definition with that exact name, so the name
        // must be spelled as in the dump, such as "ModMatrix5 Source1".
        for (const auto& definition : parameterDefinitions)
            if (definition->getName() == name)
            {
                const auto& midi = definition->getMidiParameter();
                // The byte counts up from midiStart as the value counts up from its minimum. With
                // a minimum of -64 and a midiStart of 0, a value of 0 would give byte 64.
                return { definition->getMidiProgram().offset, midi.midiStart + value - midi.min };
            }
        // ADD_FAILURE does not leave the function, so a pair still has to be returned; the -1
        // values keep the caller's structured binding valid while the test is already marked as
        // failed.
        ADD_FAILURE() << "no definition of " << name;
        return { -1, -1 };
    }

    /** Every control of the page shows the synthesizer's value of its parameter; returns how
        many of the patch's parameters were checked. */
    int expectPageShowsThePatch (ModulationPage& page)
    {
        auto root = tree();
        auto modulation = root.getChildWithName (ParameterIds::modulation);
        int checked = 0;
        // Guards the map lookups below: std::map::at throws on a missing key, which would end the
        // test instead of naming the one parameter that is absent.
        const auto has = [this] (const juce::String& name)
        { return patch.values.count (name) > 0; };

        // Twenty slots with five fields make the first 100 checked parameters. Fields 0 to 4 are
        // source 1, source 2, animate, destination and depth.
        for (int slot = 0; slot < 20; ++slot)
            for (int field = 0; field < 5; ++field)
            {
                const auto name = slotParameter (slot, field).toString();
                SCOPED_TRACE (name);
                if (!has (name))
                {
                    ADD_FAILURE() << "the dump does not carry " << name;
                    continue;
                }
                // The row is read back as a parameter value and compared with the patch image, not
                // with the tree, so an error in filling the tree would show here too.
                EXPECT_EQ (rowShows (*page.getSlotList().getRow (slot), field, modulation),
                           patch.values.at (name));
                ++checked;
            }
        EXPECT_TRUE (has ("ModMatrix Select"));
        const auto selected = patch.values.at ("ModMatrix Select");
        // A select value outside 0 to 19 is legal input and must appear as an empty optional. A
        // stored 20, for example, expects nullopt and skips the routing controls' checks below.
        EXPECT_EQ (page.getSelectedSlot(),
                   selected >= 0 && selected < 20 ? std::optional<int> (selected) : std::nullopt);
        if (selected >= 0 && selected < 20)
        {
            auto& editor = page.getRoutingControls();
            EXPECT_EQ (editor.getSlotPicker().getSelectedIndex(), selected);
            // Fields 0 to 3 are compared here as indices. Depth is left to the list rows above,
            // where rowShows turns the bar back into a parameter value.
            EXPECT_EQ (editor.getSource1().getIndex(),
                       patch.values.at (slotParameter (selected, 0).toString()));
            EXPECT_EQ (editor.getSource2().getIndex(),
                       patch.values.at (slotParameter (selected, 1).toString()));
            EXPECT_EQ (editor.getAnimate().getSelectedIndex(),
                       patch.values.at (slotParameter (selected, 2).toString()));
            EXPECT_EQ (editor.getDestination().getIndex(),
                       patch.values.at (slotParameter (selected, 3).toString()));
        }
        // The slot select counts once whether or not it names a slot, which brings the total to
        // 101.
        ++checked;

        // The LFOs in all four of their panels.
        for (int lfo = 1; lfo <= 3; ++lfo)
        {
            // Builds the parameter name from the one-based LFO number and a suffix, so the same
            // twelve keys serve the three LFOs.
            const auto id = [lfo] (int key)
            { return juce::Identifier ("Lfo" + juce::String (lfo) + lfoSuffixes[key]); };
            // Two columns with two sources give the four panels of an LFO. The sources follow from
            // its number: LFO 1 has 6 and 7, LFO 2 has 8 and 9, LFO 3 has 10 and 11.
            for (int column = 0; column < 2; ++column)
                for (int source : { 4 + 2 * lfo, 5 + 2 * lfo })
                {
                    lfo_test::LfoParts parts (*page.getColumn (column).lfoFor (source));
                    EXPECT_EQ (parts.selector->getIndex(),
                               patch.values.at (id (LfoKey::waveform).toString()));
                    EXPECT_EQ (parts.rateSync->getIndex(),
                               patch.values.at (id (LfoKey::rateSync).toString()));
                    EXPECT_EQ (parts.delaySync->getIndex(),
                               patch.values.at (id (LfoKey::delaySync).toString()));
                    EXPECT_EQ (parts.fadeType->getIndex(),
                               patch.values.at (id (LfoKey::fade).toString()));
                    EXPECT_EQ (parts.delayTrigger->getIndex(),
                               patch.values.at (id (LfoKey::delayTrigger).toString()));
                    EXPECT_EQ (parts.phase->getValue(),
                               patch.values.at (id (LfoKey::phaseOffset).toString()));
                    EXPECT_EQ (parts.oneShot->getToggleState(),
                               patch.values.at (id (LfoKey::oneShot).toString()) != 0);
                    EXPECT_EQ (parts.keySync->getToggleState(),
                               patch.values.at (id (LfoKey::keySync).toString()) != 0);
                    EXPECT_EQ (parts.common->getToggleState(),
                               patch.values.at (id (LfoKey::common).toString()) != 0);
                    // Rate, slew and delay are dials on a normalised scale, so they are compared
                    // with the tree's normalised value instead of the patch's integer. This relies
                    // on the tree having been checked against the patch beforehand.
                    EXPECT_NEAR (parts.rate->getValue(),
                                 getParameterNormalised (modulation, id (LfoKey::rate)), 1e-6);
                    EXPECT_NEAR (parts.slew->getValue(),
                                 getParameterNormalised (modulation, id (LfoKey::slewRate)), 1e-6);
                    EXPECT_NEAR (parts.delay->getValue(),
                                 getParameterNormalised (modulation, id (LfoKey::delay)), 1e-6);
                }
            // Counts parameters, not comparisons: the twelve are added once per LFO although four
            // panels were read, giving 36 for three LFOs.
            checked += 12;
        }

        // The envelopes in both of their panels.
        const std::pair<const char*, int> envelopes[] = { { "AmpEnv", 12 }, { "FiltEnv", 13 },
                                                          { "Env3", 14 },   { "Env4", 15 },
                                                          { "Env5", 16 },   { "Env6", 17 } };
        for (auto [prefix, source] : envelopes)
        {
            // The init capture copies the pointer because a structured binding cannot be captured
            // by name directly in C++17.
            const auto id = [prefix = prefix] (int key)
            { return juce::Identifier (juce::String (prefix) + envelopeSuffixes[key]); };
            // The section is looked up by the attack parameter because the envelopes do not share
            // one section; reading the amp or filter envelope from the modulation section would
            // miss its values.
            auto section = sectionHolding (root, id (EnvelopeKey::attack));
            const auto n = [&] (int key) { return getParameterNormalised (section, id (key)); };
            for (int column = 0; column < 2; ++column)
            {
                SCOPED_TRACE (juce::String (prefix) + " column " + juce::String (column));
                auto& e = *page.getColumn (column).envelopeFor (source);
                const auto shape = e.getGraphic().getShape();
                // The four main envelope values have no bar or knob of their own in these checks;
                // they are read from the shape that the graphic draws.
                EXPECT_FLOAT_EQ (shape.attack, n (EnvelopeKey::attack));
                EXPECT_FLOAT_EQ (shape.decay, n (EnvelopeKey::decay));
                EXPECT_FLOAT_EQ (shape.sustainLevel, n (EnvelopeKey::sustainLevel));
                EXPECT_FLOAT_EQ (shape.release, n (EnvelopeKey::release));
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::attackSlopeBar).getValue(),
                                 n (EnvelopeKey::attackSlope));
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::decaySlopeBar).getValue(),
                                 n (EnvelopeKey::decaySlope));
                // Tracking bars run from -1 to 1 around their centre while the tree value runs
                // from 0 to 1: 0 maps to -1, 0.5 to 0 and 1 to 1.
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::attackTrackBar).getValue(),
                                 2.0f * n (EnvelopeKey::attackTrack) - 1.0f);
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::decayTrackBar).getValue(),
                                 2.0f * n (EnvelopeKey::decayTrack) - 1.0f);
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::sustainRateBar).getValue(),
                                 2.0f * n (EnvelopeKey::sustainRate) - 1.0f);
                EXPECT_FLOAT_EQ (e.getBar (EnvelopeControls::sustainTimeBar).getValue(),
                                 n (EnvelopeKey::sustainTime));
                // One knob serves two parameters. For sources 12 and 13 it shows velocity, for 14
                // to 17 it shows delay.
                EXPECT_FLOAT_EQ ((float) e.getKnob (EnvelopeControls::velocityKnob).getValue(),
                                 n (source < 14 ? EnvelopeKey::velocity : EnvelopeKey::delay));
                EXPECT_FLOAT_EQ ((float) e.getKnob (EnvelopeControls::repeatKnob).getValue(),
                                 n (EnvelopeKey::repeats));
                EXPECT_FLOAT_EQ ((float) e.getKnob (EnvelopeControls::levelTrackKnob).getValue(),
                                 n (EnvelopeKey::levelTrack));
                EXPECT_EQ (e.getTriggerChooser().getIndex(),
                           patch.values.at (id (EnvelopeKey::triggerMode).toString()));
                EXPECT_EQ (e.getTouchTriggerChooser().getIndex(),
                           patch.values.at (id (EnvelopeKey::touchTrigger).toString()));
                // This value is shared by the envelopes and may be missing from a dump, so it is
                // checked only when present and is not part of the count below.
                if (has ("Env Level Track Scaling"))
                {
                    EXPECT_EQ (e.getTrackNote().getValue(),
                               patch.values.at ("Env Level Track Scaling"));
                }
            }
            // Fifteen parameters per envelope, counted once for both columns, give 90 for the six
            // envelopes.
            checked += 15;
        }

        // Live controller values, where the dump carries them.
        const std::pair<const char*, int> controllers[] = { { "ModWheel", 1 },
                                                            { "AftTouch Depth", 2 },
                                                            { "Expression", 3 },
                                                            { "Velocity", 4 },
                                                            { "Pitch", 5 } };
        // Missing controllers are skipped without a failure, so the final count can vary by up to
        // five. Callers therefore need a lower bound, not an exact number.
        for (auto [name, source] : controllers)
            if (has (name))
            {
                for (int column = 0; column < 2; ++column)
                    EXPECT_FLOAT_EQ (page.getColumn (column)
                                         .detailsFor (source)
                                         ->getReceivedValue()
                                         .getBar()
                                         .getValue(),
                                     getParameterNormalised (modulation, name));
                ++checked;
            }
        return checked;
    }

    const PatchImage patch{ "Modulation Patch", 23 };
};
} // namespace

TEST_F (ModulationPageOnSynth, ShowsTheSynthesizersPatchAndSendsItsEdits)
{
    // The patch is loaded before the editor shell is created, and the page is built last on the
    // shell's tree. The assertion that follows ends the test if the tree differs from the patch,
    // as each later comparison depends on that match.
    loadPatch (patch);
    shell.emplace();
    ModulationPage page (tree());
    page.setSize (775, 600);
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    // The lower bound is 227: 101 for slots and select, 36 for LFOs, 90 for envelopes. Controllers
    // present in the dump come on top.
    EXPECT_GE (expectPageShowsThePatch (page), 101 + 36 + 90);
    saveSnapshot (page, "modulation_page_synth_patch");

    // An edit in the list reaches the synthesizer's patch.
    auto& row = *page.getSlotList().getRow (4);
    // The new value must differ from the one in the patch, or the wait below could succeed without
    // anything having been sent: a stored 3 becomes 4, and any other value becomes 3.
    const auto chosen = patch.values.at ("ModMatrix5 Source1") == 3 ? 4 : 3;
    row.getSource1().setIndex (chosen, true);
    // Row indices start at zero and parameter names at one, so row 4 is ModMatrix5.
    const auto [offset, byte] = byteFor ("ModMatrix5 Source1", chosen);
    // Delivery needs the message loop, so the byte is polled while messages are pumped, up to the
    // timeout. The bindings are copied by init capture for the lambda.
    ASSERT_TRUE (pumpUntil ([&, offset = offset, byte = byte]
                            { return synth->programByte (offset) == byte; },
                            replyTimeoutMs));

    // So does an edit of a destination through its menu, and of an LFO in a panel.
    row.getDestination().handleMenuResult (69 + 1);
    const auto [destinationOffset, destinationByte] = byteFor ("ModMatrix5 Destination", 69);
    ASSERT_TRUE (pumpUntil ([&, o = destinationOffset, b = destinationByte]
                            { return synth->programByte (o) == b; },
                            replyTimeoutMs));

    // A panel move moves the control and is not sent back.
    const auto received = synth->received().size();
    const auto moved = patch.values.at ("Lfo2 Waveform") == 5 ? 6 : 5;
    ASSERT_TRUE (synth->movePanelControl ("Lfo2 Waveform", moved));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            // Source 9 is the second of LFO 2's two sources, here in the second column. The parts
            // are gathered again on each poll, so the current index is read.
            lfo_test::LfoParts parts (*page.getColumn (1).lfoFor (9));
            return parts.selector->getIndex() == moved;
        },
        replyTimeoutMs));
    // Work still queued must run before the count is compared; an echo posted for later would
    // otherwise go unnoticed.
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);

    // A received mod wheel fills its bar in both columns.
    synth->sendMessage ({ static_cast<std::uint8_t> (0xB0 | synth->channel()), 1, 64 });
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            // Both columns must have arrived before the wait ends. Neighbouring controller values
            // lie about 0.008 apart, so the 0.001 tolerance still tells 64 from 63 or 65.
            for (int column = 0; column < 2; ++column)
                if (std::abs (page.getColumn (column)
                                  .detailsFor (1)
                                  ->getReceivedValue()
                                  .getBar()
                                  .getValue()
                              - 64.0f / 127.0f)
                    > 1e-3f)
                    return false;
            return true;
        },
        replyTimeoutMs));

    // The page on the synthesizer's patch with each kind of detail panel.
    auto modulation = tree().getChildWithName (ParameterIds::modulation);
    // Each pair gives the left and right column a source, so that plain details, LFO and envelope
    // panels all appear across the three images.
    const int sourcePairs[][2] = { { 0, 4 }, { 7, 13 }, { 16, 18 } };
    for (int shot = 0; shot < 3; ++shot)
    {
        auto& r = *page.getSlotList().getRow (shot + 1);
        r.getSource1().setIndex (sourcePairs[shot][0], true);
        r.getSource2().setIndex (sourcePairs[shot][1], true);
        // The sources are written before the slot is picked, so the picker move has to bring up
        // panels for values that are already in the tree.
        page.getRoutingControls().getSlotPicker().setSelectedIndex (shot + 1, true);
        EXPECT_TRUE (page.getColumn (0).panelFor (sourcePairs[shot][0])->isVisible());
        EXPECT_TRUE (page.getColumn (1).panelFor (sourcePairs[shot][1])->isVisible());
        saveSnapshot (page, "modulation_page_synth_panels_" + juce::String (shot + 1));
    }
    // The last round picks index 3, which shows that the picks were written to the tree and not
    // merely displayed.
    EXPECT_EQ (getParameterInt (modulation, ParameterIds::modMatrixSelect), 3);
}
} // namespace tarvell::test
