/*
 * Builds, binds, lays out and paints the arpeggiator panel. The constructor makes the step
 * buttons, adds all controls as children and then binds each one to its parameter in the tree it
 * was given. resized() cuts the panel into a top row, a step row with the knobs and a bottom row,
 * mostly from the right edge. paint() draws lines and texts that take their positions from the
 * children's bounds, so it relies on the layout having run. sharedTables must exist when the panel
 * is constructed and whenever it is laid out, as both read the button sprite from it.
 */
#include "controls/ArpeggiatorControls.h"

#include "controls/NameTables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace ids = ParameterIds;

// The array has numModes places, so raising that count without adding a name leaves a null pointer
// at the end.
const char* const ArpeggiatorControls::modeNames[numModes] = { "Up",      "Down",   "UpDown",
                                                               "Updown2", "Played", "Random",
                                                               "Chord" };

namespace
{
constexpr int knobSize = 54;
// With the overlap of 8, neighbouring steps start 48 pixels apart.
constexpr int stepSize = 56;
constexpr int stepOverlap = 8;
// The last step reaches this far into the 10 pixel side margin and so ends 4 pixels from the
// panel's edge.
constexpr int stepOverhang = 6;
constexpr int lineLeft = 130;

const juce::Colour* dim() noexcept
{
    return Palette::textDimColours.data();
}

const int dimCount = 1;

juce::Font lengthFont()
{
    return juce::Font (11.0f);
}

SimpleTextIndicator caption (const char* text, juce::Justification justification)
{
    return { text, dimCount, dim(), justification.getFlags(), getRegularFont10() };
}

struct StepPicture
{
    const char* data;
    int size;
};

// The place in this table is the step number less one, and it must agree with stepIds, which is
// read with the same index.
const StepPicture stepPictures[ArpeggiatorControls::numSteps] = {
    { BinaryData::arp_1_png, BinaryData::arp_1_pngSize },
    { BinaryData::arp_2_png, BinaryData::arp_2_pngSize },
    { BinaryData::arp_3_png, BinaryData::arp_3_pngSize },
    { BinaryData::arp_4_png, BinaryData::arp_4_pngSize },
    { BinaryData::arp_5_png, BinaryData::arp_5_pngSize },
    { BinaryData::arp_6_png, BinaryData::arp_6_pngSize },
    { BinaryData::arp_7_png, BinaryData::arp_7_pngSize },
    { BinaryData::arp_8_png, BinaryData::arp_8_pngSize },
};

const juce::Identifier* const stepIds[ArpeggiatorControls::numSteps] = {
    &ids::arpeggiatorPatternButton1, &ids::arpeggiatorPatternButton2,
    &ids::arpeggiatorPatternButton3, &ids::arpeggiatorPatternButton4,
    &ids::arpeggiatorPatternButton5, &ids::arpeggiatorPatternButton6,
    &ids::arpeggiatorPatternButton7, &ids::arpeggiatorPatternButton8,
};

/** The rectangle of `size` centred horizontally under `above`, `offset` pixels below its top. */
juce::Rectangle<int> centredUnder (juce::Rectangle<int> above, int offset, int width, int height)
{
    // A width of 40 under a knob 54 wide starts 7 pixels in from the knob's left edge.
    return { above.getX() + (above.getWidth() - width) / 2, above.getY() + offset, width, height };
}
} // namespace

ArpeggiatorControls::ArpeggiatorControls (juce::ValueTree fxTree)
    : onCaption (caption ("On", juce::Justification::left))
    , latchCaption (caption ("Latch", juce::Justification::right))
    , onButton (&sharedTables->getButtonSprite(), 0, 1, true)
    , latchButton (&sharedTables->getButtonSprite(), 0, 1, true)
    ,
    // The synthesizer steps 2 to 8 notes.
    length ("%d", dimCount, dim(), parameterRange (ids::arpeggiatorLength).minimum,
            parameterRange (ids::arpeggiatorLength).maximum, 2, lengthFont(), 0)
    , tempoCaption (caption ("BPM", juce::Justification::centred))
    , gateTimeCaption (caption ("Gate Time", juce::Justification::centred))
    , swingCaption (caption ("Swing", juce::Justification::centred))
    , tempoKnob (0.0, 1.0)
    , gateTimeKnob (0.0, 1.0)
    , swingKnob (0.0, 1.0)
    , syncCaption (caption ("Sync", juce::Justification::right))
    , modeCaption (caption ("Mode", juce::Justification::right))
    , octaveCaption (caption ("Octave", juce::Justification::right))
    , patternCaption (caption ("Pattern", juce::Justification::right))
    ,
    // The arpeggiator offers the sync rates from "32nd T" on, without "Off".
    sync (numSyncRates, quorlan::syncRateNames + 1, dimCount, dim(), juce::Justification::centred,
          getRegularFont10(), true)
    , mode (numModes, modeNames, dimCount, dim(), juce::Justification::centred, getRegularFont10(),
            true)
    ,
    // Octaves span what the synthesizer accepts (1 to 8), so a received 6 stays reachable.
    octaves ("%d", dimCount, dim(), parameterRange (ids::arpeggiatorOctaves).minimum,
             parameterRange (ids::arpeggiatorOctaves).maximum, 1, getRegularFont10(), 0)
    , pattern ("UN pat%d", dimCount, dim(), 0, 32, 0, getRegularFont10(), 1)
    , bind (std::move (fxTree))
{
    // The buttons must be made before the loops below dereference them to add and bind them.
    for (int n = 0; n < numSteps; ++n)
        steps[(size_t) n] = std::make_unique<OwnedSpriteButton> (stepPictures[n].data,
                                                                 stepPictures[n].size, 0, 1, true);

    for (auto* knob : { &tempoKnob, &gateTimeKnob, &swingKnob })
        knob->useDarkBody();

    for (auto* control : { &length, &octaves, &pattern })
        control->fillColour = Palette::sectionBackground;

    for (auto* chooser : { &sync, &mode })
        chooser->fillColour = Palette::sectionBackground;

    // paint() tells the user to use this pattern by its label, so the two texts must change
    // together.
    pattern.addValueLabel (0, "Arp Edit");
    pattern.popupOnClick = true;

    for (auto* child : std::initializer_list<juce::Component*>{
             &onCaption, &latchCaption, &onButton, &latchButton, &length, &tempoCaption,
             &gateTimeCaption, &swingCaption, &tempoKnob, &gateTimeKnob, &swingKnob })
        addAndMakeVisible (child);

    // Added from first to last, so each step is drawn over the 8 pixels it shares with the step
    // before it.
    for (auto& step : steps)
        addAndMakeVisible (*step);

    for (auto* child : std::initializer_list<juce::Component*>{ &syncCaption, &modeCaption,
                                                                &octaveCaption, &patternCaption,
                                                                &sync, &mode, &octaves, &pattern })
        addAndMakeVisible (child);

    bind.control (onButton, ids::arpeggiatorOn);
    bind.control (latchButton, ids::arpeggiatorLatch);
    bind.control (length, ids::arpeggiatorLength);
    bind.control (tempoKnob, ids::arpeggiatorTempo);
    bind.control (gateTimeKnob, ids::arpeggiatorGateTime);
    bind.control (swingKnob, ids::arpeggiatorSwing);

    for (int n = 0; n < numSteps; ++n)
        bind.control (*steps[(size_t) n], *stepIds[n], ControlBinder::Scale::fullRange);

    bind.control (sync, ids::arpeggiatorRateSync);
    bind.control (mode, ids::arpeggiatorMode);
    bind.control (octaves, ids::arpeggiatorOctaves);
    bind.control (pattern, ids::arpeggiatorPattern);

    // The synthesizer's tempo follows its clock; the knob stays bound but out of sight.
    tempoKnob.setVisible (false);
    // This has to follow addAndMakeVisible(), which would show the caption again. The hidden
    // caption still gets its bounds in resized(), and paint() places a line by them.
    tempoCaption.setVisible (false);
}

ArpeggiatorControls::~ArpeggiatorControls() = default;

void ArpeggiatorControls::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.fillAll (Palette::accentBlueDark);

    const auto lineColour = Palette::textDim.withAlpha (0.6f);
    const auto innerWidth = juce::jmax (w - 20, 0);
    const auto lengthSpace = length.getWidth() + 4;
    // The line ends 4 pixels short of the length field. In a panel 800 wide with the field 28
    // wide, d is 780 - 32 - 120 = 628, so the line runs from 130 to 758 and the field starts at
    // 762.
    const auto d = juce::jmax (x + innerWidth - juce::jmin (innerWidth, lengthSpace) - 120, 0);
    const auto bandHeight = juce::jmin (juce::jmax (h - 8, 0), 18);

    g.setColour (lineColour);
    g.drawHorizontalLine (y + 4 + bandHeight, (float) lineLeft, (float) (lineLeft + d));

    const auto bpm = tempoCaption.getBounds();
    const auto lineStart = bpm.getRight() - 6;
    // The line runs 18 pixels into the sync caption's box, whose text is set to the right.
    const auto lineEnd = syncCaption.getX() + 18;

    // In a panel too narrow for the row the ends can cross, and then nothing is drawn.
    if (lineEnd >= lineStart)
        g.drawHorizontalLine (bpm.getCentreY(), (float) lineStart, (float) lineEnd);

    g.setFont (lengthFont());
    g.setColour (Palette::textDim);
    const juce::Rectangle<int> band (lineLeft, y + 4, d, bandHeight - 2);
    g.drawText ("Length", band, juce::Justification::bottomRight, true);

    g.setColour (Palette::textDim.withAlpha (0.8f));
    // The three texts share a left edge and are set to the right, so a narrower box moves a text
    // left. With d = 628 their boxes end at 758, 634 and 528.
    g.drawText ("Use 'Arp Edit' Pattern", band.withWidth (juce::jmax (d - 124, 0)),
                juce::Justification::bottomRight, true);

    g.setFont (juce::Font (16.0f));
    g.drawText (
        "Editor",
        juce::Rectangle<int> (lineLeft, y + 5, juce::jmax (d - 124 - 106, 0), bandHeight - 2),
        juce::Justification::bottomRight, true);
}

void ArpeggiatorControls::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    const auto x0 = area.getX();
    const auto width = area.getWidth();

    length.setBounds (x0 + width - 28, area.getY(), 28, 18);

    area.removeFromTop (8);
    auto onRow = area.removeFromTop (sharedTables->getButtonSprite().getFrameHeight());
    onRow.removeFromLeft (6);
    // Only the caption's copy of the slice moves up by 3 pixels; the button after it keeps the
    // row's height.
    onCaption.setBounds (onRow.removeFromLeft (20).translated (0, -3));
    onButton.setBounds (onRow.removeFromLeft (sharedTables->getButtonSprite().getFrameWidth()));

    // The step row reaches up beside the on button.
    area.removeFromTop (-14);
    // The height is 56, or what is left of a shorter panel, which is why it is read back below for
    // centring the knobs.
    auto stepRow = area.removeFromTop (stepSize).withX (x0).withWidth (width);
    const auto stepTop = stepRow.getY();
    const auto stepHeight = stepRow.getHeight();

    stepRow.setRight (stepRow.getRight() + stepOverhang);

    // Works from step 8 down to step 1, since each slice comes off the right end. In a panel 800
    // wide step 8 covers 740 to 796; the row is then widened again by 8, so step 7 covers 692 to
    // 748, and step 1 starts at 404.
    for (int n = numSteps; n >= 1; --n)
    {
        if (n < numSteps)
            stepRow.setRight (stepRow.getRight() + stepOverlap);

        steps[(size_t) n - 1]->setBounds (stepRow.removeFromRight (stepSize));
    }

    const auto knobTop = stepTop + (stepHeight - knobSize) / 2;
    // The knobs take what the steps have left: at a width of 800 swing covers 350 to 404 and gate
    // time 296 to 350.
    const auto swing = stepRow.removeFromRight (knobSize).withY (knobTop).withHeight (knobSize);
    swingKnob.setBounds (swing);
    // The offset of 48 is less than the knob's 54, so the caption overlaps the knob's bottom 6
    // pixels.
    swingCaption.setBounds (centredUnder (swing, 48, 40, 12));

    const auto gate = stepRow.removeFromRight (knobSize).withY (knobTop).withHeight (knobSize);
    gateTimeKnob.setBounds (gate);
    gateTimeCaption.setBounds (centredUnder (gate, 48, 50, 12));

    // Starts the tempo knob 6 pixels into the left margin. Knob and caption are hidden, but the
    // caption's place sets the height and left end of the line in paint().
    stepRow.setLeft (stepRow.getX() - 6);
    const auto tempo =
        stepRow.removeFromLeft (knobSize).withY (swing.getY() + 16).withHeight (knobSize);
    tempoKnob.setBounds (tempo);
    tempoCaption.setBounds (centredUnder (tempo, 49, 40, 12));

    // A margin of 4 instead of 8 puts the latch button lower than the bottom row.
    auto latchArea = getLocalBounds().reduced (10, 4);
    auto latchRow = latchArea.removeFromBottom (sharedTables->getButtonSprite().getFrameHeight());
    latchButton.setBounds (
        latchRow.removeFromRight (sharedTables->getButtonSprite().getFrameWidth()));
    latchRow.removeFromRight (6);
    latchCaption.setBounds (latchRow.removeFromRight (30).translated (0, -3));

    auto bottomArea = getLocalBounds().reduced (10, 8);
    auto row = bottomArea.removeFromBottom (20);
    // From the right; a null component leaves its width empty.
    const std::pair<juce::Component*, int> bottomRow[] = {
        { nullptr, 76 },      { &pattern, 48 },     { nullptr, 4 },         { &patternCaption, 45 },
        { &octaves, 28 },     { nullptr, 4 },       { &octaveCaption, 45 }, { &mode, 48 },
        { nullptr, 4 },       { &modeCaption, 36 }, { &sync, 48 },          { nullptr, 4 },
        { &syncCaption, 45 },
    };

    for (const auto& [component, slice] : bottomRow)
    {
        // The slice is cut before the null test, because a spacer must use up its width too. When
        // the row runs out, the remaining components on the left get a width of zero.
        const auto bounds = row.removeFromRight (slice);

        if (component != nullptr)
            component->setBounds (bounds);
    }
}
