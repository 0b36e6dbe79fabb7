/*
 * Ties the tweak knobs, touch buttons and animate indicators to the patch tree in both directions.
 * User actions arrive in callbacks that write properties, and handlers registered with `bind`
 * carry property values back to the controls. A tweak knob has no property of its own: its group's
 * selector property chooses a target parameter, which may lie in another section, and the knob
 * reads and writes that one. The target is worked out afresh from the selector at each use, so no
 * copy of it can go stale.
 */
#include "pages/PerformPage.h"

#include "controls/AnimateUse.h"
#include "controls/TweakTargets.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

namespace
{
juce::Identifier numbered (const char* stem, int number)
{
    return juce::Identifier (juce::String (stem) + juce::String (number));
}

juce::Identifier selectorOf (int group)
{
    // Groups count from 0 but property names from 1, so group 0 gives "Tweak Select1", with no
    // space before the number.
    return numbered ("Tweak Select", group + 1);
}

juce::Identifier touchOf (int column)
{
    return numbered ("Touch", column + 1);
}

} // namespace

// A juce::ValueTree is a handle to shared data, so a write through `perform` is seen through
// `project` too. If the section is absent, `perform` is invalid: the helpers then read 0 and write
// nothing.
PerformPage::PerformPage (juce::ValueTree projectTree)
    : MainPagesBase ("Perform Page")
    , perform (projectTree.getChildWithName (ParameterIds::perform))
    , project (projectTree)
    , bind (projectTree)
{
    addAndMakeVisible (tweakControls);
    addAndMakeVisible (animateControls);

    bindTouchButtons();
    bindTweakSelectors();
    bindAnimateIndicators();
}

PerformPage::~PerformPage() = default;

void PerformPage::bindTouchButtons()
{
    animateControls.onTouch = [this] (int column, bool pressed)
    {
        // With "Touch Hold" on, the synthesizer keeps the touch until a release without hold.
        const auto hold = getParameterNormalised (perform, ParameterIds::touchHold);
        // Only a release is dropped. A press writes 1 whatever the hold says, and the property
        // then stays at 1.
        if (!pressed && hold > 0.0f)
            return;
        setParameterNormalised (perform, touchOf (column), pressed ? 1.0f : 0.0f);
    };

    // The button's lit state is taken from the property and not from the mouse, so a held touch
    // stays lit after the button is let go.
    for (int column = 0; column < AnimateControls::numColumns; ++column)
        bind.show (touchOf (column),
                   [this, column]
                   {
                       animateControls.setTouched (
                           column, getParameterNormalised (perform, touchOf (column)) > 0.0f);
                   });
}

// The result can be an invalid identifier when the choice stands for no target, so callers that go
// on to use it as a property name check it first.
juce::Identifier PerformPage::getTweakTarget (int group) const
{
    return quorlan::tweakTargetForChoice (getParameterInt (perform, selectorOf (group)));
}

void PerformPage::bindTweakSelectors()
{
    tweakControls.onTweakTargetChange = [this] (int group, int index)
    { setParameterInt (perform, selectorOf (group), index); };

    tweakControls.onTweakValueChange = [this] (int group, float value)
    {
        const auto target = getTweakTarget (group);
        // Written from the root, because the target need not be in the Perform section.
        if (target.isValid())
            setParameterNormalisedDeep (project, target, value);
    };

    for (int group = 0; group < TweakControls::numGroups; ++group)
    {
        bind.chooser (tweakControls.getGroup (group).targetChooser, selectorOf (group));
        // A new target shows its own value at once: a knob left on the old target's value would
        // jump the new parameter at the first nudge.
        bind.show (selectorOf (group), [this, group] { showTweakTarget (group); });
    }

    // A group's target changes with its selector, so it cannot be registered under a fixed name as
    // the selectors are. This handler compares the property it is given with the current targets
    // instead.
    bind.otherwise ([this] (juce::ValueTree& tree, const juce::Identifier& property)
                    { updateTweakTargets (tree, property); });
}

void PerformPage::showTweakTarget (int group)
{
    const auto target = getTweakTarget (group);
    if (!target.isValid())
    {
        tweakControls.clearTweakValue (group);
        return;
    }
    // getParameterNormalised looks only at the tree it is given, not at its children, so the
    // section that holds the target has to be found first.
    const auto section = findSectionHolding (project, target);
    tweakControls.setTweakValue (group, getParameterNormalised (section, target));
}

void PerformPage::updateTweakTargets (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Does not stop at the first match: two groups may have chosen the same target, and both knobs
    // must follow it.
    for (int group = 0; group < TweakControls::numGroups; ++group)
        if (getTweakTarget (group) == property)
            tweakControls.setTweakValue (group, getParameterNormalised (tree, property));
}

void PerformPage::bindAnimateIndicators()
{
    // Whichever of these parameters changes, all columns are worked out again, so no handler needs
    // to know which column it affects.
    for (const auto& id : quorlan::getAnimateUseParameters())
        bind.show (id, [this] { updateAnimateIndicators(); });
}

void PerformPage::updateAnimateIndicators()
{
    for (int column = 0; column < AnimateControls::numColumns; ++column)
    {
        animateControls.setEnvTriggerUsed (column,
                                           quorlan::isAnimateUsedByEnvelope (project, column));
        animateControls.setModSlotUsed (column, quorlan::isAnimateUsedByModSlot (project, column));
    }
}

void PerformPage::resized()
{
    auto r = getLocalBounds().reduced (16);
    // Spare height ends up between the two parts: a page 600 high leaves 568 inside the margins,
    // and 568 - 344 - 212 = 12 pixels of gap.
    tweakControls.setBounds (r.removeFromTop (344));
    animateControls.setBounds (r.removeFromBottom (212));
}
