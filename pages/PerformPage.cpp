#include "pages/PerformPage.h"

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
    return numbered ("Tweak Select", group + 1);
}

juce::Identifier touchOf (int column)
{
    return numbered ("Touch", column + 1);
}

juce::Identifier touchEnableOf (int slot)
{
    return juce::Identifier ("ModMatrix" + juce::String (slot) + modMatrixSuffixes[2]);
}

const juce::Identifier envelopeTouchTriggers[] = {
    ParameterIds::filtEnvTouchTrigger, ParameterIds::env3TouchTrigger,
    ParameterIds::env4TouchTrigger,    ParameterIds::env5TouchTrigger,
    ParameterIds::env6TouchTrigger,
};
} // namespace

PerformPage::PerformPage (juce::ValueTree projectTree)
    : MainPagesBase ("Perform Page")
    , perform (projectTree.getChildWithName (ParameterIds::perform))
    , oscillator (projectTree.getChildWithName (ParameterIds::oscillator))
    , filter (projectTree.getChildWithName (ParameterIds::filter))
    , modulation (projectTree.getChildWithName (ParameterIds::modulation))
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
        if (!pressed && hold > 0.0f)
            return;
        setParameterNormalised (perform, touchOf (column), pressed ? 1.0f : 0.0f);
    };

    for (int column = 0; column < AnimateControls::numColumns; ++column)
        bind.show (touchOf (column),
                   [this, column]
                   {
                       animateControls.setTouched (
                           column, getParameterNormalised (perform, touchOf (column)) > 0.0f);
                   });
}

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
    const auto section = findSectionHolding (project, target);
    tweakControls.setTweakValue (group, getParameterNormalised (section, target));
}

void PerformPage::updateTweakTargets (juce::ValueTree& tree, const juce::Identifier& property)
{
    for (int group = 0; group < TweakControls::numGroups; ++group)
        if (getTweakTarget (group) == property)
            tweakControls.setTweakValue (group, getParameterNormalised (tree, property));
}

void PerformPage::bindAnimateIndicators()
{
    bind.show (ParameterIds::ampEnvTouchTrigger, [this] { updateAnimateIndicators(); });
    for (auto& id : envelopeTouchTriggers)
        bind.show (id, [this] { updateAnimateIndicators(); });
    for (int slot = 1; slot <= 20; ++slot)
        bind.show (touchEnableOf (slot), [this] { updateAnimateIndicators(); });
}

void PerformPage::updateAnimateIndicators()
{
    const juce::ValueTree envelopeSections[] = { filter, modulation, modulation, modulation,
                                                 modulation };
    const auto amp = getParameterInt (oscillator, ParameterIds::ampEnvTouchTrigger);

    for (int column = 0; column < AnimateControls::numColumns; ++column)
    {
        // The amp envelope lists "Off" and one entry per button; the others "Off" and three
        // groups of eight (re-trigger, trigger, enable), all naming the buttons in order.
        bool used = amp == column + 1;
        for (size_t e = 0; e < std::size (envelopeTouchTriggers) && !used; ++e)
        {
            const auto f = getParameterInt (envelopeSections[e], envelopeTouchTriggers[e]);
            used = f > 0 && (f - 1) % 8 == column;
        }
        animateControls.setEnvTriggerUsed (column, used);
    }

    for (int column = 0; column < AnimateControls::numColumns; ++column)
    {
        bool used = false;
        for (int slot = 1; slot <= 20 && !used; ++slot)
            used = getParameterInt (modulation, touchEnableOf (slot)) == column + 1;
        animateControls.setModSlotUsed (column, used);
    }
}

void PerformPage::resized()
{
    auto r = getLocalBounds().reduced (16);
    tweakControls.setBounds (r.removeFromTop (344));
    animateControls.setBounds (r.removeFromBottom (212));
}
