// The effect editors on the editor's patch tree, with the editor on the real port library and
// the simulated synthesizer: pictures of every editor on a received patch.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "model/ProjectTree.h"
#include "pages/effects/editors/EffectEditorBindings.h"

namespace tarvell::test
{
namespace
{
class EffectEditorsOnSynth : public EditorOnSynth
{
protected:
    /** Renders the editor, bound to the received patch, on the effects page's editor-area
        colour. */
    template <class Editor>
    void render (Editor& editor, const juce::String& name, int width, int height)
    {
        // The overload of bindEffectEditor is chosen by the editor's type, which is why this
        // function is a template. Binding comes before the snapshot so that the controls already
        // show the patch.
        ControlBinder bind (tree().getChildWithName (ParameterIds::fx));
        bindEffectEditor (bind, editor);
        juce::Component frame;
        frame.setSize (width, height);
        frame.setOpaque (true);
        struct Background : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (Palette::deepBlue); }
        } background;
        // The background is added before the editor, because JUCE paints children in the order
        // they were added and it would otherwise cover the controls. The frame owns neither child:
        // the caller keeps the editor.
        background.setBounds (frame.getLocalBounds());
        frame.addAndMakeVisible (background);
        editor.setBounds (frame.getLocalBounds());
        frame.addAndMakeVisible (editor);
        saveSnapshot (frame, name);
    }

    const PatchImage patch{ "Effects Patch", 7 };
};
} // namespace

TEST_F (EffectEditorsOnSynth, ShowEveryEditorOnAReceivedPatch)
{
    loadPatch (patch);
    shell.emplace();
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");

    for (int i = 0; i < 4; ++i)
    {
        ChorusPhaserControls editor (i);
        // Editors are numbered from 0 and snapshot names from 1.
        render (editor, "fx_editor_chorus_phaser_" + juce::String (i + 1), 571, 120);
        auto fx = tree().getChildWithName (ParameterIds::fx);
        const auto mode =
            getParameterInt (fx, chorusPhaserParameterName (i, PhaserChorusKey::type));
        // The binder went away when render returned, but the read-out keeps the text it was given
        // while bound. A type above 0 reads "Chorus", and 0 reads "Phaser".
        EXPECT_EQ (editor.getKnob (0).getReadout().getText(), mode > 0 ? "Chorus" : "Phaser");
    }
    for (int i = 0; i < 2; ++i)
    {
        CompressorControls compressor (i);
        render (compressor, "fx_editor_compressor_" + juce::String (i + 1), 571, 120);
        DelayControls delay (i);
        render (delay, "fx_editor_delay_" + juce::String (i + 1), 571, 120);
        DistortionControls distortion (i);
        render (distortion, "fx_editor_distortion_" + juce::String (i + 1), 571, 120);
        ReverbControls reverb (i);
        render (reverb, "fx_editor_reverb_" + juce::String (i + 1), 571, 120);
    }
    EqualizerControls equalizer;
    render (equalizer, "fx_editor_equalizer", 571, 120);
    GatorControls gator;
    render (gator, "fx_editor_gator", 571, 120);
    auto fx = tree().getChildWithName (ParameterIds::fx);
    // Cells 0 to 15 are the left levels and 16 to 31 the right ones, so cell 20 is the fifth on
    // the right. The tree's value is clamped to the range 0 to 7 before it is compared.
    EXPECT_EQ (gator.getLCD().getCell (20).getIndex(),
               juce::jlimit (0, 7, getParameterInt (fx, ParameterIds::gatorLevelR5)));
    PanControls pan;
    render (pan, "fx_pan_controls", 164, 138);
}
} // namespace tarvell::test
