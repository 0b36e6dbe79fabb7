/*
 * Maps a tweak selector's value to the parameter it drives and supplies the choice names. The
 * names are read from the "Tweak Select1" definition once, at first use; their number also bounds
 * the valid choices.
 */
#include "controls/TweakTargets.h"

#include "model/ParameterDefinitions.h"
#include "model/ParameterIds.h"

#include <string>
#include <vector>

namespace quorlan
{
namespace
{
struct TweakChoiceNames
{
    TweakChoiceNames()
    {
        if (auto definition = findDefinitionByName (parameterDefinitions, "Tweak Select1"))
            if (auto* choices = dynamic_cast<const EnumParameter*> (definition.get()))
                for (auto& name : choices->getNames())
                    texts.push_back (name.toStdString());

        // Taken only once texts is complete, since its growth could move the strings and leave
        // earlier pointers dangling.
        for (auto& text : texts)
            pointers.push_back (text.c_str());
    }

    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};

const TweakChoiceNames& choiceNames()
{
    static const TweakChoiceNames names;
    return names;
}
} // namespace

int getNumTweakChoices()
{
    return (int) choiceNames().pointers.size();
}

const char* const* getTweakChoiceNames()
{
    return choiceNames().pointers.data();
}

juce::Identifier tweakTargetForChoice (int choice)
{
    if (choice <= 0 || choice == tweakChoiceWithoutProperty || choice >= getNumTweakChoices())
        return {};

    // Above the gap the index moves down by one: choice 100 gives 100, 102 gives 101.
    const auto index = choice < tweakChoiceWithoutProperty ? choice : choice - 1;
    if (index >= (int) tweakTargets.size())
        return {};
    return tweakTargets[(size_t) index];
}
} // namespace quorlan
