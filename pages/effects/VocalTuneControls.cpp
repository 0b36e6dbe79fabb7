/*
 * Builds the vocal-tune panel: nine knobs created, bound and placed from one table, and four
 * choosers in a row below them. The constructor makes the widgets first and then hands them to the
 * binder, which ties them to parameters of the given tree, so there are no value handlers here.
 * The order of knobSpecs links a knob to its caption and parameter, and the fixed knob numbers in
 * resized() rely on it too. Three of the choosers show short names but open menus with longer
 * texts, matched by index alone.
 */
#include "pages/effects/VocalTuneControls.h"

#include "model/ParameterIds.h"
#include "pages/effects/EffectWidgetStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
// Entry i here and entry i of the menu names are the same choice, and numVocalTuneModeNames counts
// both arrays. A new mode must go into both at the same place and raise the count; the scale and
// insert names follow the same rule.
constexpr const char* vocalTuneModeNames[] = { "Off", "ScalCorr", "KBCtrl", "Pitch" };
constexpr const char* vocalTuneModeMenuNames[] = { "Off", "Scale Correction + Shift",
                                                   "Keyboard/Arp Note + Shift",
                                                   "Pitch Shift Only" };
constexpr int numVocalTuneModeNames = 4;
constexpr const char* vocalTuneScaleNames[] = { "Played",   "Chrmatic", "Major",
                                                "NatMinor", "HarMinor", "MelMinor" };
constexpr const char* vocalTuneScaleMenuNames[] = { "Played",         "Chromatic",
                                                    "Major",          "Natural Minor",
                                                    "Harmonic Minor", "Melodic Minor" };
constexpr int numVocalTuneScaleNames = 6;
constexpr const char* vocalTuneKeyNames[] = { "C", "D Flat", "D", "E Flat", "E", "F", "F Sharp",
                                              "G", "A Flat", "A", "B Flat", "B" };
constexpr int numVocalTuneKeyNames = 12;
constexpr const char* vocalTuneInsertNames[] = { "PreFilt", "PostFilt", "PreFX" };
constexpr const char* vocalTuneInsertMenuNames[] = { "PreFiltered", "PostFiltered", "PreFX" };
constexpr int numVocalTuneInsertNames = 3;

// Ids start at 1 because a JUCE PopupMenu returns 0 when it is dismissed without a choice; mode
// index 3, "Pitch Shift Only", thus gets id 4. If current lies outside 0 to count - 1, no item is
// ticked.
void fillMenu (juce::PopupMenu& menu, const char* const* texts, int count, int current)
{
    for (int i = 0; i < count; ++i)
        menu.addItem (i + 1, texts[i], true, i == current);
}

struct KnobSpec
{
    const char* caption;
    // Must not be null, as the constructor dereferences it to bind the knob.
    const juce::Identifier* parameter;
    // Pixels added to the running x before the knob is placed. The loop in resized() starts at
    // index 1, so Speed's value is not read.
    int gapBefore;
};

// Speed stands alone; the row starts at x 86 with these gaps (a negative gap overlaps the
// square bounds, not the round knobs).
const KnobSpec knobSpecs[VocalTuneControls::numKnobs] = {
    { "Speed", &ParameterIds::vocalTuneCorrectionTime, 0 },
    { "Level", &ParameterIds::vocalTuneLevel, 10 },
    { "Amount", &ParameterIds::vocalTuneVibrato, 12 },
    { "Mod", &ParameterIds::vocalTuneVibratoModWheel, -7 },
    { "Rate", &ParameterIds::vocalTuneVibratoRate, -7 },
    { "Pitch Shift", &ParameterIds::vocalTuneShift, 12 },
    { "Pitch Bend", &ParameterIds::vocalTuneBend, 6 },
    { "Threshold", &ParameterIds::vocoderGateThreshold, 12 },
    { "Release", &ParameterIds::vocoderGateRelease, -7 },
};
} // namespace

void fillVocalTuneModeMenu (juce::PopupMenu& menu, int current)
{
    fillMenu (menu, vocalTuneModeMenuNames, numVocalTuneModeNames, current);
}

void fillVocalTuneScaleMenu (juce::PopupMenu& menu, int current)
{
    fillMenu (menu, vocalTuneScaleMenuNames, numVocalTuneScaleNames, current);
}

void fillVocalTuneInsertMenu (juce::PopupMenu& menu, int current)
{
    fillMenu (menu, vocalTuneInsertMenuNames, numVocalTuneInsertNames, current);
}

VocalTuneControls::VocalTuneControls (juce::ValueTree fxTree)
    : modeChooser (makeEffectChooser (numVocalTuneModeNames, vocalTuneModeNames, false))
    , scaleChooser (makeEffectChooser (numVocalTuneScaleNames, vocalTuneScaleNames, false))
    , keyChooser (makeEffectChooser (numVocalTuneKeyNames, vocalTuneKeyNames, true))
    , insertChooser (makeEffectChooser (numVocalTuneInsertNames, vocalTuneInsertNames, false))
    , vibratoCaption (makeEffectCaption ("Vibrato", getRegularFont14()))
    , gateCaption (makeEffectCaption ("Gate", getRegularFont14()))
    , modeCaption (makeEffectCaption ("Mode", getRegularFont10(), juce::Justification::right))
    , scaleCaption (makeEffectCaption ("Scale", getRegularFont10(), juce::Justification::right))
    , keyCaption (makeEffectCaption ("Key", getRegularFont10(), juce::Justification::right))
    , insertCaption (makeEffectCaption ("Insert", getRegularFont10(), juce::Justification::right))
    , bind (fxTree)
{
    // The key chooser gets no builder, as its names have no longer form.
    modeChooser.menuBuilder = fillVocalTuneModeMenu;
    scaleChooser.menuBuilder = fillVocalTuneScaleMenu;
    insertChooser.menuBuilder = fillVocalTuneInsertMenu;

    for (auto& spec : knobSpecs)
    {
        // The OwnedArrays delete the knobs and captions, since addAndMakeVisible() takes no
        // ownership. Adding them in table order is what makes knobs[i] belong to knobSpecs[i] in
        // the binding loop below.
        auto* knob = knobs.add (new SimpleKnob (0.0, 1.0));
        knob->useDarkBody();
        addAndMakeVisible (knob);
        addAndMakeVisible (knobCaptions.add (
            new SimpleTextIndicator (makeEffectCaption (spec.caption, getRegularFont10()))));
    }
    for (auto* chooser : { &modeChooser, &scaleChooser, &keyChooser, &insertChooser })
    {
        chooser->fillColour = Palette::sectionBackground;
        addAndMakeVisible (chooser);
    }
    for (auto* caption : { &vibratoCaption, &gateCaption, &modeCaption, &scaleCaption, &keyCaption,
                           &insertCaption })
        addAndMakeVisible (caption);

    for (int i = 0; i < numKnobs; ++i)
        bind.control (*knobs[i], *knobSpecs[i].parameter);
    bind.control (modeChooser, ParameterIds::vocalTuneMode);
    bind.control (scaleChooser, ParameterIds::vocalTuneScaleType);
    bind.control (keyChooser, ParameterIds::vocalTuneScaleKey);
    bind.control (insertChooser, ParameterIds::vocalTuneInsert);
}

void VocalTuneControls::paint (juce::Graphics& g)
{
    g.fillAll (Palette::accentBlueDark);
    g.setColour (Palette::textDim);
    drawCaptionRule (g, vibratoCaption, 56);
    drawCaptionRule (g, gateCaption, 32);
}

void VocalTuneControls::resized()
{
    knobs[0]->setBounds (14, 20, 72, 72);
    knobCaptions[0]->setBounds (20, 86, 60, 10);
    int x = 86;
    for (int i = 1; i < numKnobs; ++i)
    {
        // Level lands at 86 + 10 = 96 and Amount at 150 + 12 = 162; Mod then starts at 216 - 7 =
        // 209, 7 pixels inside Amount's bounds.
        x += knobSpecs[i].gapBefore;
        knobs[i]->setBounds (x, 20, 54, 54);
        knobCaptions[i]->setBounds (x - 3, 68, 60, 10);
        x += 54;
    }
    const auto centredOn = [] (const juce::Component& first, const juce::Component& last)
    {
        // Half a pixel rounds up, as the panel's drawings place the captions.
        const auto centre = (first.getX() + last.getRight() + 1) / 2;
        return juce::Rectangle<int> (centre - 50, 6, 100, 14);
    };
    // The vibrato group is knobs 2 to 4, so its caption is centred on the middle one, Mod: 209 to
    // 263 gives 236, and the 100-pixel box starts at 186.
    vibratoCaption.setBounds (centredOn (*knobs[3], *knobs[3]));
    // Threshold and Release span 448 to 549, whose middle is 498.5; (448 + 549 + 1) / 2 makes it
    // 499, and the box starts at 449.
    gateCaption.setBounds (centredOn (*knobs[7], *knobs[8]));

    // The choices start under the knob row, right of the large Speed knob.
    auto row = getLocalBounds().removeFromBottom (38).reduced (10);
    // setLeft() keeps the right edge and narrows the row. The four caption and chooser groups take
    // 96, 98, 84 and 96 pixels and end at x 460, so with the 10-pixel margin a panel narrower than
    // 470 shrinks the Insert chooser, as removeFromLeft() gives no more than is left.
    row.setLeft (86);
    for (auto [caption, width, chooser, chooserWidth] :
         { std::tuple<SimpleTextIndicator*, int, MultiTextControl*, int> (&modeCaption, 40,
                                                                          &modeChooser, 50),
           std::tuple<SimpleTextIndicator*, int, MultiTextControl*, int> (&scaleCaption, 40,
                                                                          &scaleChooser, 52),
           std::tuple<SimpleTextIndicator*, int, MultiTextControl*, int> (&keyCaption, 34,
                                                                          &keyChooser, 44),
           std::tuple<SimpleTextIndicator*, int, MultiTextControl*, int> (&insertCaption, 44,
                                                                          &insertChooser, 46) })
    {
        caption->setBounds (row.removeFromLeft (width));
        row.removeFromLeft (6);
        chooser->setBounds (row.removeFromLeft (chooserWidth));
    }
}
