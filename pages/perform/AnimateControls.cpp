/*
 * Shows eight columns of lamp, button and lamp, and turns mouse presses into onTouch calls with a
 * column number. A press does not change the button's frame here: the owner answers through
 * setTouched. Each button carries two usage flags, and its frame is worked out from them and the
 * touch state, with touch winning. The flags are kept up to date during a touch, so the right
 * frame is ready when it ends.
 */
#include "pages/perform/AnimateControls.h"

#include "pages/perform/PerformPanel.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
struct Strip
{
    const char* data;
    int size;
};

Strip animateStrip (int number)
{
    switch (number)
    {
        case 1:
            return { BinaryData::animate_1_png, BinaryData::animate_1_pngSize };
        case 2:
            return { BinaryData::animate_2_png, BinaryData::animate_2_pngSize };
        case 3:
            return { BinaryData::animate_3_png, BinaryData::animate_3_pngSize };
        case 4:
            return { BinaryData::animate_4_png, BinaryData::animate_4_pngSize };
        case 5:
            return { BinaryData::animate_5_png, BinaryData::animate_5_pngSize };
        case 6:
            return { BinaryData::animate_6_png, BinaryData::animate_6_pngSize };
        case 7:
            return { BinaryData::animate_7_png, BinaryData::animate_7_pngSize };
        // Also takes any number outside 1 to 7, so there is a strip for every input.
        default:
            return { BinaryData::animate_8_png, BinaryData::animate_8_pngSize };
    }
}

// Returns a raw pointer that the caller must own; the constructor hands it straight to an
// OwnedArray, which deletes it.
FittedTextIndicator* makeLamp (const char* text, float fontHeight)
{
    auto* lamp = new FittedTextIndicator (
        text, Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
        juce::Justification::centred, juce::Font (fontHeight, juce::Font::plain));
    lamp->fillColour = Palette::pureBlack;
    return lamp;
}
} // namespace

AnimateControls::AnimateButton::AnimateButton (int number)
    : GestureControl<SpriteIndicator> (animateStrip (number).data, animateStrip (number).size, 0.0f,
                                       3, true, false)
{
}

void AnimateControls::AnimateButton::enabledMouseDown (const juce::MouseEvent&)
{
    if (onPress)
        onPress();
}

void AnimateControls::AnimateButton::enabledMouseUp (const juce::MouseEvent& event)
{
    // A release that began on another component is not a release of this button.
    if (onRelease && event.originalComponent == this)
        onRelease();
}

AnimateControls::AnimateControls()
{
    for (int i = 0; i < numColumns; ++i)
    {
        addAndMakeVisible (envTriggerLamps.add (makeLamp ("Env\nTrigger", 11.0f)));
        addAndMakeVisible (buttons.add (new AnimateButton (i + 1)));
        addAndMakeVisible (modSlotLamps.add (makeLamp ("In Mod\nSlot", 12.0f)));
    }

    for (int j = 0; j < numColumns; ++j)
    {
        // Captures j by value, since the loop variable is gone by the time the button is pressed.
        buttons[j]->onPress = [this, j]
        {
            if (onTouch)
                onTouch (j, true);
        };
        buttons[j]->onRelease = [this, j]
        {
            if (onTouch)
                onTouch (j, false);
        };
    }
}

// Refreshes the frame after a usage flag has changed. Frame 1 is left alone, so a lamp update
// cannot hide a touch in progress. The callers check the column first, because this method does
// not.
void AnimateControls::showAssignment (int column)
{
    auto& button = *buttons[column];
    if (button.getIndex() != 1)
        button.setIndex (button.usedByEnvelope || button.usedByModSlot ? 2 : 0);
}

void AnimateControls::setTouched (int column, bool touched)
{
    if (!juce::isPositiveAndBelow (column, numColumns))
        return;
    auto& button = *buttons[column];
    // The end of a touch falls back on the flags: a button with usedByModSlot set goes from 1 to
    // 2, one with neither flag set goes from 1 to 0.
    button.setIndex (touched ? 1 : (button.usedByEnvelope || button.usedByModSlot ? 2 : 0));
}

void AnimateControls::setEnvTriggerUsed (int column, bool used)
{
    if (!juce::isPositiveAndBelow (column, numColumns))
        return;
    envTriggerLamps[column]->setColourIndex (used ? 1 : 0);
    // The flag must be stored before showAssignment, which reads it.
    buttons[column]->usedByEnvelope = used;
    showAssignment (column);
}

void AnimateControls::setModSlotUsed (int column, bool used)
{
    if (!juce::isPositiveAndBelow (column, numColumns))
        return;
    modSlotLamps[column]->setColourIndex (used ? 1 : 0);
    buttons[column]->usedByModSlot = used;
    showAssignment (column);
}

void AnimateControls::paint (juce::Graphics& g)
{
    paintPerformPanel (g, getLocalBounds(), "Animate");
}

void AnimateControls::resized()
{
    // At 884 by 212 this leaves 880 by 164, so columns are 110 wide and 90 inside their margins.
    // Between the two 36-pixel lamps 92 pixels remain, and the 86-pixel button sits 2 in from the
    // left and 3 from the top of that area. Integer division can leave up to 7 pixels unused at
    // the right.
    auto r = juce::Rectangle<int> (2, 36, juce::jmax (0, getWidth() - 4),
                                   juce::jmax (0, getHeight() - 48));
    const int columnWidth = r.getWidth() / numColumns;
    for (int i = 0; i < numColumns; ++i)
    {
        const auto c = r.removeFromLeft (columnWidth);
        const int innerWidth = juce::jmax (0, c.getWidth() - 20);
        envTriggerLamps[i]->setBounds (c.getX() + 10, c.getY(), innerWidth, 36);
        modSlotLamps[i]->setBounds (c.getX() + 10, c.getBottom() - 36, innerWidth, 36);
        const juce::Rectangle<int> buttonArea (c.getX() + 10, c.getY() + 36, innerWidth,
                                               juce::jmax (0, c.getHeight() - 72));
        buttons[i]->setBounds (buttonArea.getX() + (buttonArea.getWidth() - 86) / 2,
                               buttonArea.getY() + (buttonArea.getHeight() - 86) / 2, 86, 86);
    }
}
