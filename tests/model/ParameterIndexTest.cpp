/*
 * Holds the look-ups of ParameterIndex against plain walks of the same definition list, so the
 * index may be faster but must not answer differently. The comparison runs over the compiled-in
 * list and over a small list written to contain clashes, followed by fixed checks for an empty
 * list and for the single shared instance. The last tests cover deep writes into the patch tree,
 * both when parameters sit in their usual sections and when they have to be searched for.
 */
#include "Printing.h"

#include "model/ParameterDefinitions.h"
#include "model/ProjectTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>

namespace
{
// The length leaves out the closing zero, and strlen would cut the text short at an embedded one.
ParameterList loadText (const char* text)
{
    return loadParameterDefinitionsFromText (text, std::strlen (text));
}

// The reference answer for a program byte, in list order. An absent offset gives an empty list,
// although definitions without a byte hold that same value and would otherwise match it.
ParameterList walkForProgramOffset (const ParameterList& definitions, int offset)
{
    ParameterList found;
    for (const auto& definition : definitions)
        if (!isAbsent (offset) && definition->getMidiProgram().offset == offset)
            found.push_back (definition);
    return found;
}

/** Every look-up of the index against a walk of its list in order, for every name, every
    controller at and beside both ends of every window, and every program offset. */
void expectIndexAnswersAsTheWalk (const ParameterList& definitions)
{
    const ParameterIndex index (definitions);
    // Compares the stored pointers, so the index must hold the same definition objects. The
    // look-up checks below depend on that, since they compare pointers too.
    ASSERT_EQ (index.getDefinitions(), definitions);

    // Fixed controllers that may belong to no definition, including the absent marker and the
    // numbers around 127 and 1000. The loop below adds those in use, and the set drops repeats.
    std::set<int> controllers{ absentValue, -1, 0, 4, 127, 128, 999, 1000, 20000 };
    for (const auto& definition : definitions)
    {
        const auto name = definition->getName();
        SCOPED_TRACE (name);
        EXPECT_EQ (index.findByName (name), findDefinitionByName (definitions, name));
        EXPECT_EQ (index.findByName (name + " "), nullptr);
        // The walk decides what a lower-case spelling finds, so the index has to treat case
        // exactly as the walk does.
        EXPECT_EQ (index.findByName (name.toLowerCase()),
                   findDefinitionByName (definitions, name.toLowerCase()));
        // A juce::Identifier must not be made from an empty string, so unnamed definitions are
        // left out of this check.
        if (name.isNotEmpty())
        {
            EXPECT_EQ (index.getIdentifier (*definition), juce::Identifier (name));
        }

        controllers.insert (definition->getMidiParameter().cc);
    }

    for (const auto cc : controllers)
    {
        std::set<int> values{ absentValue, -1, 0, 1, 127, 128, 16383 };
        for (const auto& definition : definitions)
        {
            const auto& midi = definition->getMidiParameter();
            // A window needs both a start and a range. Without them there are no ends to probe,
            // and arithmetic on the absent marker would be meaningless.
            if (midi.cc != cc || isAbsent (midi.midiStart) || isAbsent (midi.midiRange))
                continue;
            // Widened to 64 bits because a window may end at INT_MAX: 2147483640 + 7 is
            // 2147483647, and the step past it would overflow an int. Values outside the int range
            // are then skipped.
            const auto first = (std::int64_t) midi.midiStart;
            // A window from 5 with range 10 yields 4, 5, 6 and 14, 15, 16, so an end that is off
            // by one shows up.
            for (const auto end : { first, first + midi.midiRange })
                for (const auto step : { -1, 0, 1 })
                    if (const auto value = end + step; value >= INT_MIN && value <= INT_MAX)
                        values.insert ((int) value);
        }

        for (const auto value : values)
        {
            SCOPED_TRACE (juce::String (cc) + " = " + juce::String (value));
            EXPECT_EQ (index.findByController (cc, value),
                       findDefinitionByController (definitions, cc, value));
        }
    }

    for (const auto offset : { absentValue, -1, 0, 20, 21, 312, 426, 511, 512, 100000 })
    {
        SCOPED_TRACE (offset);
        EXPECT_EQ (index.findAtProgramOffset (offset), walkForProgramOffset (definitions, offset));
    }
    for (int offset = 0; offset < 600; ++offset)
        ASSERT_EQ (index.findAtProgramOffset (offset), walkForProgramOffset (definitions, offset))
            << offset;
}
} // namespace

//==============================================================================
TEST (ParameterIndex, AnswersEveryLookUpAsAWalkOfTheCompiledInListInOrder)
{
    expectIndexAnswersAsTheWalk (parameterDefinitions);
}

TEST (ParameterIndex, KeepsTheFirstOfDefinitionsThatShareANameAControllerOrAByte)
{
    // Twins by name, windows that overlap on one controller, a definition without a window or
    // a name, and bytes shared by several definitions or by none.
    const auto definitions = loadText (R"(<parameters>
        <parameter name="Twin" type="int" min="0" max="1" cc="5" midiStart="0" midiRange="10" progOffset="30" />
        <parameter name="Twin" type="int" min="0" max="2" cc="5" midiStart="5" midiRange="10" progOffset="30" progStart="1" progRange="1" />
        <parameter name="Windowless" type="int" min="0" max="2" cc="5" progOffset="31" />
        <parameter type="bool" min="0" cc="6" midiStart="0" midiRange="1" progOffset="30" />
        <parameter name="Wide" type="int" min="-2147483647" max="0" cc="1100" midiStart="2147483640" midiRange="7" />
        <parameter name="Nrpn" type="enum" cc="1100" midiStart="0" midiRange="2"><enum name="a" /><enum name="b" /></parameter>
      </parameters>)");
    // The unnamed row and the one without a window are loaded too, so the positions used below
    // match the order of the text.
    ASSERT_EQ (definitions.size(), 6u);
    expectIndexAnswersAsTheWalk (definitions);

    const ParameterIndex index (definitions);
    EXPECT_EQ (index.findByName ("Twin"), definitions[0]);
    // Value 7 lies in both windows, 0 to 10 and 5 to 15, so the earlier definition wins. Value 12
    // lies only in the second.
    EXPECT_EQ (index.findByController (5, 7), definitions[0]);
    EXPECT_EQ (index.findByController (5, 12), definitions[1]);
    EXPECT_EQ (index.findByController (1100, 1), definitions[5]);
    EXPECT_EQ (index.findByController (1100, 2147483647), definitions[4]);
    EXPECT_EQ (index.findAtProgramOffset (30),
               (ParameterList{ definitions[0], definitions[1], definitions[3] }));
    // The last two rows give no progOffset, yet asking for the absent marker must not return them.
    EXPECT_TRUE (index.findAtProgramOffset (absentValue).empty());
}

TEST (ParameterIndex, IsEmptyForAnEmptyList)
{
    const ParameterIndex index ({});
    EXPECT_TRUE (index.getDefinitions().empty());
    // ModWheel and controller 1 exist in the compiled-in list, so an index that fell back on that
    // list would be caught here.
    EXPECT_EQ (index.findByName ("ModWheel"), nullptr);
    EXPECT_EQ (index.findByController (1, 0), nullptr);
    EXPECT_TRUE (index.findAtProgramOffset (21).empty());
}

TEST (ParameterIndex, TheGlobalListIsTheProcessIndexListReadOnce)
{
    EXPECT_EQ (&getParameterIndex(), &getParameterIndex());
    // Compares addresses, not contents: the wrapper's get() and its conversion to ParameterList
    // must both lead to the list inside the index, without a copy.
    EXPECT_EQ (&parameterDefinitions.get(), &getParameterIndex().getDefinitions());
    const ParameterList& asList = parameterDefinitions;
    EXPECT_EQ (&asList, &getParameterIndex().getDefinitions());
    EXPECT_EQ (parameterDefinitions.size(), 524u);
}

//==============================================================================
TEST (PatchTreeDeepWrites, ReachEveryParameterInItsOwnSection)
{
    auto root = buildProjectTree();
    for (const auto& section : root)
    {
        for (int i = 0; i < section.getNumProperties(); ++i)
        {
            const auto id = section.getPropertyName (i);
            SCOPED_TRACE (id.toString());
            const auto triple = readParameterTriple (section[id]);
            // Minimum plus range is the top of the parameter, 0 + 127 = 127 for ModWheel.
            const auto value = (int) (triple.min + triple.range);

            ASSERT_TRUE (setParameterIntDeep (root, id, value, nullptr));
            // Reads from the section itself and not through a search, which proves that the deep
            // write landed in this section.
            EXPECT_EQ (getParameterInt (section, id), value);
            ASSERT_TRUE (setParameterNormalisedDeep (root, id, 0.0f));
            EXPECT_EQ (getParameterNormalised (section, id), 0.0f);
        }
    }
}

TEST (PatchTreeDeepWrites, SearchATreeWhoseSectionsDoNotHoldWhatTheLayoutSays)
{
    // A tree of the patch tree's type, assembled by hand: "ModWheel" where the layout does not
    // put it, and its own section missing.
    juce::ValueTree root (ParameterIds::project), odd ("Odd"), nested ("Nested");
    root.appendChild (juce::ValueTree (ParameterIds::oscillator), nullptr);
    root.appendChild (odd, nullptr);
    // A juce::ValueTree is a handle to shared data, so what is added to odd and nested after they
    // were attached is still reached from root.
    odd.appendChild (nested, nullptr);
    // The three values are the normalised position, the minimum and the range.
    nested.setProperty (ParameterIds::modWheel, juce::Array<juce::var>{ 0.0, 0, 127 }, nullptr);

    EXPECT_TRUE (setParameterIntDeep (root, ParameterIds::modWheel, 64, nullptr));
    EXPECT_EQ (getParameterInt (nested, ParameterIds::modWheel), 64);

    // Its own section, added later but empty of it, changes nothing.
    root.appendChild (juce::ValueTree (ParameterIds::modulation), nullptr);
    // Normalised 1.0 becomes 0 + 1.0 * 127 = 127 in the nested node, so the search goes on past
    // the matching but empty section.
    EXPECT_TRUE (setParameterNormalisedDeep (root, ParameterIds::modWheel, 1.0f));
    EXPECT_EQ (getParameterInt (nested, ParameterIds::modWheel), 127);
    // No node of this tree holds pitch, so the search ends without a write and reports false.
    EXPECT_FALSE (setParameterIntDeep (root, ParameterIds::pitch, 1, nullptr));
}
