/*
 * Checks how parameter definitions are read from XML, converted to and from normalised values,
 * printed and looked up. Most reader tests parse short inline XML, either through the whole loader
 * or through one of the functions that build a single record. The printing tests and the
 * controller lookup use the built-in parameterDefinitions list, so their expected names and
 * numbers depend on its contents. Printed text is compared by capturing std::cerr for the lifetime
 * of a DebugOutputCapture.
 */
#include "Printing.h"
#include "tests/support/DebugOutput.h"

#include "model/ParameterDefinitions.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvell::test::DebugOutputCapture;

namespace
{
std::unique_ptr<juce::XmlElement> parseXml (const char* text)
{
    auto xml = juce::XmlDocument::parse (juce::String (text));
    // An ASSERT macro can't be used in a function that returns a value, so a failed parse is only
    // recorded here. The callers dereference the result at once, so the text must be well formed.
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}

ParameterList loadText (const char* text)
{
    return loadParameterDefinitionsFromText (text, std::strlen (text));
}
} // namespace

//==============================================================================
TEST (DefinitionReader, GivesAnEmptyListForTextThatDoesNotParse)
{
    // Loading is all or nothing: in the fourth text the first parameter is complete and only the
    // root's closing tag is missing, yet no definition is kept.
    for (const auto* text : { "", "not xml at all", "<parameters><parameter name=\"A\"",
                              "<parameters>\n<parameter name=\"A\" type=\"int\" />\n",
                              "<parameters><parameter name=\"A\" type=\"int\"></parameters>" })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (loadText (text).empty());
    }

    // A null pointer gives an empty list even with a length above zero, so the length can't be
    // what guards the read.
    EXPECT_TRUE (loadParameterDefinitionsFromText (nullptr, 10).empty());
}

TEST (DefinitionReader, ReadsOnlyItsDirectParameterChildrenAndSkipsUnknownTypesKeepingOrder)
{
    // The root's tag name doesn't matter, while child tags and type names must match in case. The
    // loader doesn't descend into groups, and "float" is not an accepted spelling of "double".
    const auto definitions = loadText (R"(<anything>
        <parameter name="A" type="int" min="0" max="3" />
        <parameter name="Skipped float" type="float" min="0" max="1" />
        <parameter name="Skipped untyped" />
        <Parameter name="Wrong case" type="int" />
        <parameter name="Wrong case type" type="Int" />
        <group><parameter name="Nested" type="int" /></group>
        <other name="Other tag" type="int" />
        <parameter name="B" type="bool" min="0" />
        <parameter name="C" type="double" min="-1.5" max="2.5" units="dB" />
        <parameter name="D" type="enum"><enum name="x"/><enum name="y"/></parameter>
      </anything>)");

    // Stops the test on a wrong count, since the code below indexes up to definitions[3].
    ASSERT_EQ (definitions.size(), 4u);
    const char* expected[] = { "A", "B", "C", "D" };
    for (size_t i = 0; i < definitions.size(); ++i)
        EXPECT_EQ (definitions[i]->getName(), expected[i]);

    EXPECT_NE (dynamic_cast<quorlan::IntParameter*> (definitions[0].get()), nullptr);
    EXPECT_NE (dynamic_cast<quorlan::BooleanParameter*> (definitions[1].get()), nullptr);
    const auto* real = dynamic_cast<quorlan::DoubleParameter*> (definitions[2].get());
    ASSERT_NE (real, nullptr);
    EXPECT_EQ (real->getMin(), -1.5);
    EXPECT_EQ (real->getMax(), 2.5);
    EXPECT_EQ (real->getUnits(), "dB");
    // A new value starts at 0, not at the minimum of -1.5.
    EXPECT_EQ (real->getValue(), 0.0);
    EXPECT_NE (dynamic_cast<quorlan::EnumParameter*> (definitions[3].get()), nullptr);
}

TEST (DefinitionReader, ReadsMissingNumbersAsAbsentInTheRecordsAndAsZeroInTheKind)
{
    const auto xml = parseXml (R"(<parameter type="int" />)");
    const auto definition = makeIntParameter (*xml);

    EXPECT_EQ (definition->getName(), "");
    EXPECT_EQ (definition->getMin(), 0);
    EXPECT_EQ (definition->getMax(), 0);
    EXPECT_EQ (definition->getUnits(), "");
    EXPECT_EQ (definition->getValue(), 0);

    // The same missing "min" reads as 0 through getMin() but as the lowest 32-bit integer in the
    // MIDI record. That marker keeps an absent attribute apart from a real 0 or a negative number.
    const auto& midi = definition->getMidiParameter();
    for (auto field : { midi.cc, midi.midiStart, midi.min, midi.midiRange, midi.msb, midi.lsb })
        EXPECT_EQ (field, std::numeric_limits<std::int32_t>::min());

    const auto& program = definition->getMidiProgram();
    for (auto field : { program.offset, program.range, program.start })
        EXPECT_EQ (field, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE (program.packed);
}

TEST (DefinitionReader, ReadsEveryAttributeOfTheRecords)
{
    // One element feeds both records and the parameter itself. "min" serves the range and the MIDI
    // record alike, and a leading plus sign is accepted, so "+4" reads as 4.
    const auto xml = parseXml (R"(<parameter name="X" type="int" min="-3" max="+4" cc="1122"
        midiStart="12" midiRange="7" msb="5" lsb="6" progOffset="75" progStart="2" progRange="3"
        packed="yes" />)");

    const auto midi = readMidiParameter (*xml);
    EXPECT_EQ (midi.cc, 1122);
    EXPECT_EQ (midi.midiStart, 12);
    EXPECT_EQ (midi.min, -3);
    EXPECT_EQ (midi.midiRange, 7);
    EXPECT_EQ (midi.msb, 5);
    EXPECT_EQ (midi.lsb, 6);

    const auto program = readMidiProgram (*xml);
    EXPECT_EQ (program.offset, 75);
    EXPECT_EQ (program.start, 2);
    EXPECT_EQ (program.range, 3);
    EXPECT_TRUE (program.packed);

    EXPECT_EQ (makeIntParameter (*xml)->getMax(), 4);
}

TEST (DefinitionReader, ReadsPackedAsTheFrameworkReadsABoolean)
{
    const struct
    {
        const char* attribute;
        bool packed;
    } cases[] = { { "", false },
                  { R"(packed="1")", true },
                  { R"(packed="true")", true },
                  { R"(packed="Yes")", true },
                  { R"(packed="0")", false },
                  { R"(packed="no")", false },
                  { R"(packed="")", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        // toRawUTF8() points into a temporary juce::String, which lives until the end of this full
        // expression. Storing the pointer first and parsing in a later statement would leave it
        // dangling.
        const auto xml =
            parseXml (("<parameter " + juce::String (c.attribute) + " />").toRawUTF8());
        EXPECT_EQ (readMidiProgram (*xml).packed, c.packed);
    }
}

TEST (DefinitionReader, ReadsEnumNamesInOrderDroppingEmptyOnesAndOtherChildren)
{
    const auto xml = parseXml (R"(<parameter name="E" type="enum">
        <enum name="first"/><enum/><enum name=""/><other name="not a choice"/>
        <enum name="second"/><group><enum name="nested"/></group><enum name="third"/>
      </parameter>)");

    // Names are filtered by content, so a choice's index is not its position among the children:
    // "third" is the fifth enum element but choice 2.
    EXPECT_EQ (readEnumNames (*xml), juce::StringArray ({ "first", "second", "third" }));

    // This lower-level function filters by tag only. It keeps the two enum elements without a
    // usable name, which makes five, and leaves out the nested one because it isn't a direct
    // child.
    const auto children = getChildElementsWithTag (*xml, "enum");
    ASSERT_EQ (children.size(), 5u);
    EXPECT_EQ (children[0]->getStringAttribute ("name"), "first");
    EXPECT_EQ (children[4]->getStringAttribute ("name"), "third");
    EXPECT_TRUE (getChildElementsWithTag (*xml, "ENUM").empty());

    const auto definition = makeEnumParameter (*xml);
    EXPECT_EQ (definition->getValue(), "first");
    EXPECT_EQ (definition->getIndex(), 0);
}

TEST (DefinitionReader, GivesAnEnumWithoutChoicesAnEmptyValue)
{
    const auto xml = parseXml (R"(<parameter name="E" type="enum" />)");
    const auto definition = makeEnumParameter (*xml);
    EXPECT_TRUE (definition->getNames().isEmpty());
    EXPECT_EQ (definition->getValue(), "");
    // With no names there is no valid index, so getIndex() is empty rather than 0. Setting a
    // normalised value must then leave the value empty instead of picking from an empty list.
    EXPECT_FALSE (definition->getIndex().has_value());
    EXPECT_EQ (definition->getNormalised(), 0.0f);
    definition->setNormalised (1.0f);
    EXPECT_EQ (definition->getValue(), "");
}

//==============================================================================
TEST (NormalisedValue, RoundsIntegersToTheNearestWithHalvesToEven)
{
    const struct
    {
        int min, max;
        float x;
        // The expected value is min + x * (max - min), rounded to nearest with ties to even. The
        // sum is what gets rounded: 1 to 8 at 0.5 gives 4.5 and so 4, while rounding the 3.5 first
        // would give 5. There is no clamping, so 2.0 on 0 to 127 gives 254.
        int expected;
    } cases[] = {
        { 0, 1, 0.5f, 0 },       { 0, 3, 0.5f, 2 },      { 0, 5, 0.5f, 2 },
        { 0, 7, 0.5f, 4 },       { -64, 63, 0.5f, 0 },   { -64, 63, 0.0f, -64 },
        { -64, 63, 1.0f, 63 },   { 0, 127, 0.25f, 32 },  { 0, 2, 0.75f, 2 },
        { 1, 8, 0.5f, 4 },       { 40, 249, 0.5f, 144 }, { 0, 127, 2.0f, 254 },
        { 0, 127, -1.0f, -127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.min) + " .. " + juce::String (c.max) + " at "
                      + juce::String (c.x));
        quorlan::IntParameter p ("P", {}, {}, c.min, c.max, {});
        p.setNormalised (c.x);
        EXPECT_EQ (p.getValue(), c.expected);
    }
}

TEST (NormalisedValue, ReadsAnIntegerAsItsFractionOfTheRangeEvenOutsideIt)
{
    quorlan::IntParameter tempo ("Arpeggiator Tempo", {}, {}, 40, 249, {});
    // The value starts at 0, below the minimum of 40, and is not pulled into the range: (0 - 40) /
    // (249 - 40) is about -0.191.
    EXPECT_FLOAT_EQ (tempo.getNormalised(), -40.0f / 209.0f);

    tempo.setNormalised (1.0f);
    EXPECT_EQ (tempo.getValue(), 249);
    EXPECT_FLOAT_EQ (tempo.getNormalised(), 1.0f);
}

TEST (NormalisedValue, PicksEnumNamesByNearestPositionWithHalvesToEvenAndKeepsInsideTheList)
{
    quorlan::EnumParameter choices ("E", {}, {}, { "a", "b", "c", "d", "e" });
    // Five names put the position at x * 4. So 0.125 gives 0.5 and rounds to 0, 0.375 gives 1.5
    // and rounds to 2, and 0.625 gives 2.5 and also rounds to 2. Unlike integers, positions are
    // held inside the list: 1.5 gives 6 and ends at "e".
    const struct
    {
        float x;
        const char* expected;
    } cases[] = { { 0.0f, "a" },   { 0.125f, "a" },        { 0.375f, "c" }, { 0.5f, "c" },
                  { 0.625f, "c" }, { 0.875f, "e" },        { 1.0f, "e" },   { 1.5f, "e" },
                  { -0.5f, "a" },  { std::nanf (""), "a" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        choices.setNormalised (c.x);
        EXPECT_EQ (choices.getValue(), c.expected);
    }

    choices.setNormalised (0.75f);
    // 0.75 * 4 is exactly 3, and reading back divides by the same 4, so the round trip loses
    // nothing.
    EXPECT_EQ (choices.getIndex(), 3);
    EXPECT_FLOAT_EQ (choices.getNormalised(), 0.75f);
}

TEST (NormalisedValue, SetsBooleansFromHalfUpwards)
{
    quorlan::BooleanParameter flag ("F", {}, {});
    EXPECT_FALSE (flag.getValue());
    EXPECT_EQ (flag.getNormalised(), 0.0f);

    // Exactly 0.5 counts as true. An integer parameter from 0 to 1 rounds the same input to 0, so
    // the two kinds are not interchangeable.
    for (auto [x, expected] :
         { std::pair{ 0.49f, false }, { 0.5f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        flag.setNormalised (x);
        EXPECT_EQ (flag.getValue(), expected) << x;
        EXPECT_EQ (flag.getNormalised(), expected ? 1.0f : 0.0f);
    }
}

TEST (NormalisedValue, ScalesRealsWithoutRounding)
{
    quorlan::DoubleParameter real ("R", {}, {}, -1.0, 3.0, {});
    real.setNormalised (0.375f);
    // -1 + 0.375 * 4 = 0.5. The input is exactly representable as a float, so widening it to
    // double adds no error.
    EXPECT_DOUBLE_EQ (real.getValue(), 0.5);
    EXPECT_FLOAT_EQ (real.getNormalised(), 0.375f);
}

TEST (NormalisedValue, IsZeroForAnEmptyRangeOrASingleChoiceInsteadOfDividingByZero)
{
    // With min equal to max, setting still works, as 5 + 0.7 * 0 = 5. Reading would divide 0 by 0,
    // so it has to return 0 by a separate rule.
    quorlan::IntParameter fixed ("I", {}, {}, 5, 5, {});
    fixed.setNormalised (0.7f);
    EXPECT_EQ (fixed.getValue(), 5);
    EXPECT_EQ (fixed.getNormalised(), 0.0f);

    quorlan::DoubleParameter real ("D", {}, {}, 2.0, 2.0, {});
    EXPECT_EQ (real.getNormalised(), 0.0f);

    // A list of one name has the same problem, because the divisor is the number of names minus
    // one.
    quorlan::EnumParameter single ("E", {}, {}, { "only" });
    single.setNormalised (1.0f);
    EXPECT_EQ (single.getValue(), "only");
    EXPECT_EQ (single.getNormalised(), 0.0f);
}

//==============================================================================
TEST (ParameterDetails, PrintsEveryLineOfAParameterWithAndWithoutAProgramOffset)
{
    const struct
    {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        { "Filter Res-Link",
          { "\"Filter Res-Link\"", "  value: 0", "  MidiParameter:", "    cc: 1122", "    range: 1",
            "    msb: notValid", "    lsb: notValid", "  MidiProgram:", "    offset: 75",
            "    range: 1", "    start: 1", "    packed: no" } },
        { "Touch Hold",
          { "\"Touch Hold\"", "  value: 0", "  MidiParameter:", "    cc: 8696", "    range: 127",
            "    msb: notValid", "    lsb: notValid", "  MidiProgram:", "    offset: notValid",
            "    range: 127", "    start: 0", "    packed: no" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto definition = findDefinitionByName (parameterDefinitions, c.name);
        ASSERT_NE (definition, nullptr);

        // Created after the lookup and anew for each case, so it holds only this parameter's
        // lines. Its destructor restores std::cerr at the end of each pass.
        DebugOutputCapture output;
        printParameterDetails ({ definition });
        EXPECT_EQ (output.lines(), c.lines);
    }
}

TEST (ParameterDetails, PrintsTheNormalisedValueOfEachDefinitionInListOrder)
{
    DebugOutputCapture output;
    printParameterDetails ({ findDefinitionByName (parameterDefinitions, "Arpeggiator Tempo"),
                             findDefinitionByName (parameterDefinitions, "ModMatrix Select") });

    const auto lines = output.lines();
    // Two parameters of twelve lines each; the second one therefore starts at index 12. Stopping
    // on a wrong count keeps the indices below meaningful.
    ASSERT_EQ (lines.size(), 24);
    EXPECT_EQ (lines[0], "\"Arpeggiator Tempo\"");
    // This is -40 / 209 in six significant digits: the normalised value is printed, not the stored
    // 0.
    EXPECT_EQ (lines[1], "  value: -0.191388");
    EXPECT_EQ (lines[12], "\"ModMatrix Select\"");
    EXPECT_EQ (lines[13], "  value: 0");
}

TEST (ParameterDetails, PrintsNotValidRecordsAndThePackedFlag)
{
    DebugOutputCapture output;

    // A MIDI record needs both a controller and a range. With either one absent, the whole record
    // shrinks to "(not valid)", as this one and the next show.
    MidiParameter noController;
    noController.midiRange = 5;
    printMidiParameter (noController);

    MidiParameter noRange;
    noRange.cc = 3;
    printMidiParameter (noRange);

    MidiParameter full;
    full.cc = 7;
    full.midiRange = 127;
    // 0 and -2 print as ordinary numbers, since only the absent marker counts as missing, not zero
    // or negative values in general.
    full.msb = 0;
    full.lsb = -2;
    printMidiParameter (full);

    printMidiProgram (MidiProgram{});
    // The fields are offset, range, start and packed. One present number is enough for a program
    // record to print in full, while the default record above, with none, prints "(not valid)".
    printMidiProgram (MidiProgram{ absentValue, 3, absentValue, true });

    EXPECT_EQ (output.lines(),
               (std::vector<std::string>{
                   "  MidiParameter:", "    (not valid)", "  MidiParameter:", "    (not valid)",
                   "  MidiParameter:", "    cc: 7", "    range: 127", "    msb: 0", "    lsb: -2",
                   "  MidiProgram:", "    (not valid)", "  MidiProgram:", "    offset: notValid",
                   "    range: 3", "    start: notValid", "    packed: yes" }));
}

//==============================================================================
TEST (DefinitionLookup, FindsTheFirstExactNameOnly)
{
    const auto definitions = loadText (R"(<parameters>
        <parameter name="Twin" type="int" min="0" max="1" cc="1" />
        <parameter name="Twin" type="int" min="0" max="2" cc="2" />
      </parameters>)");

    ASSERT_NE (findDefinitionByName (definitions, "Twin"), nullptr);
    // Both entries have the same name, so the controller number shows which one was returned: 1
    // belongs to the first in list order.
    EXPECT_EQ (findDefinitionByName (definitions, "Twin")->getMidiParameter().cc, 1);
    EXPECT_EQ (findDefinitionByName (definitions, "twin"), nullptr);
    EXPECT_EQ (findDefinitionByName (definitions, "Twin "), nullptr);
    // An empty list gives null, the same answer as a name that isn't found, so callers need only
    // one check.
    EXPECT_EQ (findDefinitionByName ({}, "Twin"), nullptr);
}

TEST (DefinitionLookup, FindsAControllerByTheWindowThatHoldsTheValue)
{
    // Several parameters can share a controller number, each owning a window of values with both
    // ends included. Controller 9 shows the edges: 52 and 76 find "Pre-Glide", 51 and 77 find
    // nothing. On 1122, values 12 and 13 belong to one parameter, 15 to another, and 20 to none.
    const struct
    {
        int cc, value;
        const char* expected;
    } cases[] = {
        { 1122, 12, "Lfo1 OneShot" },
        { 1122, 13, "Lfo1 OneShot" },
        { 1122, 15, "Lfo1 KeySync" },
        { 1122, 20, nullptr },
        { 1123, 7, "Lfo2 Fade" },
        { 1123, 19, "VocalTune Mode" },
        { 1123, 22, "VocalTune Insert" },
        { 1123, 23, nullptr },
        { 1, 127, "ModWheel" },
        { 1, 128, nullptr },
        { 9, 51, nullptr },
        { 9, 52, "Pre-Glide" },
        { 9, 76, "Pre-Glide" },
        { 9, 77, nullptr },
        { 1319, 249, "Arpeggiator Tempo" },
        { 8720, 8, "Arpeggiator Length" },
        { 4, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cc) + " = " + juce::String (c.value));
        const auto found = findDefinitionByController (parameterDefinitions, c.cc, c.value);
        // A null expectation needs its own branch, because the other one dereferences the result
        // to read its name.
        if (c.expected == nullptr)
            EXPECT_EQ (found, nullptr);
        else
        {
            ASSERT_NE (found, nullptr);
            EXPECT_EQ (found->getName(), c.expected);
        }
    }
}
