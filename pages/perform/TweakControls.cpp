/*
 * Builds eight groups of chooser, knob and label and lays them out in two rows of four. A turn of
 * a knob leaves through onTweakValueChange with the group's number, while the setters change a
 * group without calling back. The label has two roles: it shows the title while the group has no
 * value and the number once setTweakValue is called. The setters ignore a group number outside 0
 * to 7.
 */
#include "pages/perform/TweakControls.h"

#include "controls/TweakTargets.h"
#include "pages/perform/PerformPanel.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

TweakControls::TweakControlGroup::TweakControlGroup (const juce::String& groupTitle)
    : targetChooser (quorlan::getNumTweakChoices(), quorlan::getTweakChoiceNames(),
                     Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                     juce::Justification::centred, getSemiboldFont16(), true)
    , title (groupTitle)
{
    targetChooser.fillColour = Palette::darkGrey;
    valueLabel.setFont (juce::Font (16.0f, juce::Font::plain));
    valueLabel.setColour (juce::Label::textColourId, Palette::silver);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setText (title, juce::dontSendNotification);

    addAndMakeVisible (targetChooser);
    addAndMakeVisible (knob);
    addAndMakeVisible (valueLabel);
}

void TweakControls::TweakControlGroup::resized()
{
    auto r = getLocalBounds();
    targetChooser.setBounds (r.removeFromTop (26));
    r.removeFromTop (10);
    valueLabel.setBounds (r.removeFromBottom (20));
    knob.setBounds (r.withSizeKeepingCentre (80, 80));
}

TweakControls::TweakControls()
{
    for (int i = 0; i < numGroups; ++i)
    {
        // Index 3 gives "Tweak 4" and index 4 gives "(FX)Tweak 5".
        const auto title =
            (i < 4 ? juce::String() : juce::String ("(FX)")) + "Tweak " + juce::String (i + 1);
        auto* group = groups.add (new TweakControlGroup (title));
        addAndMakeVisible (group);

        // The captured group owns the knob that holds this callback, so the pointer stays valid as
        // long as the callback can run. The label is not updated here; that waits for
        // setTweakValue.
        group->knob.onValueChange = [this, i, group]
        {
            if (onTweakValueChange)
                onTweakValueChange (i, (float) group->knob.getValue());
        };
    }
}

void TweakControls::setTweakTarget (int group, int index)
{
    if (juce::isPositiveAndBelow (group, numGroups))
        groups[group]->targetChooser.setIndex (index, false);
}

void TweakControls::setTweakValue (int group, float value)
{
    if (!juce::isPositiveAndBelow (group, numGroups))
        return;
    // A notification here would run onValueChange and send a mere refresh out as if the user had
    // turned the knob.
    groups[group]->knob.setValue (value, juce::dontSendNotification);
    groups[group]->valueLabel.setText (juce::String (value, 1), juce::dontSendNotification);
}

void TweakControls::clearTweakValue (int group)
{
    if (!juce::isPositiveAndBelow (group, numGroups))
        return;
    groups[group]->knob.setValue (0.0, juce::dontSendNotification);
    groups[group]->valueLabel.setText (groups[group]->title, juce::dontSendNotification);
}

void TweakControls::setTweakActive (int group, bool active)
{
    if (!juce::isPositiveAndBelow (group, numGroups))
        return;
    auto& knob = groups[group]->knob;
    knob.setEnabled (active);
    // The alpha is set by hand next to the enabled state, so both must change together.
    knob.setAlpha (active ? 1.0f : 0.5f);
}

void TweakControls::paint (juce::Graphics& g)
{
    paintPerformPanel (g, getLocalBounds(), "Tweak");
}

void TweakControls::resized()
{
    auto r = getLocalBounds().reduced (6);
    r.removeFromTop (30);
    r.removeFromBottom (10);
    // At a height of 344, reduced gives 332 and the title and bottom strips leave 292, so each row
    // gets 136 with 20 between them. In a group of 136 the chooser, gap and label take 56, which
    // leaves exactly the 80 the knob needs.
    const int rowHeight = juce::jmax (0, (r.getHeight() - 20) / 2);
    const auto topRow = r.removeFromTop (rowHeight);
    const auto bottomRow = r.removeFromBottom (rowHeight);
    const int columnWidth = r.getWidth() / 4;

    for (int i = 0; i < 4; ++i)
    {
        auto column = r.removeFromLeft (columnWidth);
        const int x = column.getX() + 30;
        const int width = juce::jmax (0, column.getWidth() - 60);
        groups[i]->setBounds (x, topRow.getY(), width, rowHeight);
        groups[i + 4]->setBounds (x, bottomRow.getY(), width, rowHeight);
    }
}
