/*
 * Builds, paints and lays out the gator editor. User changes pass from a widget's own callback
 * through a small lambda to the matching on...Change member, if one is set; values from the owner
 * come in through the setters, which update the widgets silently. The level display is laid out
 * here but reports through its own callback, reached by getLCD. The step numbers painted around it
 * rely on the fixed size that resized gives it.
 */
#include "pages/effects/editors/GatorControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
SimpleTextIndicator caption (const char* text)
{
    return { text, Palette::textDimColours.size(), Palette::textDimColours.data(),
             juce::Justification::centred, getRegularFont10() };
}

void styleChooser (MultiTextControl& chooser)
{
    chooser.fillColour = Palette::sectionBackground;
}

constexpr int toggleWidth = 27, toggleHeight = 23;
constexpr int modeFrameWidth = 95, modeFrameHeight = 90;
} // namespace

// The toggles take a pointer to a sprite from shapes. That member is declared before them, so it
// is ready when they are built and is released only after they are gone.
GatorControls::GatorControls()
    : onToggle (&shapes->getButtonSprite(), 0, 1, true)
    , latchToggle (&shapes->getButtonSprite(), 0, 1, true)
    , keySyncToggle (&shapes->getButtonSprite(), 0, 1, true)
    , onCaption (caption ("On"))
    , latchCaption (caption ("Latch"))
    , keySyncCaption (caption ("KeySync"))
    , edgeSlewCaption (caption ("Edge Slew"))
    , holdCaption (caption ("Hold"))
    , delayCaption (caption ("Delay"))
    , rateSyncChooser (quorlan::numSyncRateNames, quorlan::syncRateNames,
                       Palette::textDimColours.size(), Palette::textDimColours.data(),
                       juce::Justification::centred, getRegularFont10(), true)
    , rateSyncCaption (caption ("Rate Sync"))
    , modeChooser (quorlan::numGatorModeNames, quorlan::gatorModeNames,
                   Palette::textDimColours.size(), Palette::textDimColours.data(),
                   juce::Justification::centred, getRegularFont10(), true)
    , modePicture (BinaryData::fx_gater_mode_png, BinaryData::fx_gater_mode_pngSize, 0.0f, 6, true,
                   false)
{
    // Both parameters refer to members of the editor, so the captured references outlive this
    // helper. The callback is tested at each click because it is still empty during construction.
    const auto report = [] (std::function<void (bool)>& callback, juce::Button& button)
    {
        button.onClick = [&callback, &button]
        {
            if (callback)
                callback (button.getToggleState());
        };
    };
    report (onGatorOnChange, onToggle);
    report (onLatchChange, latchToggle);
    report (onKeySyncChange, keySyncToggle);

    const auto reportKnob = [] (std::function<void (float)>& callback, SimpleKnob& knob)
    {
        knob.useDarkBody();
        knob.onValueChange = [&callback, &knob]
        {
            if (callback)
                callback ((float) knob.getValue());
        };
    };
    reportKnob (onEdgeSlewChange, edgeSlewKnob);
    reportKnob (onHoldChange, holdKnob);
    reportKnob (onDelayChange, delayKnob);

    styleChooser (rateSyncChooser);
    styleChooser (modeChooser);
    rateSyncChooser.onChange = [this] (int index)
    {
        if (onRateSyncChange)
            onRateSyncChange (index);
    };
    modeChooser.onChange = [this] (int index)
    {
        if (onModeChange)
            onModeChange (index);
    };

    // The casts give the braced list a single element type, without which the loop could not
    // deduce it. Later children lie in front of earlier ones.
    for (juce::Component* child :
         { (juce::Component*) &onToggle, (juce::Component*) &latchToggle,
           (juce::Component*) &keySyncToggle, (juce::Component*) &onCaption,
           (juce::Component*) &latchCaption, (juce::Component*) &keySyncCaption,
           (juce::Component*) &edgeSlewKnob, (juce::Component*) &holdKnob,
           (juce::Component*) &delayKnob, (juce::Component*) &edgeSlewCaption,
           (juce::Component*) &holdCaption, (juce::Component*) &delayCaption,
           (juce::Component*) &rateSyncChooser, (juce::Component*) &rateSyncCaption,
           (juce::Component*) &modeChooser, (juce::Component*) &modePicture,
           (juce::Component*) &lcd })
        addAndMakeVisible (child);
}

void GatorControls::setGatorOn (bool on)
{
    // With a notification, showing a stored value would run the click lambda and report it as if
    // the user had changed it.
    onToggle.setToggleState (on, juce::dontSendNotification);
}

void GatorControls::setLatch (bool on)
{
    latchToggle.setToggleState (on, juce::dontSendNotification);
}

void GatorControls::setKeySync (bool on)
{
    keySyncToggle.setToggleState (on, juce::dontSendNotification);
}

void GatorControls::setEdgeSlew (float x)
{
    edgeSlewKnob.setValue (x, juce::dontSendNotification);
}

void GatorControls::setHold (float x)
{
    holdKnob.setValue (x, juce::dontSendNotification);
}

void GatorControls::setDelay (float x)
{
    delayKnob.setValue (x, juce::dontSendNotification);
}

void GatorControls::setRateSync (int index)
{
    rateSyncChooser.setIndex (index, false);
}

// A user's choice in the chooser only calls onModeChange. The picture follows when the owner
// answers with setMode, so both must be set here.
void GatorControls::setMode (int index)
{
    modeChooser.setIndex (index, false);
    modePicture.setIndex (index);
}

void GatorControls::paint (juce::Graphics& g)
{
    g.setColour (Palette::pureBlack);
    // The same 103-pixel strip that resized sets aside for the mode column.
    g.fillRect (getLocalBounds().removeFromRight (modeFrameWidth + 8));

    g.setColour (Palette::textDim);
    g.setFont (juce::Font (11.0f));
    const auto display = lcd.getBounds();
    for (int i = 1; i <= 16; ++i)
    {
        // The middle column of step i: the display has a 4-pixel border, each cell has a 2-pixel
        // gap before it and is 15 wide, so the first middle is 4 + 2 + 7 = 13 and the next is 17
        // further. Step 16 lands at 268. Change this together with GatorLCD::resized.
        const auto x = display.getX() + 13 + 17 * (i - 1);
        g.drawVerticalLine (x, (float) display.getY() - 4.0f, (float) display.getY());
        g.drawText (juce::String (i), x - 10, display.getY() - 16, 21, 10,
                    juce::Justification::centred);
        g.drawVerticalLine (x, (float) display.getBottom(), (float) display.getBottom() + 4.0f);
        g.drawText (juce::String (i), x - 10, display.getBottom() + 6, 21, 10,
                    juce::Justification::centred);
    }
}

void GatorControls::resized()
{
    auto r = getLocalBounds();
    const auto captionAbove = [] (SimpleTextIndicator& text, const juce::Component& above)
    { text.setBounds (above.getX() + (above.getWidth() - 80) / 2, above.getY() - 14, 80, 10); };
    const auto captionBelow = [] (SimpleTextIndicator& text, const juce::Component& knob)
    { text.setBounds (knob.getX() + (knob.getWidth() - 80) / 2, knob.getBottom() - 2, 80, 10); };

    // The toggle column: three toggles, each captioned 14 rows above its top.
    r.removeFromLeft (6);
    auto toggles = r.removeFromLeft (30);
    const auto toggleX = toggles.getX() + (30 - toggleWidth) / 2;
    toggles.removeFromTop (12);
    onToggle.setBounds (toggleX, toggles.removeFromTop (toggleHeight).getY(), toggleWidth,
                        toggleHeight);
    toggles.removeFromTop (20);
    latchToggle.setBounds (toggleX, toggles.removeFromTop (toggleHeight).getY(), toggleWidth,
                           toggleHeight);
    toggles.removeFromTop (20);
    // The two toggles and the gaps above use 98 rows. If fewer than 23 are left, the toggle keeps
    // its size and is centred on the rest: at height 110, 12 rows remain and its top is 98 - 5 =
    // 93.
    const auto last = toggles.removeFromTop (juce::jmin (toggleHeight, toggles.getHeight()));
    keySyncToggle.setBounds (toggleX, last.getY() + (last.getHeight() - toggleHeight) / 2,
                             toggleWidth, toggleHeight);
    captionAbove (onCaption, onToggle);
    captionAbove (latchCaption, latchToggle);
    captionAbove (keySyncCaption, keySyncToggle);

    // Edge slew above, rate sync below.
    r.removeFromLeft (6);
    // withTop moves only the top edge, so the column starts 8 rows above the editor while its
    // bottom stays. The knob covers rows -8 to 45.
    auto slewColumn = r.removeFromLeft (58).withTop (-8);
    edgeSlewKnob.setBounds (slewColumn.removeFromTop (54));
    captionBelow (edgeSlewCaption, edgeSlewKnob);
    // The chooser ends 4 rows above the group's bottom, as the panel's drawings place it.
    const auto chooser = slewColumn.removeFromBottom (4 + 18).removeFromTop (18);
    rateSyncChooser.setBounds (chooser.reduced (6, 0));
    rateSyncCaption.setBounds (chooser.getX(), chooser.getY() - 4 - 10, chooser.getWidth(), 10);

    auto holdColumn = r.removeFromLeft (54).withTop (-8);
    holdKnob.setBounds (holdColumn.removeFromTop (54));
    holdColumn.removeFromTop (10);
    delayKnob.setBounds (holdColumn.removeFromTop (54));
    captionBelow (holdCaption, holdKnob);
    captionBelow (delayCaption, delayKnob);

    // Taking 4 off each side of 103 leaves exactly modeFrameWidth, 95. The picture gets at most 90
    // rows: at height 110, 102 - 18 leaves 84, and it shrinks to that.
    auto modeColumn = r.removeFromRight (modeFrameWidth + 8).reduced (4);
    modeChooser.setBounds (modeColumn.removeFromTop (18));
    modePicture.setBounds (
        modeColumn.removeFromBottom (juce::jmin (modeFrameHeight, modeColumn.getHeight())));

    r.removeFromRight (4);
    r.removeFromTop (30);
    // A fixed size, whatever space is left: 282 holds 16 steps of 17 inside the borders, and 51
    // holds two rows of 21.
    lcd.setBounds (r.withSizeKeepingCentre (282, 51));
}
