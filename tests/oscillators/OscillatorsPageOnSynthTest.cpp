// The oscillators page on the editor's patch tree, with the editor on the real port library and
// the simulated synthesizer: every control shows the synthesizer's patch, an edit reaches it, and
// a move on its panel moves the control without being sent back.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "OscillatorsPageTable.h"
#include "Snapshot.h"
#include "model/ParameterDefinitions.h"

namespace tarvell::test
{
namespace
{
using namespace oscillators_test;

class OscillatorsPageOnSynth : public EditorOnSynth
{
protected:
    std::unique_ptr<OscillatorsPage> makePage()
    {
        auto page =
            std::make_unique<OscillatorsPage> (tree().getChildWithName (ParameterIds::oscillator),
                                               tree().getChildWithName (ParameterIds::global));
        page->setSize (775, 600);
        return page;
    }

    /** Every one of the page's controls shows what the synthesizer's patch holds. */
    void expectPageShows (OscillatorsPage& page, const PatchImage& image)
    {
        const auto root = tree();
        for (auto& row : rows)
        {
            SCOPED_TRACE (row.name + " (" + row.control + ")");
            // The dump carries every parameter of the page, each away from its minimum.
            ASSERT_EQ (image.values.count (row.name), 1u);
            const auto section = root.getChildWithName (*row.section);
            ASSERT_EQ (getParameterInt (section, juce::Identifier (row.name)),
                       image.values.at (row.name));
            EXPECT_NEAR (row.shown (page), treeValue (root, row), 1e-6);
        }
    }

    static int programOffset (const char* name)
    {
        return findDefinitionByName (parameterDefinitions, name)->getMidiProgram().offset;
    }

    const std::vector<Row> rows = pageRows();
};
} // namespace

TEST_F (OscillatorsPageOnSynth, ShowsTheSynthesizersPatchSendsItsEditsAndFollowsThePanel)
{
    const PatchImage patch{ "Osc Patch", 5 };
    loadPatch (patch);
    shell.emplace();
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    // Built after the dump: it shows the patch from its construction on.
    auto page = makePage();
    expectPageShows (*page, patch);
    saveSnapshot (*page, "oscillators_page_synth_patch");
    saveSnapshot (*page, "oscillators_page_synth_patch_2x", 2.0f);

    // Turning oscillator 2's density knob changes the synthesizer's patch.
    auto& density = page->getOscillator (1).getKnob (OscillatorControls::densityKnob);
    const auto densityOffset = programOffset ("Osc2 Density");
    const auto before = synth->programByte (densityOffset);
    density.setValue (before > 64 ? 0.1 : 0.9, juce::sendNotificationSync);
    const auto osc = [this] { return tree().getChildWithName (ParameterIds::oscillator); };
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return synth->programByte (densityOffset)
                       == getParameterInt (osc(), ParameterIds::osc2Density)
                   && synth->programByte (densityOffset) != before;
        },
        replyTimeoutMs));

    // So does the track note, which lives in the "Global" section.
    auto& note = page->getAmpEnvelope().getTrackNote();
    const auto noteOffset = programOffset ("Env Level Track Scaling");
    tarvell::test::turnWheel (note, note.getValue() < 64 ? 1.0f : -1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (noteOffset) == note.getValue(); },
                            replyTimeoutMs));

    // A panel move of oscillator 3's semitone moves its read-out and is not sent back.
    const auto received = synth->received().size();
    auto& semitone = page->getOscillator (2).getSemitoneControl();
    const auto moved = semitone.getValue() == -7 ? 5 : -7;
    ASSERT_TRUE (synth->movePanelControl ("Osc3 Semitone Offset", moved));
    ASSERT_TRUE (pumpUntil ([&] { return semitone.getValue() == moved; }, replyTimeoutMs));
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);
}

TEST_F (OscillatorsPageOnSynth, ShowsASecondDifferentPatchBuiltBeforeItArrives)
{
    const PatchImage patch{ "Second Osc", 12 };
    loadPatch (patch);
    shell.emplace();
    // Built before the dump: every control follows it as it comes.
    auto page = makePage();
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    expectPageShows (*page, patch);
    saveSnapshot (*page, "oscillators_page_second_patch");
}
} // namespace tarvell::test
