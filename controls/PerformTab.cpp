/*
 * Shows which tweak knobs and animate buttons are in use, as two rows of eight numbered lamps with
 * a caption each. The constructor builds the lamps, then registers callbacks on the whole patch
 * tree: the tweak selectors lead to updateTweakLamps, the animate parameters to
 * updateAnimateLamps. Both recompute their entire row from the tree and keep no state between
 * calls, so the order in which parameters change doesn't matter.
 */
#include "controls/PerformTab.h"

#include "controls/AnimateUse.h"
#include "controls/TweakTargets.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/Palette.h"

namespace
{
// Knobs count from 0 here and from 1 in the property name: knob 0 gives "Tweak Select1".
juce::Identifier selectorOf (int knob)
{
    return "Tweak Select" + juce::String (knob + 1);
}

std::unique_ptr<SimpleTextIndicator> makeLamp (int number)
{
    return std::make_unique<SimpleTextIndicator> (
        juce::String (number), Palette::textDimAquaColours.size(),
        Palette::textDimAquaColours.data(), juce::Justification::centred, getRegularFont12());
}

/** A knob drives something when its selector names a target of the synthesizer's list; the one
    choice the editor has no property for still drives the synthesizer's own. */
bool drivesATarget (int choice)
{
    return quorlan::tweakTargetForChoice (choice).isValid()
           || choice == quorlan::tweakChoiceWithoutProperty;
}
} // namespace

PerformTab::PerformTab (juce::Component& page, juce::ValueTree root)
    : MainTabsBase ("Perform Tab", page)
    , caption (tabText ("Perform", Palette::textDimBrightColours, juce::Justification::left,
                        getSemiboldFont16()))
    , tweakCaption (tabText ("Tweak", Palette::textDimAquaColours, juce::Justification::right,
                             getRegularFont12()))
    , animateCaption (tabText ("Animate", Palette::textDimAquaColours, juce::Justification::right,
                               getRegularFont12()))
    , project (root)
    , perform (sectionOf (root, ParameterIds::perform))
    , bind (root)
{
    for (int i = 0; i < numLamps; ++i)
    {
        tweakLamps[(size_t) i] = makeLamp (i + 1);
        animateLamps[(size_t) i] = makeLamp (i + 1);
    }
    // The page caption is lit once here; the update methods leave it alone.
    caption.setColourIndex (1);

    addAndMakeVisible (caption);
    addAndMakeVisible (tweakCaption);
    addAndMakeVisible (animateCaption);
    for (auto& lamp : tweakLamps)
        addAndMakeVisible (*lamp);
    for (auto& lamp : animateLamps)
        addAndMakeVisible (*lamp);
    makeChildrenClickThrough (*this);

    // The callback doesn't need the knob's number, because the row's caption depends on all eight
    // selectors and the whole row is redone.
    for (int knob = 0; knob < numLamps; ++knob)
        bind.show (selectorOf (knob), [this] { updateTweakLamps(); });
    for (const auto& id : quorlan::getAnimateUseParameters())
        bind.show (id, [this] { updateAnimateLamps(); });
}

PerformTab::~PerformTab() = default;

// If only knob 2 has a target, lamp "3" and the "Tweak" caption are lit; clearing that selector
// dims both. The loop doesn't stop at the first hit, since every lamp must be set.
void PerformTab::updateTweakLamps()
{
    bool any = false;
    for (int knob = 0; knob < numLamps; ++knob)
    {
        const auto on = drivesATarget (getParameterInt (perform, selectorOf (knob)));
        tweakLamps[(size_t) knob]->setColourIndex (on ? 1 : 0);
        any = any || on;
    }
    tweakCaption.setColourIndex (any ? 1 : 0);
}

void PerformTab::updateAnimateLamps()
{
    // A union: a button used by both an envelope and a modulation slot stays lit until neither
    // uses it.
    const auto used = quorlan::animateButtonsUsedByEnvelopes (project)
                      | quorlan::animateButtonsUsedByModSlots (project);
    for (int button = 0; button < numLamps; ++button)
        animateLamps[(size_t) button]->setColourIndex (used.test ((size_t) button) ? 1 : 0);
    animateCaption.setColourIndex (used.any() ? 1 : 0);
}

void PerformTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    MainTabsBase::paintButton (g, highlighted, down);
    paintColumnDivider (g);
}

void PerformTab::resized()
{
    const auto column = getColumnWidth();
    const auto innerHeight = getInnerHeight();
    // With an odd height the lower row gets the extra pixel: 41 splits into 20 and 21.
    const auto upper = innerHeight / 2;
    caption.setBounds (captionBounds (2, innerHeight));

    const auto right = getWidth() - 7;
    // The captions get a quarter of the width, but no more than remains beside the column. The
    // inner jmax keeps the upper limit from falling below the lower one, which jlimit requires.
    // With a width of 307 and a column of 100, right is 300, the captions get 75, the lamps 125
    // and each lamp 15.
    const auto labelWidth = juce::jlimit (0, juce::jmax (0, right - column), (int) (right * 0.25));
    const auto lampsWidth = juce::jmax (0, right - column - labelWidth);
    const auto lampWidth = lampsWidth / numLamps;
    const auto left = column + 1;

    for (int i = 0; i < numLamps; ++i)
    {
        tweakLamps[(size_t) i]->setBounds (left + i * lampWidth, 2, lampWidth, upper);
        animateLamps[(size_t) i]->setBounds (left + i * lampWidth, 2 + upper, lampWidth,
                                             innerHeight - upper);
    }

    // The captions sit 10 pixels in from both ends of their area; labelW stops at 0 when that area
    // is under 20 wide.
    const auto labelX = left + lampsWidth + 10;
    const auto labelW = juce::jmax (0, labelWidth - 20);
    tweakCaption.setBounds (labelX, 2, labelW, upper);
    animateCaption.setBounds (labelX, 2 + upper, labelW, innerHeight - upper);
}
