/*
 * Pins down the compiled-in parameter table at two levels: the definition objects made by the
 * loader, and the XML text they are made from. A table of expected rows samples the parameter
 * families field by field, while rules on attributes, controllers, windows and program bytes are
 * checked over the whole text. The raw text is parsed separately because loading changes some of
 * it, such as an empty last choice that is dropped. The final test ties the embedded bytes to the
 * resource file.
 */
#include "Printing.h"

#include "model/ParameterDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <typeinfo>

namespace
{
// Marks a number that the text does not give. It serves both as the default when reading
// attributes and as the value expected in definitions, so it has to equal the loader's own marker.
constexpr auto absent = std::numeric_limits<std::int32_t>::min();

// Parses the text afresh on each call and hands the tree to the caller. The result is null when
// parsing fails, so callers assert on it before use.
std::unique_ptr<juce::XmlElement> parseEmbeddedText()
{
    return juce::XmlDocument::parse (
        juce::String::fromUTF8 (parameterDefinitionXml, (int) parameterDefinitionXmlSize));
}

// Throws on an unknown name instead of returning null, which GoogleTest reports as a failure of
// the running test. The reference stays good because the global list keeps the object.
const quorlan::Parameter& definition (const char* name)
{
    const auto found = findDefinitionByName (parameterDefinitions, name);
    if (found == nullptr)
        throw std::runtime_error (std::string ("no definition ") + name);
    return *found;
}

// Gives an empty array for a parameter that is not an enum, so two definitions can be compared
// without first asking for their kind.
juce::StringArray namesOf (const quorlan::Parameter& p)
{
    const auto* choices = dynamic_cast<const quorlan::EnumParameter*> (&p);
    return choices != nullptr ? choices->getNames() : juce::StringArray();
}

// One full row: the kind's own range (enum and bool rows keep min in their MIDI record only).
struct Row
{
    const char* name;
    const char* type;
    // cc, midiStart and midiRange describe the MIDI window, and the last three the place in the
    // program dump. For a bool row max is only a filler, since no check reads it.
    int min, max, cc, midiStart, midiRange, progOffset, progStart, progRange;
    // Kept apart from the range because a choice list can be shorter than its window: Lfo1
    // Waveform spans 0 to 37, which is 38 values, but has 32 names. Rows that are not enums leave
    // the name fields at their defaults.
    int nameCount = 0;
    const char* firstName = nullptr;
    const char* lastName = nullptr;
    const char* units = "";
};

// Pre-Glide reads as -12 to 12 on controller 9, with a window from 52 to 52 + 24 = 76, stored in
// byte 23 as 0 to 24. Where rows share a byte, the last two numbers are the first bit and the
// number of bits: Lfo3 Fade has four choices in two bits, from bit 4 of byte 212.
const Row rows[] = {
    // Performance and global controls
    { "ModWheel", "int", 0, 127, 1, 0, 127, absent, 0, 127 },
    { "Pre-Glide", "int", -12, 12, 9, 52, 24, 23, 0, 24 },
    { "Keyboard Octave Offset", "int", -4, 4, 13, 60, 8, 25, 0, 8 },
    { "Osc123 Start Phase", "int", 0, 120, 17, 0, 120, 31, 0, 120, 0, nullptr, nullptr, "deg" },
    { "Osc123 Fixed Note", "enum", 0, 127, 18, 0, 127, 32, 0, 127, 4, "OFF", "D#-2" },
    // Oscillators
    { "Osc1 Waveform/WT/Audio", "enum", 0, 71, 19, 0, 71, 33, 0, 71, 34, "Sine", "AudioInR" },
    { "Osc2 Waveform/WT/Audio", "enum", 0, 72, 29, 0, 72, 43, 0, 72, 34, "Sine", "AudioInR" },
    { "Osc2 Cents Offset", "int", -64, 63, 39, 0, 127, 51, 0, 127 },
    { "Osc3 Bendwheel>Pitch", "int", -12, 12, 50, 52, 24, 62, 0, 24 },
    // Mixer and filter routing
    { "Osc23 Ringmod Mix Level", "int", 0, 127, 55, 0, 127, 67, 0, 127 },
    { "Post-FX Level", "int", -12, 18, 59, 52, 30, 71, 0, 30, 0, nullptr, nullptr, "dB" },
    { "Filter Routing", "enum", 0, 5, 60, 0, 5, 73, 0, 5, 6, "Bypass", "Drum" },
    { "Filter Res-Link", "bool", 0, 0, 1122, 44, 1, 75, 1, 1 },
    // Filters, amp envelope CCs and vibrato
    { "Filter1 Type", "enum", 0, 13, 68, 0, 13, 78, 0, 13, 14, "LP6NoRes", "HP_24" },
    { "AmpEnv Attack", "int", 0, 127, 73, 0, 127, 103, 0, 127 },
    { "Osc123 Vibrato Depth", "int", 0, 127, 77, 0, 127, 29, 0, 127 },
    { "FiltEnv>Filter2 Freq", "int", -64, 63, 87, 0, 127, 91, 0, 127 },
    // Pan and slot levels
    { "Pan Mod Rate Sync", "enum", 0, 35, 89, 0, 35, 94, 0, 35, 36, "OFF", "16 bars" },
    { "FxSlot5 Level", "int", 0, 127, 95, 0, 127, 224, 0, 127 },
    // Envelope trigger modes
    { "Env6 MonoMulti Trigger", "enum", 0, 1, 1122, 10, 1, 99, 5, 1, 2, "LEGATO", "RE-TRIG" },
    { "Env Level Track Scaling", "int", 0, 127, 106, 0, 127, 100, 0, 127 },
    // Envelopes
    { "AmpEnv Velocity", "int", -64, 63, 108, 0, 127, 102, 0, 127 },
    { "AmpEnv Touch Trigger", "enum", 0, 8, 117, 0, 8, 115, 0, 8, 9, "OFF", "T8ReTrigger" },
    { "FiltEnv Velocity", "int", -64, 63, 1000, 0, 127, 116, 0, 127 },
    { "Env4 Sustain Time", "int", 0, 127, 1034, 0, 127, 150, 0, 127 },
    { "Env6 Touch Trigger", "enum", 0, 24, 1069, 0, 24, 185, 0, 24, 25, "OFF", "T8Enable" },
    // LFOs
    { "Lfo2 Phase Offset", "int", 0, 119, 1080, 0, 119, 196, 0, 119, 0, nullptr, nullptr, "deg" },
    { "Lfo1 Waveform", "enum", 0, 37, 1070, 0, 37, 186, 0, 37, 32, "Sine", "Pattern 8" },
    { "Lfo2 Rate Sync", "enum", 0, 35, 1086, 0, 35, 202, 0, 35, 20, "OFF", "2 bars" },
    { "Lfo3 Common", "bool", 0, 0, 1122, 36, 1, 212, 2, 1 },
    { "Lfo3 DelayTrig", "enum", 0, 1, 1122, 38, 1, 212, 3, 1, 2, "LEGATO", "RE-TRIG" },
    { "Lfo3 Fade", "enum", 0, 3, 1123, 8, 3, 212, 4, 2, 4, "FADE-IN", "GATE-OUT" },
    // Effects routing, slots and equaliser
    { "Fx Routing", "enum", 0, 7, 1097, 0, 7, 213, 0, 7, 8, "1+2+3+4+5", "1>2>3>4 + 5" },
    { "Fx Slot3 Effect Select", "enum", 0, 14, 1101, 0, 14, 217, 0, 14, 15, "BYPASS", "GATOR" },
    { "Treble EQ Level", "int", -64, 63, 1109, 0, 127, 230, 0, 127 },
    // Effect blocks
    { "Compress2 Threshold", "int", -60, 0, 1117, 0, 60, 238, 0, 60 },
    { "Distort1 Type", "enum", 0, 6, 1128, 0, 6, 243, 0, 6, 7, "Diode", "RATEdown" },
    { "Delay1 Sync Time", "enum", 0, 35, 1135, 0, 35, 250, 0, 35, 20, "OFF", "2 bars" },
    { "Delay2 L/R Ratio", "enum", 0, 12, 1144, 0, 12, 259, 0, 12, 13, "1/1", "OFF/1" },
    { "Reverb2 Decay", "int", 0, 127, 1150, 0, 127, 265, 0, 127 },
    { "Phaser/Chorus4 Feedback", "int", -64, 63, 1173, 0, 127, 288, 0, 127 },
    { "Phaser/Chorus4 Delay", "int", 0, 127, 1175, 0, 127, 290, 0, 127 },
    // Gator, vocoder, arpeggiator and chorder
    { "Gator Latch", "bool", 0, 0, 1122, 56, 1, 291, 2, 1 },
    { "Gator Delay", "int", -64, 63, 1182, 0, 127, 297, 0, 127 },
    { "Vocoder Input", "enum", 0, 1, 1122, 66, 1, 298, 4, 1, 2, "AUDIO-IN", "VT-OUTPUT" },
    { "Vocoder Balance", "enum", 0, 127, 1184, 0, 127, 299, 0, 127, 128, "v 0 c 64", "v 0 m 63" },
    { "Vocoder Gate Threshold", "int", 0, 96, 1204, 0, 96, 319, 0, 96 },
    { "Arpeggiator Octaves", "int", 1, 8, 1190, 0, 7, 305, 0, 7 },
    { "Arpeggiator Rate Sync", "enum", 0, 18, 1191, 0, 18, 306, 0, 18, 19, "32nd T", "2 bar" },
    { "Arpeggiator Swing", "int", 1, 99, 1196, 1, 98, 311, 0, 98 },
    { "Arpeggiator Length", "int", 2, 8, 8720, 2, 6, 312, 1, 3 },
    { "Chorder On", "bool", 0, 0, 1207, 0, 1, 322, 0, 1 },
    // Modulation
    { "ModMatrix Touch Slew Rate", "int", 0, 127, 2105, 0, 127, 666, 0, 127 },
    { "ModMatrix Select", "enum", 0, 20, 1210, 0, 20, 325, 0, 20, 20, "Mod 1", "Mod 20" },
    { "ModMatrix1 Source1", "enum", 0, 18, 1211, 0, 18, 326, 0, 18, 19, "Direct", "AudioEnv" },
    { "ModMatrix7 Touch Enable", "enum", 0, 8, 1243, 0, 8, 358, 0, 8, 9, "Off", "Touch 8" },
    { "ModMatrix20 Depth", "int", -64, 63, 1309, 0, 127, 424, 0, 127 },
    { "ModMatrix20 Destination", "enum", 0, 69, 1310, 0, 69, 425, 0, 69, 65, "O123Ptch",
      "PanPosn" },
    // Tweak, gator levels, motion weights, touch and pattern buttons
    { "Tweak Select8", "enum", 0, 126, 1519, 0, 126, 511, 0, 126, 127, "None",
      "ModMatrix20 Depth" },
    { "Gator Level L1", "int", 0, 7, 1640, 0, 7, 438, 0, 3 },
    { "Gator Level L16", "int", 0, 7, 1655, 0, 7, 445, 4, 3 },
    { "Gator Level R3", "int", 0, 7, 1658, 0, 7, 447, 0, 3 },
    { "Motion Weight32", "int", -64, 63, 1799, 0, 127, 485, 0, 127 },
    { "Touch7", "int", 0, 127, 8686, 0, 127, 97, 6, 1 },
    { "Touch8", "int", 0, 127, 8687, 0, 127, 98, 0, 1 },
    { "Arpeggiator Pattern Button1", "int", 0, 127, 8712, 0, 127, 312, 0, 1 },
    { "Arpeggiator Pattern Button8", "int", 0, 127, 8719, 0, 127, 313, 6, 1 },
    // Last rows
    { "Arpeggiator Tempo", "int", 40, 249, 1319, 40, 209, 434, 0, 209 },
    { "VocalTune Insert", "enum", 0, 2, 1123, 20, 2, 426, 0, 2, 3, "PRE-FILTER", "PRE-FX" },
    { "VocalTune Bend", "int", -24, 24, 1209, 40, 48, 324, 0, 48 },
    { "Touch Hold", "int", 0, 127, 8696, 0, 127, absent, 0, 127 },
};
} // namespace

//==============================================================================
TEST (ParameterTable, Holds524DefinitionsOfThreeKindsFromModWheelToTouchHold)
{
    ASSERT_EQ (parameterDefinitions.size(), 524u);

    std::map<juce::String, int> kinds;
    // The kinds are told apart by their dynamic type, and anything else is counted as "other".
    for (const auto& p : parameterDefinitions)
    {
        if (dynamic_cast<quorlan::IntParameter*> (p.get()))
            ++kinds["int"];
        else if (dynamic_cast<quorlan::EnumParameter*> (p.get()))
            ++kinds["enum"];
        else if (dynamic_cast<quorlan::BooleanParameter*> (p.get()))
            ++kinds["bool"];
        else
            ++kinds["other"];
    }
    // The whole maps are compared, so a single "other" entry fails as well. The three counts add
    // up to 343 + 162 + 19 = 524.
    EXPECT_EQ (kinds,
               (std::map<juce::String, int>{ { "int", 343 }, { "enum", 162 }, { "bool", 19 } }));

    // First and last names fix the direction of the list, which matters because look-ups favour
    // the earlier of two matches.
    EXPECT_EQ (parameterDefinitions.front()->getName(), "ModWheel");
    EXPECT_EQ (parameterDefinitions.back()->getName(), "Touch Hold");
}

TEST (ParameterTable, LoadsTheSameDefinitionsEachTime)
{
    // Loads a second, separate list; the size assertion lets the loop below index both lists with
    // one counter.
    const auto again = loadParameterDefinitions();
    ASSERT_EQ (again.size(), parameterDefinitions.size());
    for (size_t i = 0; i < again.size(); ++i)
    {
        const auto& a = *again[i];
        const auto& b = *parameterDefinitions[i];
        SCOPED_TRACE (b.getName());
        // The objects must differ, otherwise the comparisons below would only hold a definition
        // against itself.
        EXPECT_NE (&a, &b);
        EXPECT_EQ (a.getName(), b.getName());
        // Applied to references of a polymorphic type, typeid gives the kind of the actual object
        // and not the base class.
        EXPECT_EQ (typeid (a), typeid (b));
        EXPECT_EQ (a.getNormalised(), b.getNormalised());
        const auto &ma = a.getMidiParameter(), &mb = b.getMidiParameter();
        // Tying the fields compares them as one tuple, so a new field in the record has to be
        // added on both sides to be covered.
        EXPECT_EQ (std::tie (ma.cc, ma.midiStart, ma.min, ma.midiRange, ma.msb, ma.lsb),
                   std::tie (mb.cc, mb.midiStart, mb.min, mb.midiRange, mb.msb, mb.lsb));
        const auto &pa = a.getMidiProgram(), &pb = b.getMidiProgram();
        EXPECT_EQ (std::tie (pa.offset, pa.range, pa.start, pa.packed),
                   std::tie (pb.offset, pb.range, pb.start, pb.packed));
        EXPECT_EQ (namesOf (a), namesOf (b));
    }
}

TEST (ParameterTable, KeepsTwentyModMatrixSelectNamesAfterDroppingTheEmptyLastChoice)
{
    // The cast to a reference throws std::bad_cast if the parameter is not an enum, so no null
    // check is needed.
    const auto& select =
        dynamic_cast<const quorlan::EnumParameter&> (definition ("ModMatrix Select"));
    ASSERT_EQ (select.getNames().size(), 20);
    EXPECT_EQ (select.getNames()[19], "Mod 20");
    // An enum that has just been loaded stands at its first choice.
    EXPECT_EQ (select.getValue(), "Mod 1");

    // The text itself still carries the empty choice.
    const auto xml = parseEmbeddedText();
    ASSERT_NE (xml, nullptr);
    for (const auto* element : getChildElementsWithTag (*xml, "parameter"))
        if (element->getStringAttribute ("name") == "ModMatrix Select")
        {
            // The text has 21 choices where the loaded parameter has 20. The loop cannot pass by
            // finding no such row, because the look-up at the start of the test would have thrown.
            EXPECT_EQ (getChildElementsWithTag (*element, "enum").size(), 21u);
        }
}

TEST (ParameterTable, HoldsTheFullRowsOfEveryFamily)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto found = findDefinitionByName (parameterDefinitions, row.name);
        // Ends the whole test at the first missing name, since the fields below are read through
        // this pointer.
        ASSERT_NE (found, nullptr);
        const auto& p = *found;
        const auto type = juce::String (row.type);

        const auto& midi = p.getMidiParameter();
        EXPECT_EQ (midi.cc, row.cc);
        EXPECT_EQ (midi.midiStart, row.midiStart);
        // The MIDI record carries the minimum for all three kinds, so it is checked before they
        // part.
        EXPECT_EQ (midi.min, row.min);
        EXPECT_EQ (midi.midiRange, row.midiRange);
        EXPECT_EQ (midi.msb, absent);
        EXPECT_EQ (midi.lsb, absent);

        const auto& program = p.getMidiProgram();
        EXPECT_EQ (program.offset, row.progOffset);
        EXPECT_EQ (program.start, row.progStart);
        EXPECT_EQ (program.range, row.progRange);
        EXPECT_FALSE (program.packed);

        if (type == "int")
        {
            const auto* i = dynamic_cast<const quorlan::IntParameter*> (&p);
            ASSERT_NE (i, nullptr);
            EXPECT_EQ (i->getMin(), row.min);
            EXPECT_EQ (i->getMax(), row.max);
            EXPECT_EQ (i->getUnits(), row.units);
            // A loaded int starts at 0 even where 0 lies outside its range, as with Arpeggiator
            // Tempo, which runs from 40 to 249.
            EXPECT_EQ (i->getValue(), 0);
        }
        else if (type == "enum")
        {
            const auto* e = dynamic_cast<const quorlan::EnumParameter*> (&p);
            ASSERT_NE (e, nullptr);
            // Asserted and not merely expected, because the last name is then fetched by position
            // from this count.
            ASSERT_EQ (e->getNames().size(), row.nameCount);
            EXPECT_EQ (e->getNames()[0], row.firstName);
            EXPECT_EQ (e->getNames()[row.nameCount - 1], row.lastName);
            EXPECT_EQ (e->getValue(), row.firstName);
            // Enums are checked for their top value through the MIDI record: 0 + 7 = 7 for Fx
            // Routing.
            EXPECT_EQ (midi.min + midi.midiRange, row.max);
        }
        else
        {
            const auto* b = dynamic_cast<const quorlan::BooleanParameter*> (&p);
            ASSERT_NE (b, nullptr);
            EXPECT_FALSE (b->getValue());
        }
    }
}

TEST (ParameterTable, SpellsTheChoiceListsAsTheSynthesizerDoes)
{
    // Spellings such as "Distort2 Outut Level" and "CHORMATIC" are the expected text, so tidying
    // them in the table breaks this test. Choices 6, 76 and 100 of Tweak Select1 stand for the
    // same parameters as those places in tweakTargets, but choice 101 is "Gator Level". "Gator
    // Edge Slew" is therefore choice 102 but target 101, and the two numberings cannot be used for
    // each other from there on.
    const struct
    {
        const char* parameter;
        int index;
        const char* name;
    } cases[] = {
        { "Polyphony Mode", 1, "Mono AG" },
        { "Osc3 Waveform/WT/Audio", 13, "Square |||| BassCamp" },
        { "Osc3 Waveform/WT/Audio", 32, "DigiPad |||| Wtable 1....Wtable36 |||| AudioInL" },
        { "AmpEnv Touch Trigger", 1, "TlReTrigger" },
        { "FiltEnv Touch Trigger", 9, "T1Trigger" },
        { "FiltEnv Touch Trigger", 17, "T1Enable" },
        { "Fx Routing", 5, "1>2 + 3+4+5" },
        { "Vocoder Balance", 63, "v 63 c 1" },
        { "Vocoder Balance", 64, "v 63 m 0" },
        { "Arpeggiator Rate Sync", 17, "1 bar D" },
        { "ModMatrix3 Destination", 37, "Dry:Wet" },
        { "Tweak Select1", 6, "Osc1 Wavetable Interpol" },
        { "Tweak Select1", 76, "Distort2 Outut Level" },
        { "Tweak Select1", 100, "Phaser/Chorus4 Delay" },
        { "Tweak Select1", 101, "Gator Level" },
        { "Tweak Select1", 102, "Gator Edge Slew" },
        { "Tweak Select4", 99, "Phaser/Chorus4 Mod Dept" },
        { "VocalTune ScaleType", 1, "CHORMATIC" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " " + juce::String (c.index));
        // A juce::StringArray gives an empty string for an index out of range, so a list that is
        // too short shows up as a wrong name and not as a bad access.
        EXPECT_EQ (namesOf (definition (c.parameter))[c.index], c.name);
    }
}

TEST (ParameterTable, KeepsItsStructuralRulesOnEveryRow)
{
    const auto xml = parseEmbeddedText();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "parameters");

    // Rows whose MIDI window does not start at 0, apart from the flags on NRPN 122 and 123.
    const std::set<juce::String> offsetWindows{ "Pre-Glide",
                                                "Keyboard Octave Offset",
                                                "Osc1 Bendwheel>Pitch",
                                                "Osc2 Bendwheel>Pitch",
                                                "Osc3 Bendwheel>Pitch",
                                                "Pre-FX Level",
                                                "Post-FX Level",
                                                "Arpeggiator Swing",
                                                "Arpeggiator Length",
                                                "Arpeggiator Tempo",
                                                "VocalTune Shift",
                                                "VocalTune Bend" };
    // The order in which attributes must be written. A row may leave some out, but those it has
    // must follow this sequence.
    const juce::StringArray attributeOrder{ "name",       "type",      "units",     "min",
                                            "max",        "cc",        "midiStart", "midiRange",
                                            "progOffset", "progStart", "progRange" };

    std::set<juce::String> names;
    std::map<int, int> rowsPerController;
    std::map<int, int> rowsPerOffset;
    // Holds the first and last value of each window, both inclusive, under the controller number.
    std::map<int, std::vector<std::pair<int, int>>> windowsOfSharedControllers;
    int controlChanges = 0, withUnits = 0;

    const auto elements = getChildElementsWithTag (*xml, "parameter");
    ASSERT_EQ (elements.size(), 524u);
    // Equal to the number of parameter elements, so the root has no child of another kind.
    EXPECT_EQ (xml->getNumChildElements(), 524);

    for (const auto* e : elements)
    {
        const auto name = e->getStringAttribute ("name");
        SCOPED_TRACE (name);
        const auto type = e->getStringAttribute ("type");
        const auto min = e->getIntAttribute ("min", absent);
        const auto cc = e->getIntAttribute ("cc", absent);
        const auto midiStart = e->getIntAttribute ("midiStart", absent);
        const auto midiRange = e->getIntAttribute ("midiRange", absent);
        const auto progStart = e->getIntAttribute ("progStart", absent);
        const auto progRange = e->getIntAttribute ("progRange", absent);

        EXPECT_TRUE (names.insert (name).second) << "name twice";
        ++rowsPerController[cc];
        // Rows without a program byte are counted under the absent marker, and that count is
        // checked at the end.
        ++rowsPerOffset[e->getIntAttribute ("progOffset", absent)];
        controlChanges += cc < 1000 ? 1 : 0;
        withUnits += e->hasAttribute ("units") ? 1 : 0;

        // indexOf gives -1 for a name that is not in the list. With last starting at -1 and a
        // strict comparison, unknown attributes fail in the same way as misplaced ones.
        int last = -1;
        for (int i = 0; i < e->getNumAttributes(); ++i)
        {
            const auto position = attributeOrder.indexOf (e->getAttributeName (i));
            EXPECT_GT (position, last) << e->getAttributeName (i);
            last = position;
        }

        // These must be present before the sums below, where the absent marker would give nonsense
        // or overflow.
        ASSERT_NE (cc, absent);
        ASSERT_NE (midiRange, absent);
        ASSERT_NE (progRange, absent);
        if (type == "bool")
        {
            EXPECT_EQ (min, 0);
            EXPECT_FALSE (e->hasAttribute ("max"));
            EXPECT_EQ (midiRange, 1);
        }
        else
        {
            // Ints and enums must span as many steps as their window: for Pre-Glide, 12 - (-12) =
            // 24.
            EXPECT_EQ (e->getIntAttribute ("max", absent) - min, midiRange);
        }

        if (type == "enum")
        {
            EXPECT_GE (readEnumNames (*e).size(), 2);
        }
        else
        {
            EXPECT_EQ (e->getNumChildElements(), 0);
        }

        // The two controllers that carry many small parameters. NRPN numbers are written here with
        // 1000 added, so these are NRPN 122 and 123.
        const bool sharedController = cc == 1122 || cc == 1123;
        if (!sharedController && offsetWindows.count (name) == 0)
        {
            EXPECT_EQ (midiStart, 0);
        }
        // Other windows must end within seven bits. Arpeggiator Tempo is the exception, as 40 +
        // 209 = 249.
        if (name != "Arpeggiator Tempo")
        {
            EXPECT_LE (midiStart + midiRange, 127);
        }
        if (cc == 1122)
        {
            EXPECT_EQ (midiRange, 1) << "one two-value window per flag";
        }
        if (sharedController)
            windowsOfSharedControllers[cc].push_back ({ midiStart, midiStart + midiRange });
        // A row that fills its byte starts at 0 and repeats its MIDI range. Any other is a bit
        // field, where progRange counts bits: Gator Level L16 starts at bit 4 with 3 bits, and 4 +
        // 3 = 7 fits in 8. A one-bit flag at bit 0 has the same numbers as a full row of range 1
        // and is passed over.
        if (progStart != 0 || progRange != midiRange)
        {
            EXPECT_LE (progStart + progRange, 8) << "a bit field inside its byte";
        }
    }

    // The value alone tells which row of a shared controller it is for.
    for (auto& [cc, windows] : windowsOfSharedControllers)
    {
        // Once sorted by start, comparing neighbours is enough to show that no two windows
        // overlap. The comparison is strict because both ends belong to the window, so a shared
        // end value would be ambiguous.
        std::sort (windows.begin(), windows.end());
        for (size_t i = 1; i < windows.size(); ++i)
            EXPECT_LT (windows[i - 1].second, windows[i].first) << "controller " << cc;
    }

    // Counts the rows with a controller number below 1000; the others are numbered from 1000 up.
    EXPECT_EQ (controlChanges, 99);
    EXPECT_EQ (withUnits, 6);

    // Every controller number but NRPN 122 and 123 belongs to one row.
    EXPECT_EQ (rowsPerController[1122], 30);
    EXPECT_EQ (rowsPerController[1123], 5);
    // The two shared controllers take 30 + 5 = 35 rows, so the other 489 must each have a number
    // to themselves.
    for (const auto& [cc, count] : rowsPerController)
        if (cc != 1122 && cc != 1123)
        {
            EXPECT_EQ (count, 1) << "controller " << cc;
        }

    // Bit fields only where several rows share a byte, and Touch8.
    for (const auto& p : parameterDefinitions)
    {
        const auto& program = p->getMidiProgram();
        const auto& midi = p->getMidiParameter();
        // Skips rows that use their byte whole, by the same test as in the loop over the text, but
        // this time on the loaded definitions.
        if (program.start == 0 && program.range == midi.midiRange)
            continue;
        SCOPED_TRACE (p->getName());
        // Touch8 is named because it has byte 98 to itself and still uses one bit for a MIDI range
        // of 127. The other bit fields must share their byte with at least one more row.
        EXPECT_TRUE (rowsPerOffset[program.offset] > 1 || p->getName() == "Touch8");
    }

    EXPECT_EQ (rowsPerOffset[absent], 6);
    // Sharing does not imply bit fields: ModMatrix Touch Slew Rate spans 0 to 127 in byte 666,
    // which a second row also names.
    EXPECT_EQ (rowsPerOffset[666], 2);
}

TEST (ParameterTable, EmbedsTheTextWithItsSizeAndAClosingZero)
{
    // Reads the file from the source tree at run time, so the test needs that directory to be
    // present and TARVELL_SOURCE_DIR to point at its root.
    const auto file = juce::File (TARVELL_SOURCE_DIR).getChildFile ("resources/parameters.xml");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The stated size leaves out the closing zero. Asserting equal sizes first keeps memcmp from
    // reading beyond the shorter of the two blocks.
    ASSERT_EQ (bytes.getSize(), parameterDefinitionXmlSize);
    // The match is byte for byte, so even a changed line ending in the file fails until the text
    // is embedded again.
    EXPECT_EQ (std::memcmp (bytes.getData(), parameterDefinitionXml, bytes.getSize()), 0);
    // The index equals the size, one past the text, which is valid only because the array carries
    // the extra zero.
    EXPECT_EQ (parameterDefinitionXml[parameterDefinitionXmlSize], '\0');
}
