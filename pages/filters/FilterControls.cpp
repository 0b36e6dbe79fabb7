/*
 * Builds one filter's panel and the pair of link buttons, and lays both out and paints them. User
 * edits leave through std::function members that are tested at the moment of the edit, so an unset
 * one is skipped. Knobs and captions are stored by enum index, and the tables here follow those
 * enums. resized() computes the picture area that paint() then uses for the round background and
 * the title.
 */
#include "pages/filters/FilterControls.h"

#include "controls/NameTables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
// The response strip and the name strip of one filter take opposite hues, so the two filters
// read as a pair of colours that swap places.
constexpr float stripHues[2] = { 0.6f, -0.04f };

constexpr int pictureSize = 103;
constexpr int maxShapeHeight = 66;
constexpr int nameWidth = 48;
constexpr int nameHeight = 13;

// Indexed by Knob, so the rows must keep the enum's order. resized() derives the captions and the
// picture from them; moving a knob moves its caption too.
const juce::Rectangle<int> knobBounds[FilterControls::numKnobs] = {
    { 56, 10, 54, 54 },  // key tracking
    { 20, 70, 54, 54 },  // envelope amount
    { 82, 70, 72, 72 },  // frequency
    { 288, 70, 72, 72 }, // resonance
    { 328, 10, 54, 54 }, // Q normalisation
    { 400, 28, 54, 54 }, // drive amount
};

// The font is a function, called by the constructor, so no juce::Font is built while the static
// table is initialised.
struct CaptionSpec
{
    const char* text;
    juce::Font (*font)();
};

// Indexed by Caption, whose order differs from Knob. "Amount" belongs to the drive knob; "Drive"
// and "Type" stand above the drive type choice.
const CaptionSpec captionSpecs[FilterControls::numCaptions] = {
    { "Keytrack", getRegularFont10 },  { "Q Normalise", getRegularFont10 },
    { "Amount", getRegularFont10 },    { "Drive", getRegularFont15 },
    { "Type", getRegularFont10 },      { "Filter Env\nAmount", getRegularFont12 },
    { "Frequency", getRegularFont15 }, { "Resonance", getRegularFont15 },
};

/** A knob's caption: 100 wide, centred under the knob, its top `overlap` above the knob's
    bottom. */
juce::Rectangle<int> captionUnder (juce::Rectangle<int> knob, int overlap, int height)
{
    // 50 is half the fixed width. The key tracking knob has its centre at 83 and its bottom at 64,
    // so overlap 4 and height 10 give { 33, 60, 100, 10 }.
    return { knob.getCentreX() - 50, knob.getBottom() - overlap, 100, height };
}

int clampedType (int type)
{
    return juce::jlimit (0, quorlan::numFilterTypeNames - 1, type);
}
} // namespace

void fillFilterTypeMenu (juce::PopupMenu& menu, int current)
{
    // Ids start at 1 because juce::PopupMenu returns 0 when it is dismissed without a choice.
    for (int type = 0; type < quorlan::numFilterTypeNames; ++type)
        menu.addItem (type + 1, quorlan::filterTypeNames[type], true, type == current);
}

// filterIndex is declared before the strips, so it is already clamped when it picks their hues:
// filter 0 gets 0.6 for the shape and -0.04 for the name, filter 1 the reverse.
FilterControls::FilterControls (int index)
    : filterIndex (juce::jlimit (0, 1, index))
    , driveType (quorlan::numDistortionTypeNames, quorlan::distortionTypeNames,
                 Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                 juce::Justification::centred, getRegularFont12(), true)
    , shapeStrip (BinaryData::filter_shapes_png, BinaryData::filter_shapes_pngSize,
                  stripHues[filterIndex], quorlan::numFilterTypeNames, true, false)
    , nameStrip (BinaryData::filter_type_names_png, BinaryData::filter_type_names_pngSize,
                 stripHues[1 - filterIndex], quorlan::numFilterTypeNames, true, true)
{
    // In Knob order. The table holds the addresses of the callback members, which are still empty
    // here, so each knob finds whatever function the owner assigns later.
    const std::function<void (float)>* knobCallbacks[numKnobs] = {
        &onTrackChange,     &onEnvAmountChange,  &onFrequencyChange,
        &onResonanceChange, &onQNormaliseChange, &onDriveChange,
    };
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        auto& knob = knobs[k];
        knob = std::make_unique<SimpleKnob> (0.0, 1.0);
        knob->useDarkBody();
        knob->onValueChange = [this, callback = knobCallbacks[k], knob = knob.get()]
        {
            if (*callback)
                (*callback) ((float) knob->getValue());
        };
        addAndMakeVisible (*knob);
    }

    for (size_t c = 0; c < captions.size(); ++c)
    {
        captions[c] = std::make_unique<FittedTextIndicator> (
            captionSpecs[c].text, Palette::textDimBrightColours.size(),
            Palette::textDimBrightColours.data(), juce::Justification::centred,
            captionSpecs[c].font());
        addAndMakeVisible (*captions[c]);
    }

    driveType.fillColour = Palette::pureBlack;
    driveType.onChange = [this] (int type)
    {
        if (onDriveTypeChange)
            onDriveTypeChange (type);
    };
    addAndMakeVisible (driveType);

    nameStrip.setAlternateFrames (true);
    for (auto* strip : { &shapeStrip, &nameStrip })
    {
        strip->menuBuilder = fillFilterTypeMenu;
        // Both strips show the one type: the other follows at once, whatever the owner does.
        strip->onChange = [this] (int type)
        {
            // Comes before the callback, so the owner already finds the new type on both strips.
            setFilterType (type);
            if (onTypeChange)
                onTypeChange (type);
        };
        addAndMakeVisible (*strip);
    }
}

void FilterControls::setFilterType (int type)
{
    shapeStrip.setIndex (clampedType (type));
    nameStrip.setIndex (clampedType (type));
}

void FilterControls::resized()
{
    for (size_t k = 0; k < knobs.size(); ++k)
        knobs[k]->setBounds (knobBounds[k]);

    const auto knob = [] (Knob k) { return knobBounds[k]; };
    getCaption (trackCaption).setBounds (captionUnder (knob (trackKnob), 4, 10));
    getCaption (qNormaliseCaption).setBounds (captionUnder (knob (qNormaliseKnob), 4, 10));
    const auto amount = captionUnder (knob (driveKnob), 6, 10);
    getCaption (amountCaption).setBounds (amount);
    getCaption (envAmountCaption).setBounds (captionUnder (knob (envAmountKnob), 4, 25));
    getCaption (frequencyCaption).setBounds (captionUnder (knob (frequencyKnob), 4, 20));
    getCaption (resonanceCaption).setBounds (captionUnder (knob (resonanceKnob), 4, 20));

    // Drive and its type stack down from the amount caption (whose 10 px are the first gap).
    auto drive = amount.reduced (20, 0).withHeight (1000);
    // The height of 1000 is only room to cut from. Starting at y 76, the drive caption lands at
    // 86, the type caption at 108 and the choice at 124, each 60 wide.
    drive.removeFromTop (10);
    getCaption (driveCaption).setBounds (drive.removeFromTop (22));
    getCaption (typeCaption).setBounds (drive.removeFromTop (10));
    drive.removeFromTop (6);
    driveType.setBounds (drive.removeFromTop (14));

    const auto frequency = knob (frequencyKnob);
    const auto resonance = knob (resonanceKnob);
    // Centred between the two large knobs: centres 118 and 324 give 221, less 51 (half of 103,
    // rounded down) makes x 170. The top is 142 - 116 = 26.
    pictureArea = { (frequency.getCentreX() + resonance.getCentreX()) / 2 - 51,
                    resonance.getBottom() - 116, pictureSize, pictureSize };

    // The height cap leaves room for the name inside the circle: the shape strip becomes { 174,
    // 32, 95, 66 } and the name starts at y 102, above the circle's bottom at 129.
    auto shape = pictureArea.withTrimmedLeft (4).withTrimmedRight (4).withTrimmedTop (6);
    shape.setHeight (juce::jmin (shape.getHeight(), maxShapeHeight));
    shapeStrip.setBounds (shape);
    nameStrip.setBounds (shape.getCentreX() - nameWidth / 2, shape.getBottom() + 4, nameWidth,
                         nameHeight);
}

void FilterControls::paint (juce::Graphics& g)
{
    const auto panel = getLocalBounds().toFloat().reduced (2.0f);
    const auto centreX = (float) getWidth() * 0.5f;
    g.setGradientFill ({ Palette::gradientGrey, centreX, 2.0f, Palette::sectionBackground, centreX,
                         52.0f, false });
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (Palette::textDim);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);

    // Set by resized(). JUCE paints children after their parent, so the strips appear on top of
    // this circle.
    const auto picture = pictureArea.toFloat();
    g.setGradientFill ({ Palette::gradientGrey, picture.getCentreX(), picture.getY(),
                         Palette::pureBlack, picture.getCentreX(), picture.getY() + 60.0f, false });
    g.fillEllipse (picture);
    g.setColour (Palette::controlGrey);
    g.drawEllipse (picture, 1.0f);

    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText ("Filter " + juce::String (filterIndex + 1),
                juce::Rectangle<int> (pictureArea.getX() + 1, pictureArea.getBottom(), 100, 36),
                juce::Justification::centred);
}

// The buttons receive a pointer into the shared tables. shapeTables is declared before them, so it
// exists when the pointer is taken and is released after the buttons are destroyed.
FilterLinkButtons::FilterLinkButtons()
    : frequencyCaption ("Frequency\nLink", Palette::textDimBrightColours.size(),
                        Palette::textDimBrightColours.data(), juce::Justification::right,
                        getRegularFont10())
    , resonanceCaption ("Resonance\nLink", Palette::textDimBrightColours.size(),
                        Palette::textDimBrightColours.data(), juce::Justification::left,
                        getRegularFont10())
    , frequencyLink (&shapeTables->getButtonSprite(), 0, 1, true)
    , resonanceLink (&shapeTables->getButtonSprite(), 0, 1, true)
{
    frequencyLink.onClick = [this]
    {
        if (onFrequencyLinkChange)
            onFrequencyLinkChange (frequencyLink.getToggleState());
    };
    resonanceLink.onClick = [this]
    {
        if (onResonanceLinkChange)
            onResonanceLinkChange (resonanceLink.getToggleState());
    };
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &frequencyCaption, &resonanceCaption, &frequencyLink, &resonanceLink })
        addAndMakeVisible (child);
}

void FilterLinkButtons::resized()
{
    const auto& sprite = shapeTables->getButtonSprite();
    const auto buttonWidth = sprite.getFrameWidth();
    const auto buttonHeight = sprite.getFrameHeight();

    // Pieces are cut from left to right, and a cut takes no more than what is left, so a narrow
    // component squeezes the rightmost pieces first. The first button starts at 30 + 68 + 4 = 102.
    auto area = juce::Rectangle<int> (30, 12, getWidth() - 60, getHeight() - 20);
    frequencyCaption.setBounds (area.removeFromLeft (68));
    area.removeFromLeft (4);
    frequencyLink.setBounds (
        area.removeFromLeft (buttonWidth).withY (15).withHeight (buttonHeight));
    area.removeFromLeft (180);
    resonanceLink.setBounds (
        area.removeFromLeft (buttonWidth).withY (15).withHeight (buttonHeight));
    area.removeFromLeft (4);
    resonanceCaption.setBounds (area.removeFromLeft (80));
}

void FilterLinkButtons::paint (juce::Graphics& g)
{
    g.setColour (Palette::textDim);
    for (auto* button : { &frequencyLink, &resonanceLink })
    {
        // The lines follow the button sideways, but their heights are fixed to suit its top at 15.
        const auto x = (float) button->getBounds().getCentreX();
        g.drawLine (x, 4.0f, x, 12.0f);
        g.drawLine (x, 34.0f, x, 42.0f);
    }
}
