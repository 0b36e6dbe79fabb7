#pragma once

#include "model/Parameter.h"
#include "model/ParameterIndex.h"
// Definitions are looked up by the names of the vocabulary.
#include "model/ParameterIds.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

/** The parameter-definition text compiled into the program (not zero-terminated by its size;
    a zero byte follows it all the same). */
extern const char parameterDefinitionXml[];
extern const std::size_t parameterDefinitionXmlSize;

/** Reads the compiled-in definition text; an empty list when it does not parse. */
ParameterList loadParameterDefinitions();

/** Reads a definition text given as bytes; an empty list when it does not parse. */
ParameterList loadParameterDefinitionsFromText (const char* text, std::size_t size);

/** The definitions of every "parameter" child of `root`, in document order; children of an
    unknown type are skipped. */
ParameterList loadParameterDefinitionsFromXml (const juce::XmlElement& root);

/** One definition built by the element's "type"; empty for a type that is not known. */
std::shared_ptr<quorlan::Parameter> makeParameter (const juce::XmlElement& element);

std::shared_ptr<quorlan::BooleanParameter> makeBooleanParameter (const juce::XmlElement& element);
std::shared_ptr<quorlan::IntParameter> makeIntParameter (const juce::XmlElement& element);
std::shared_ptr<quorlan::DoubleParameter> makeDoubleParameter (const juce::XmlElement& element);
std::shared_ptr<quorlan::EnumParameter> makeEnumParameter (const juce::XmlElement& element);

/** The records of one parameter element; a missing attribute reads as `absentValue`. */
MidiParameter readMidiParameter (const juce::XmlElement& element);
MidiProgram readMidiProgram (const juce::XmlElement& element);

/** The direct children whose tag is `tag`, in document order. */
std::vector<const juce::XmlElement*> getChildElementsWithTag (const juce::XmlElement& element,
                                                              const juce::StringRef tag);

/** The non-empty "name" attributes of the element's "enum" children, in order. */
juce::StringArray readEnumNames (const juce::XmlElement& element);

/** The first definition whose name is exactly `name`; empty when there is none. */
std::shared_ptr<quorlan::Parameter> findDefinitionByName (const ParameterList& definitions,
                                                          const juce::String& name);

/** The first definition on controller `cc` (1000 + n for NRPN n) whose MIDI window holds
    `midiValue`; empty when there is none. */
std::shared_ptr<quorlan::Parameter> findDefinitionByController (const ParameterList& definitions,
                                                                int cc, int midiValue);

/** The parameter-details dump: one line per call of juce::Logger::outputDebugString. */
void printMidiParameter (const MidiParameter& midiParameter);
void printMidiProgram (const MidiProgram& midiProgram);
void printParameterDetails (const ParameterList& definitions);

/** The definitions of the compiled-in text with their indexes, read at the first call and shared
    by the whole process: the patch tree takes its properties' ranges from it, and the value
    bridge its MIDI numbers. Built on first use, so that nothing, not even another static
    initialiser, can read it before it exists. */
const ParameterIndex& getParameterIndex();

/** The global definition list, `getParameterIndex().getDefinitions()`: usable wherever a
    `const ParameterList&` is, and read from the text only when first used. */
struct SharedParameterDefinitions
{
    const ParameterList& get() const { return getParameterIndex().getDefinitions(); }
    operator const ParameterList&() const { return get(); }

    ParameterList::const_iterator begin() const { return get().begin(); }
    ParameterList::const_iterator end() const { return get().end(); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const ParameterList::value_type& front() const { return get().front(); }
    const ParameterList::value_type& back() const { return get().back(); }
    const ParameterList::value_type& operator[] (std::size_t i) const { return get()[i]; }
};

inline constexpr SharedParameterDefinitions parameterDefinitions{};

/** The look-ups above on the global list, answered by its index. (Templates, so that they are
    chosen only for the global list itself, never for a list made on the spot.) */
template <typename List,
          std::enable_if_t<std::is_same_v<List, SharedParameterDefinitions>, int> = 0>
std::shared_ptr<quorlan::Parameter> findDefinitionByName (const List&, const juce::String& name)
{
    return getParameterIndex().findByName (name);
}

template <typename List,
          std::enable_if_t<std::is_same_v<List, SharedParameterDefinitions>, int> = 0>
std::shared_ptr<quorlan::Parameter> findDefinitionByController (const List&, int cc, int midiValue)
{
    return getParameterIndex().findByController (cc, midiValue);
}

namespace quorlan
{
using ::findDefinitionByController;
using ::findDefinitionByName;
using ::getChildElementsWithTag;
using ::getParameterIndex;
using ::loadParameterDefinitions;
using ::loadParameterDefinitionsFromText;
using ::loadParameterDefinitionsFromXml;
using ::makeBooleanParameter;
using ::makeDoubleParameter;
using ::makeEnumParameter;
using ::makeIntParameter;
using ::makeParameter;
using ::parameterDefinitions;
using ::printMidiParameter;
using ::printMidiProgram;
using ::printParameterDetails;
using ::readEnumNames;
using ::readMidiParameter;
using ::readMidiProgram;
using ::SharedParameterDefinitions;
} // namespace quorlan
