/*
 * Draws one effect slot and passes the user's edits out through callbacks. A turn of the knob goes
 * to onLevelChanged and a pick in the chooser to onEffectChanged, while setLevel and setEffect
 * bring values in without calling back. The chooser asks its slot which types are taken, and the
 * slot answers from usedEffects, a list that callers clear and refill whenever the slots' types
 * change.
 */
#include "pages/effects/EffectSlotControls.h"

#include "pages/effects/EffectNames.h"
#include "widgets/ControlGestures.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <algorithm>

// The closed chooser shows the short names; its menu is filled by the slot with the long ones.
// Only a reference to the slot is kept here, because the slot is still being constructed at this
// point.
EffectSlotControls::EffectChooser::EffectChooser (EffectSlotControls& slot)
    : MultiTextControl (quorlan::numEffectTypes, quorlan::effectTypeShortNames,
                        Palette::textDimColours.size(), Palette::textDimColours.data(),
                        juce::Justification::left, getRegularFont10(), false)
    , owner (slot)
{
    fillColour = Palette::sectionBackground;
    menuBuilder = [this] (juce::PopupMenu& menu, int current)
    { owner.fillEffectMenu (menu, current); };
}

void EffectSlotControls::EffectChooser::enabledMouseWheelMove (const juce::MouseEvent&,
                                                               const juce::MouseWheelDetails& wheel)
{
    const auto step = ControlGestures::wheelStep (wheel);
    if (step == 0)
        return;

    // Steps on in the wheel's direction past the types in use elsewhere. With type 2 shown, types
    // 3 and 4 taken and a step of 1, it lands on 5. If it runs off either end, the present type
    // stays.
    auto next = getIndex() + step;
    while (juce::isPositiveAndBelow (next, quorlan::numEffectTypes) && owner.isUsedElsewhere (next))
        next += step;
    if (juce::isPositiveAndBelow (next, quorlan::numEffectTypes))
        setIndex (next, true);
}

EffectSlotControls::EffectSlotControls (int index)
    : juce::Button ({})
    , chooser (*this)
    , slotIndex (index)
{
    // A click must not switch the slot on by itself: the selected look changes only through
    // setToggleState, so the click handler can still read the state from before the click.
    setClickingTogglesState (false);
    setRadioGroupId (3);

    amountKnob.useDarkBody();
    amountKnob.onValueChange = [this]
    {
        if (onLevelChanged)
            onLevelChanged ((float) amountKnob.getValue());
    };
    chooser.onChange = [this] (int type)
    {
        showHasEffect (type > 0);
        if (onEffectChanged)
            onEffectChanged (type);
    };
    addAndMakeVisible (amountKnob);
    addAndMakeVisible (chooser);
}

void EffectSlotControls::setLevel (float level)
{
    amountKnob.setValue (level, juce::dontSendNotification);
}

// An index out of range leaves both the chooser and the background as they were.
void EffectSlotControls::setEffect (int type)
{
    if (!juce::isPositiveAndBelow (type, quorlan::numEffectTypes))
        return;
    chooser.setIndex (type, false);
    showHasEffect (type != 0);
}

// The background and the "Amount" caption both depend on this flag, so the slot is redrawn only
// when it flips.
void EffectSlotControls::showHasEffect (bool shouldHaveEffect)
{
    if (hasEffect == shouldHaveEffect)
        return;
    hasEffect = shouldHaveEffect;
    repaint();
}

// Repeated types do no harm, since the list is only searched for membership.
void EffectSlotControls::addUsedEffect (int type)
{
    usedEffects.push_back (type);
}

void EffectSlotControls::clearUsedEffects()
{
    usedEffects.clear();
}

// The list may contain this slot's own type, so that is exempted here. With type 3 chosen and 3
// and 6 listed, 3 gives false and 6 gives true.
bool EffectSlotControls::isUsedElsewhere (int type) const
{
    return type != 0 && type != chooser.getIndex()
           && std::find (usedEffects.begin(), usedEffects.end(), type) != usedEffects.end();
}

void EffectSlotControls::fillEffectMenu (juce::PopupMenu& menu, int currentType) const
{
    for (int i = 0; i < quorlan::numEffectTypes; ++i)
    {
        const bool used =
            std::find (usedEffects.begin(), usedEffects.end(), i) != usedEffects.end();
        // Item ids start at 1 because a JUCE menu returns 0 when it is dismissed. The current type
        // stays enabled although it may be listed as used.
        menu.addItem (i + 1, quorlan::effectTypeNames[i], !used || i == currentType,
                      i == currentType);
    }
}

void EffectSlotControls::paintButton (juce::Graphics& g, bool, bool)
{
    const auto b = getLocalBounds().reduced (1).toFloat();
    if (hasEffect)
    {
        g.setGradientFill (juce::ColourGradient (
            Palette::controlGrey.darker (0.15f), b.getCentreX(), b.getY(),
            Palette::controlGrey.darker (1.0f), b.getCentreX(), 21.0f, false));
        g.fillRoundedRectangle (b, 5.0f);
    }
    else
    {
        g.setColour (Palette::deepBlue);
        g.fillRoundedRectangle (b, 5.0f);
    }
    g.setColour (getToggleState() ? Palette::lightSkyBlue : Palette::outlineGrey);
    g.drawRoundedRectangle (b, 5.0f, 1.0f);

    auto text = getLocalBounds().reduced (8);
    g.setColour (Palette::textDim);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Slot", text, juce::Justification::topLeft, true);
    g.setColour (Palette::textBright);
    g.setFont (juce::Font (18.0f));
    g.drawText (juce::String (slotIndex + 1), text.withTrimmedTop (13),
                juce::Justification::topLeft, true);
    if (hasEffect)
    {
        g.setColour (Palette::textDim);
        g.setFont (juce::Font (11.0f));
        g.drawText ("Amount", text.withTrimmedTop (30), juce::Justification::topLeft, true);
    }
}

void EffectSlotControls::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The jmax and jmin calls keep sizes from going negative in a tiny slot. At 100 by 86 the
    // chooser is 84 by 18 at y 60, and the knob is 54 square at x 44.
    chooser.setBounds (8, h - 8 - 18, juce::jmax (0, w - 16),
                       juce::jmax (0, juce::jmin (18, h - 16)));
    const auto side = juce::jmax (0, juce::jmin (54, w - 4, h - 4));
    amountKnob.setBounds (w - 2 - side, 2, side, side);
}
