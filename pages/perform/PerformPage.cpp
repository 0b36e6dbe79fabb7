#include "pages/perform/PerformPage.h"

#include "controls/AnimateUse.h"
#include "controls/TweakTargets.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

#include <array>

namespace
{
// Made once: the fallback asks for every group's selector on every change of the patch, and
// building an identifier from text searches the string pool each time.
const std::array<juce::Identifier, TweakControls::numGroups> selectors = []
{
    std::array<juce::Identifier, TweakControls::numGroups> ids;
    for (int g = 0; g < TweakControls::numGroups; ++g)
        ids[(size_t) g] = juce::Identifier ("Tweak Select" + juce::String (g + 1));
    return ids;
}();

const std::array<juce::Identifier, AnimateControls::numColumns> touches = []
{
    std::array<juce::Identifier, AnimateControls::numColumns> ids;
    for (int c = 0; c < AnimateControls::numColumns; ++c)
        ids[(size_t) c] = juce::Identifier ("Touch" + juce::String (c + 1));
    return ids;
}();

const juce::Identifier& selectorOf (int group)
{
    return selectors[(size_t) group];
}

const juce::Identifier& touchOf (int column)
{
    return touches[(size_t) column];
}

} // namespace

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
        if (!pressed && hold > 0.0f)
            return;
        bind.writeNormalised (touchOf (column), pressed ? 1.0f : 0.0f);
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
    tweakControls.onTweakValueChange = [this] (int group, float value)
    {
        const auto target = getTweakTarget (group);
        if (target.isValid())
            bind.writeNormalised (target, value);
    };

    for (int group = 0; group < TweakControls::numGroups; ++group)
    {
        bind.control (tweakControls.getGroup (group).targetChooser, selectorOf (group));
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
    shownTargets[(size_t) group] = target;
    // A knob that drives nothing would turn and write nothing: it takes no input until a
    // choice gives it a parameter.
    tweakControls.setTweakActive (group, target.isValid());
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
        if (shownTargets[(size_t) group] == property)
            tweakControls.setTweakValue (group, getParameterNormalised (tree, property));
}

void PerformPage::bindAnimateIndicators()
{
    for (const auto& id : quorlan::getAnimateUseParameters())
        bind.show (id, [this] { updateAnimateIndicators(); });
}

void PerformPage::updateAnimateIndicators()
{
    const auto byEnvelopes = quorlan::animateButtonsUsedByEnvelopes (project);
    const auto byModSlots = quorlan::animateButtonsUsedByModSlots (project);
    for (int column = 0; column < AnimateControls::numColumns; ++column)
    {
        animateControls.setEnvTriggerUsed (column, byEnvelopes.test ((size_t) column));
        animateControls.setModSlotUsed (column, byModSlots.test ((size_t) column));
    }
}

void PerformPage::resized()
{
    auto r = getLocalBounds().reduced (16);
    tweakControls.setBounds (r.removeFromTop (344));
    animateControls.setBounds (r.removeFromBottom (212));
}
