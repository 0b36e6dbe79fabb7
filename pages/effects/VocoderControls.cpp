/*
 * Builds the vocoder panel: a row of eleven knobs under group captions, and below it two toggles
 * and three choosers. The constructor creates the widgets, then binds them to parameters of the
 * given tree, which leaves no value handlers to write here. resized() walks the knob table with a
 * running x and takes the group captions' positions from the knobs' new bounds, so the knobs must
 * be placed first. The bottom row is filled from both ends, and the Mode caption gets what remains
 * between them.
 */
#include "pages/effects/VocoderControls.h"

#include "model/ParameterIds.h"
#include "pages/effects/EffectWidgetStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
struct KnobSpec
{
    const char* caption;
    const juce::Identifier* parameter;
    int gapBefore;
};

// A gap of -6 keeps a knob with its group and -2 starts the next one: Carrier and Modulator follow
// Vocoder at -6, then Width begins at -2. A row's place here is also the knob number that
// resized() uses for the group captions, so inserting a row means changing those numbers.
const KnobSpec knobSpecs[VocoderControls::numKnobs] = {
    { "Vocoder", &ParameterIds::vocoderLevel, 0 },
    { "Carrier", &ParameterIds::vocoderCarrierLevel, -6 },
    { "Modulator", &ParameterIds::vocoderModLevel, -6 },
    { "Width", &ParameterIds::vocoderWidth, -2 },
    { "Shift", &ParameterIds::vocoderSpectrumShift, -2 },
    { "Spread", &ParameterIds::vocoderSpectrumMagnify, -6 },
    { "Resonate", &ParameterIds::vocoderResonance, -2 },
    { "Decay", &ParameterIds::vocoderDecay, -6 },
    { "Depth", &ParameterIds::vocoderSibilance, -2 },
    { "Threshold", &ParameterIds::vocoderGateThreshold, -2 },
    { "Release", &ParameterIds::vocoderGateRelease, -6 },
};

// The synthesizer's own names: what the panel shows is what the synthesizer does.
constexpr const char* vocoderModeNames[] = { "Normal", "All Max" };
constexpr const char* vocoderTypeNames[] = { "Noise", "High Pass" };
constexpr const char* vocoderSourceNames[] = { "Audio In", "VT Output" };
constexpr int numVocoderModeNames = 2, numVocoderTypeNames = 2, numVocoderSourceNames = 2;

/** Centres a `w` x `h` box horizontally on the span of `first` to `last`, at `y`. */
juce::Rectangle<int> centredOver (const juce::Component& first, const juce::Component& last, int y,
                                  int w, int h)
{
    // Half a pixel rounds up, as the panel's drawings place the captions.
    const auto centre = (first.getX() + last.getRight() + 1) / 2;
    return { centre - w / 2, y, w, h };
}
} // namespace

VocoderControls::VocoderControls (juce::ValueTree fxTree)
    : levelCaption (makeEffectCaption ("Level", getRegularFont14()))
    , formantCaption (makeEffectCaption ("Formant", getRegularFont14()))
    , filtersCaption (makeEffectCaption ("Filters", getRegularFont14()))
    , gateCaption (makeEffectCaption ("Gate", getRegularFont14()))
    , sibilanceCaption (makeEffectCaption ("Sibilance", getRegularFont10()))
    , onToggle (&shapes->getButtonSprite(), 0, 1, true)
    , freezeToggle (&shapes->getButtonSprite(), 0, 1, true)
    , onCaption (makeEffectCaption ("On", getRegularFont10(), juce::Justification::right))
    , freezeCaption (makeEffectCaption ("Freeze", getRegularFont10(), juce::Justification::right))
    , modeCaption (makeEffectCaption ("Mode", getRegularFont10(), juce::Justification::right))
    , typeCaption (makeEffectCaption ("Type", getRegularFont10(), juce::Justification::right))
    , sourceCaption (makeEffectCaption ("Source", getRegularFont10(), juce::Justification::right))
    , modeChooser (makeEffectChooser (numVocoderModeNames, vocoderModeNames, true))
    , typeChooser (makeEffectChooser (numVocoderTypeNames, vocoderTypeNames, true))
    , sourceChooser (makeEffectChooser (numVocoderSourceNames, vocoderSourceNames, true))
    , bind (fxTree)
{
    for (auto& spec : knobSpecs)
    {
        auto* knob = knobs.add (new SimpleKnob (0.0, 1.0));
        knob->useDarkBody();
        addAndMakeVisible (knob);
        addAndMakeVisible (knobCaptions.add (
            new SimpleTextIndicator (makeEffectCaption (spec.caption, getRegularFont10()))));
    }
    for (auto* chooser : { &modeChooser, &typeChooser, &sourceChooser })
        chooser->fillColour = Palette::sectionBackground;

    for (juce::Component* child :
         { (juce::Component*) &levelCaption, (juce::Component*) &formantCaption,
           (juce::Component*) &filtersCaption, (juce::Component*) &gateCaption,
           (juce::Component*) &sibilanceCaption, (juce::Component*) &onToggle,
           (juce::Component*) &freezeToggle, (juce::Component*) &onCaption,
           (juce::Component*) &freezeCaption, (juce::Component*) &modeCaption,
           (juce::Component*) &typeCaption, (juce::Component*) &sourceCaption,
           (juce::Component*) &modeChooser, (juce::Component*) &typeChooser,
           (juce::Component*) &sourceChooser })
        addAndMakeVisible (child);

    for (int i = 0; i < numKnobs; ++i)
        bind.control (*knobs[i], *knobSpecs[i].parameter);
    // The captions are no guide to the parameters: Mode edits vocoderAllMax, Type vocoderSibType
    // and Source vocoderInput, just as the Depth knob edits vocoderSibilance.
    bind.control (onToggle, ParameterIds::vocoderOn);
    bind.control (freezeToggle, ParameterIds::vocoderFreeze);
    bind.control (modeChooser, ParameterIds::vocoderAllMax);
    bind.control (typeChooser, ParameterIds::vocoderSibType);
    bind.control (sourceChooser, ParameterIds::vocoderInput);
}

void VocoderControls::paint (juce::Graphics& g)
{
    g.fillAll (Palette::accentBlueDark);
    g.setColour (Palette::textDim);
    drawCaptionRule (g, levelCaption, 56);
    drawCaptionRule (g, formantCaption, 32);
    drawCaptionRule (g, filtersCaption, 32);
    drawCaptionRule (g, gateCaption, 32);
}

void VocoderControls::resized()
{
    int x = 6;
    for (int i = 0; i < numKnobs; ++i)
    {
        // Vocoder spans 6 to 60, Carrier starts at 60 - 6 = 54 and Width at 156 - 2 = 154. Release
        // ends at 560, so a narrower panel cuts off the end of the row.
        x += knobSpecs[i].gapBefore;
        knobs[i]->setBounds (x, 20, 54, 54);
        knobCaptions[i]->setBounds (x - 3, 68, 60, 10);
        x += 54;
    }
    // Level covers knobs 0 to 2 and is centred on the middle one, Carrier: (54 + 108 + 1) / 2 =
    // 81, so its box starts at 31.
    levelCaption.setBounds (centredOver (*knobs[1], *knobs[1], 6, 100, 14));
    formantCaption.setBounds (centredOver (*knobs[4], *knobs[5], 6, 100, 14));
    filtersCaption.setBounds (centredOver (*knobs[6], *knobs[7], 6, 100, 14));
    gateCaption.setBounds (centredOver (*knobs[9], *knobs[10], 6, 100, 14));
    // This smaller caption ends at y 24, 4 pixels inside the bounds of the Depth knob; it was
    // added after the knobs and so lies in front.
    sibilanceCaption.setBounds (centredOver (*knobs[8], *knobs[8], 14, 60, 10));

    auto row = getLocalBounds().removeFromBottom (38).reduced (10);
    const auto toggleAt = [] (juce::Rectangle<int>& r, juce::Component& toggle)
    {
        // The toggle is taller than the 18-pixel row: 1 pixel down and 23 high, it ends 6 pixels
        // below the row, still 4 above the panel's bottom edge.
        const auto area = r.removeFromLeft (27);
        toggle.setBounds (area.getX(), area.getY() + 1, 27, 23);
    };
    onCaption.setBounds (row.removeFromLeft (16));
    row.removeFromLeft (6);
    toggleAt (row, onToggle);
    freezeCaption.setBounds (row.removeFromLeft (44));
    row.removeFromLeft (6);
    toggleAt (row, freezeToggle);

    // From here the row is used up from the right, so the calls run backwards: Source, Type, Mode,
    // with the chooser taken before its caption.
    sourceChooser.setBounds (row.removeFromRight (56));
    row.removeFromRight (6);
    sourceCaption.setBounds (row.removeFromRight (110));
    typeChooser.setBounds (row.removeFromRight (56));
    row.removeFromRight (6);
    typeCaption.setBounds (row.removeFromRight (36));
    modeChooser.setBounds (row.removeFromRight (50));
    row.removeFromRight (6);
    // The fixed widths before this take 452 pixels. In a panel 570 wide the row has 550, so the
    // caption gets the last 98; from 572 on it stays at 100.
    modeCaption.setBounds (row.removeFromRight (juce::jmin (100, row.getWidth())));
}
