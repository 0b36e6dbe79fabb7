/*
 * Turns XML parameter text into quorlan::Parameter objects and offers searches and a debug dump
 * over the resulting list. Loading goes from text to XML tree to one factory per element type; the
 * factories share makeKind, which reads the name and both MIDI records and then passes on the
 * fields of that kind. The definitions copy what they need, so they outlive the XML tree. The load
 * functions build new definitions on each call, while getParameterIndex loads the compiled-in text
 * once and keeps it.
 */
#include "model/ParameterDefinitions.h"

namespace
{
// Keeps a missing attribute apart from a real 0: absence yields absentValue, while an attribute
// that is present but not numeric reads as 0.
std::int32_t readInt (const juce::XmlElement& element, const juce::StringRef attribute)
{
    return element.getIntAttribute (attribute, absentValue);
}

juce::String fieldText (std::int32_t field)
{
    return isAbsent (field) ? juce::String ("notValid") : juce::String (field);
}

void print (const juce::String& line)
{
    juce::Logger::outputDebugString (line);
}

// Every kind starts from the element's name and its two MIDI records.
template <typename Kind, typename... KindFields>
std::shared_ptr<Kind> makeKind (const juce::XmlElement& element, KindFields&&... fields)
{
    return std::make_shared<Kind> (element.getStringAttribute ("name"), readMidiParameter (element),
                                   readMidiProgram (element), std::forward<KindFields> (fields)...);
}
} // namespace

//==============================================================================
const ParameterIndex& getParameterIndex()
{
    // A local static is built at the first call, once even when several threads arrive together,
    // and lives until the program exits, so callers may keep the reference.
    static const ParameterIndex index (loadParameterDefinitions());
    return index;
}

ParameterList loadParameterDefinitions()
{
    return loadParameterDefinitionsFromText (parameterDefinitionXml, parameterDefinitionXmlSize);
}

ParameterList loadParameterDefinitionsFromText (const char* text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return {};

    // fromUTF8 takes an int and reads a negative length as "up to the zero byte", so a size above
    // the int maximum is capped here instead of wrapping.
    const auto length = (int) std::min (size, (std::size_t) std::numeric_limits<int>::max());
    const auto document = juce::XmlDocument::parse (juce::String::fromUTF8 (text, length));
    if (document == nullptr)
        return {};

    return loadParameterDefinitionsFromXml (*document);
}

ParameterList loadParameterDefinitionsFromXml (const juce::XmlElement& root)
{
    ParameterList definitions;
    // An unknown type yields a null pointer and is left out, so the list holds no nulls and the
    // code that walks it can dereference without checking.
    for (const auto* element : getChildElementsWithTag (root, "parameter"))
        if (auto definition = makeParameter (*element))
            definitions.push_back (std::move (definition));
    return definitions;
}

std::shared_ptr<quorlan::Parameter> makeParameter (const juce::XmlElement& element)
{
    const auto type = element.getStringAttribute ("type");
    if (type == "int")
        return makeIntParameter (element);
    if (type == "enum")
        return makeEnumParameter (element);
    if (type == "bool")
        return makeBooleanParameter (element);
    if (type == "double")
        return makeDoubleParameter (element);
    return {};
}

std::shared_ptr<quorlan::BooleanParameter> makeBooleanParameter (const juce::XmlElement& element)
{
    return makeKind<quorlan::BooleanParameter> (element);
}

std::shared_ptr<quorlan::IntParameter> makeIntParameter (const juce::XmlElement& element)
{
    // readMidiParameter reads the same min attribute, but a missing one becomes 0 here and
    // absentValue there.
    return makeKind<quorlan::IntParameter> (element, element.getIntAttribute ("min", 0),
                                            element.getIntAttribute ("max", 0),
                                            element.getStringAttribute ("units"));
}

std::shared_ptr<quorlan::DoubleParameter> makeDoubleParameter (const juce::XmlElement& element)
{
    // The MIDI record takes min as an integer, so min="0.5" gives 0.5 here and 0 in that record.
    return makeKind<quorlan::DoubleParameter> (element, element.getDoubleAttribute ("min", 0.0),
                                               element.getDoubleAttribute ("max", 0.0),
                                               element.getStringAttribute ("units"));
}

std::shared_ptr<quorlan::EnumParameter> makeEnumParameter (const juce::XmlElement& element)
{
    return makeKind<quorlan::EnumParameter> (element, readEnumNames (element));
}

MidiParameter readMidiParameter (const juce::XmlElement& element)
{
    MidiParameter midi;
    midi.cc = readInt (element, "cc");
    midi.midiStart = readInt (element, "midiStart");
    midi.min = readInt (element, "min");
    midi.midiRange = readInt (element, "midiRange");
    midi.msb = readInt (element, "msb");
    midi.lsb = readInt (element, "lsb");
    return midi;
}

MidiProgram readMidiProgram (const juce::XmlElement& element)
{
    MidiProgram program;
    program.offset = readInt (element, "progOffset");
    program.range = readInt (element, "progRange");
    program.start = readInt (element, "progStart");
    program.packed = element.getBoolAttribute ("packed", false);
    return program;
}

// The pointers refer into the element and own nothing, so they are valid only while its tree
// exists.
std::vector<const juce::XmlElement*> getChildElementsWithTag (const juce::XmlElement& element,
                                                              const juce::StringRef tag)
{
    // Exact comparison: the framework's own tag match ignores case.
    std::vector<const juce::XmlElement*> children;
    for (const auto* child : element.getChildIterator())
        if (!child->isTextElement() && child->getTagName() == tag)
            children.push_back (child);
    return children;
}

juce::StringArray readEnumNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (const auto* choice : getChildElementsWithTag (element, "enum"))
    {
        const auto name = choice->getStringAttribute ("name");
        // Skipping an empty name moves the later ones up: "Saw", "", "Sine" puts Sine at position
        // 1, not 2. Repeated names stay, each with its own position.
        if (name.isNotEmpty())
            names.add (name);
    }
    return names;
}

//==============================================================================
std::shared_ptr<quorlan::Parameter> findDefinitionByName (const ParameterList& definitions,
                                                          const juce::String& name)
{
    for (const auto& definition : definitions)
        if (definition->getName() == name)
            return definition;
    return {};
}

std::shared_ptr<quorlan::Parameter> findDefinitionByController (const ParameterList& definitions,
                                                                int cc, int midiValue)
{
    for (const auto& definition : definitions)
    {
        const auto& midi = definition->getMidiParameter();
        // The absent marker is a very large negative number, so it must be ruled out before the
        // arithmetic below, which would take it for a real bound.
        if (midi.cc != cc || isAbsent (midi.midiStart) || isAbsent (midi.midiRange))
            continue;

        // Widened to 64 bits because midiStart + midiRange can exceed 32. Both ends belong to the
        // window: start 10 and range 5 hold 10 to 15, but not 16. Where windows on one controller
        // overlap, the earlier definition wins.
        const auto first = (std::int64_t) midi.midiStart;
        if (first <= midiValue && midiValue <= first + midi.midiRange)
            return definition;
    }
    return {};
}

//==============================================================================
void printMidiParameter (const MidiParameter& midi)
{
    print ("  MidiParameter:");
    // Past this check cc and midiRange are known, so just msb and lsb can still print as
    // "notValid".
    if (isAbsent (midi.cc) || isAbsent (midi.midiRange))
    {
        print ("    (not valid)");
        return;
    }

    print ("    cc: " + fieldText (midi.cc));
    print ("    range: " + fieldText (midi.midiRange));
    print ("    msb: " + fieldText (midi.msb));
    print ("    lsb: " + fieldText (midi.lsb));
}

void printMidiProgram (const MidiProgram& program)
{
    print ("  MidiProgram:");
    if (isAbsent (program.range))
    {
        print ("    (not valid)");
        return;
    }

    print ("    offset: " + fieldText (program.offset));
    print ("    range: " + fieldText (program.range));
    print ("    start: " + fieldText (program.start));
    print (juce::String ("    packed: ") + (program.packed ? "yes" : "no"));
}

void printParameterDetails (const ParameterList& definitions)
{
    for (const auto& definition : definitions)
    {
        print (definition->getName().quoted());
        // Prints the fraction of the range whatever the kind, so an enum shows a number here and
        // not its current name.
        print ("  value: " + juce::String (definition->getNormalised()));
        printMidiParameter (definition->getMidiParameter());
        printMidiProgram (definition->getMidiProgram());
    }
}
