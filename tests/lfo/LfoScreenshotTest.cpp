/*
 * Renders LFO waveform pictures and whole panels into image files to be looked at, with a few
 * checks where a rule can be tested. One sheet component lays out the same waveforms at two sizes.
 * For the panels, a simulated synthesizer's patch goes through the real processor and editor, and
 * the resulting tree is bound to three panels.
 */
#include "LfoTestSupport.h"

#include "Snapshot.h"
#include "controls/NameTables.h"
#include "model/ProjectTree.h"
#include "platform/SimulatedTarvell.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// Waveform indices in the order they appear on the sheet. Display i always shows entry i, which
// lets paint look up the matching name.
constexpr int shownWaveforms[] = { 0, 3, 4, 5, 6, 7, 14, 22 };

/** The patch tree after the simulated synthesizer's current patch went through the processor,
    byte by byte, as a dump does. */
juce::ValueTree treeWithSimulatedPatch()
{
    tarvell::sim::SimulatedTarvell synth;
    quorlan::ZeltControlAudioProcessor processor;
    // Declared after the processor so that it is deleted first: a JUCE editor must not outlive its
    // processor. It has to exist before the bytes are sent, because the tree is read from it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    for (int offset = tarvell::sim::SimulatedTarvell::firstProgramOffset;
         offset <= tarvell::sim::SimulatedTarvell::lastProgramOffset; ++offset)
        processor.handleProgramByte (offset, synth.programByte (offset));

    auto* ours = dynamic_cast<quorlan::ZeltControlEditor*> (editor.get());
    // The copy is detached from the editor, which ends with this function. If the editor is of
    // another type, the invalid tree returned here leads to the caller's isValid check.
    return ours != nullptr ? ours->getProjectTree().createCopy() : juce::ValueTree();
}

/** A sheet of waveform pictures with their names, on the panel's dark box colour. */
class WaveformSheet : public juce::Component
{
public:
    WaveformSheet (int pictureWidth, int pictureHeight, int columns)
        : width (pictureWidth)
        , height (pictureHeight)
        , columns (columns)
    {
        for (auto waveform : shownWaveforms)
        {
            auto* display = displays.add (new LfoWaveformControl());
            display->setRate (0.35f);
            display->setWaveform (waveform, false);
            addAndMakeVisible (display);
        }
        // Rounds up so that a partly filled last row still gets its space: 8 pictures in 2 columns
        // need 4 rows, and so would 7.
        const auto rows = (displays.size() + columns - 1) / columns;
        // Comes last because setSize calls resized, which places the displays that exist by then.
        // For 130 by 72 pictures in 2 columns the sheet is 470 by 338.
        setSize (columns * (width + 100) + 10, rows * (height + 10) + 10);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::editorBackground);
        g.setFont (getRegularFont12());
        for (int i = 0; i < displays.size(); ++i)
        {
            // The sheet paints before its children, so this box ends up behind the picture.
            const auto bounds = displays[i]->getBounds();
            g.setColour (Palette::accentBlueDark);
            g.fillRect (bounds);
            g.setColour (Palette::textDim);
            g.drawText (juce::String (shownWaveforms[i]) + " "
                            + quorlan::lfoWaveformNames[shownWaveforms[i]],
                        bounds.getRight() + 4, bounds.getY(), 92, 14,
                        juce::Justification::centredLeft);
        }
    }

    void resized() override
    {
        // Fills row by row. With 2 columns and 130 by 72 pictures, i = 3 is column 1 of row 1, at
        // x 10 + 230 = 240 and y 10 + 82 = 92. The 100 pixels beside each picture hold its name.
        for (int i = 0; i < displays.size(); ++i)
            displays[i]->setBounds (10 + (i % columns) * (width + 100),
                                    10 + (i / columns) * (height + 10), width, height);
    }

    juce::OwnedArray<LfoWaveformControl> displays;

private:
    int width, height, columns;
};
} // namespace

TEST (LfoScreenshots, WaveformsAtThePanelAndTabSizes)
{
    WaveformSheet panelSheet (130, 72, 2);
    tarvell::test::saveSnapshot (panelSheet, "lfo_waveforms_panel", 2.0f);

    WaveformSheet tabSheet (62, 26, 2);
    tarvell::test::saveSnapshot (tabSheet, "lfo_waveforms_tab", 3.0f);

    // The curves stay inside the 6-pixel inset: nothing is drawn in the display's outer ring
    // except where a curve touches it.
    for (auto* display : panelSheet.displays)
    {
        SCOPED_TRACE (display->getWaveform());
        // The display is rendered alone, without the box that the sheet paints behind it, so any
        // alpha found comes from the display itself.
        const auto image = tarvell::test::renderComponent (*display);
        // Looks at the three outermost columns on each side over the full height, 0 to 2 and 127
        // to 129 at a width of 130. An alpha below 8 of 255 passes as the faint edge of a smoothed
        // line.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x :
                 { 0, 1, 2, image.getWidth() - 3, image.getWidth() - 2, image.getWidth() - 1 })
                ASSERT_LT (image.getPixelAt (x, y).getAlpha(), 8) << x << ", " << y;
    }
}

TEST (LfoScreenshots, TunedKeyboardAsFirstGivenRunsPastTheDisplay)
{
    // The note bars placed by the first formula, x = 66 + X * ((w - 12) - 20) / 10, next to
    // the picture drawn now, for the record of why the notes were moved.
    LfoWaveformControl display;
    display.setWaveform (22, false);
    display.setBounds (0, 0, 130, 72);

    juce::Image image (juce::Image::ARGB, 360, 90, true);
    {
        juce::Graphics g (image);
        g.fillAll (Palette::editorBackground);
        // Pass 0 draws the keyboard and bars by hand, and pass 1 lets the real control paint
        // itself 180 pixels further right.
        for (int i = 0; i < 2; ++i)
        {
            const auto origin = juce::Point<int> (10 + i * 180, 9);
            g.setColour (Palette::accentBlueDark);
            g.fillRect (juce::Rectangle<int> (130, 72) + origin);
            // Restores the origin at the end of each pass, also on continue. Otherwise the second
            // offset would be added to the first.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (origin);
            if (i == 1)
            {
                display.paintEntireComponent (g, false);
                continue;
            }
            g.drawImageAt (
                juce::ImageCache::getFromMemory (BinaryData::kb_png, BinaryData::kb_pngSize), 6, 6);
            juce::Path notes;
            const float bars[][4] = { { 0, 2, 1.2f, 1.8f },
                                      { 2, 6, 3.2f, 3.8f },
                                      { 8, 10, 5.2f, 5.8f } };
            for (const auto& bar : bars)
            {
                // One unit is (118 - 20) / 10 = 9.8 pixels. The last bar runs from 66 + 78.4 =
                // 144.4 to 164, past the display's right edge at 130.
                const auto x0 = 66.0f + bar[0] * ((130.0f - 12.0f) - 20.0f) / 10.0f;
                const auto x1 = 66.0f + bar[1] * ((130.0f - 12.0f) - 20.0f) / 10.0f;
                // y grows downwards, so the larger value bar[3] gives the top edge: 5.8 lands at
                // about 16.3.
                notes.addRectangle (x0, 66.0f - bar[3] * 60.0f / 7.0f, x1 - x0,
                                    (bar[3] - bar[2]) * 60.0f / 7.0f);
            }
            g.setColour (Palette::textBright);
            g.fillPath (notes);
            g.setColour (Palette::waveformAqua);
            g.strokePath (notes, juce::PathStrokeType (1.0f));
        }
    }
    tarvell::test::saveImage (image, "lfo_tuned_first_formula_and_now");
}

TEST (LfoScreenshots, PanelsUnipolarAndBipolarWithTheSimulatedSynthesizersPatch)
{
    const auto tree = treeWithSimulatedPatch();
    auto modulation = tree.getChildWithName ("Modulation");
    // Also catches the invalid tree from the helper, whose children are invalid too.
    ASSERT_TRUE (modulation.isValid());

    struct Shown
    {
        int lfo;
        bool unipolar;
    };
    const Shown panels[] = { { 1, true }, { 2, false }, { 3, true } };

    juce::Component sheet;
    juce::OwnedArray<LfoControls> owned;
    ControlBinder bind (modulation); // after the panels: it stops listening before they go
    for (int i = 0; i < (int) std::size (panels); ++i)
    {
        auto* panel =
            owned.add (new LfoControls ("LFO " + juce::String (panels[i].lfo), panels[i].unipolar));
        lfo_test::bindLfo (bind, *panel, panels[i].lfo);
        // Panels of 156 in steps of 160 leave gaps of 4. The sheet drops the gap after the last
        // one: 3 * 160 - 4 = 476.
        panel->setBounds (0, i * 160, 474, 156);
        sheet.addAndMakeVisible (panel);
    }
    sheet.setSize (474, (int) std::size (panels) * 160 - 4);

    // The patch reached the panels: LFO 1 shows the synthesizer's waveform and rate sync.
    const lfo_test::LfoParts first (*owned[0]);
    // The expected values come from the tree and not from constants, so the check holds whatever
    // patch the simulation provides.
    EXPECT_EQ (first.display->getWaveform(),
               quorlan::getParameterInt (modulation, juce::Identifier ("Lfo1 Waveform")));
    EXPECT_EQ (first.rateSync->getIndex(),
               quorlan::getParameterInt (modulation, juce::Identifier ("Lfo1 Rate Sync")));

    tarvell::test::saveSnapshot (sheet, "lfo_panels_simulated_patch", 2.0f);
}
