#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

/** Marks a field that a parameter definition does not give. */
constexpr std::int32_t absentValue = std::numeric_limits<std::int32_t>::min();

constexpr bool isAbsent (std::int32_t field) noexcept
{
    return field == absentValue;
}

/** How a parameter travels as a MIDI controller. A `cc` of 1000 or more names the NRPN
    `cc` - 1000; the MIDI window is `midiStart` ... `midiStart` + `midiRange`, and `midiStart`
    stands for `min`. `msb` and `lsb` are carried but not used. */
struct MidiParameter
{
    std::int32_t cc = absentValue;
    std::int32_t midiStart = absentValue;
    std::int32_t min = absentValue;
    std::int32_t midiRange = absentValue;
    std::int32_t msb = absentValue;
    std::int32_t lsb = absentValue;
};

/** Where a parameter lies in the patch dump: the byte `offset` and, where several parameters
    share that byte, the `range` bits from bit `start` upward. `packed` is carried but not used. */
struct MidiProgram
{
    std::int32_t offset = absentValue;
    std::int32_t range = absentValue;
    std::int32_t start = absentValue;
    bool packed = false;
};

namespace quorlan
{
using ::MidiParameter;
using ::MidiProgram;

/** The definition of one synthesizer parameter: its name, its MIDI controller record and its
    place in the patch dump. Definitions are built once from the definition text and shared. */
class Parameter
{
public:
    Parameter (juce::String name, MidiParameter midiParameter, MidiProgram midiProgram);
    virtual ~Parameter() = default;

    /** Sets the current value from a fraction 0 ... 1 of the parameter's range. */
    virtual void setNormalised (float x) = 0;

    /** The current value as a fraction of the parameter's range (0 for an empty range). */
    virtual float getNormalised() const = 0;

    juce::String getName() const { return name; }
    const MidiParameter& getMidiParameter() const noexcept { return midiParameter; }
    const MidiProgram& getMidiProgram() const noexcept { return midiProgram; }

private:
    juce::String name;
    MidiParameter midiParameter;
    MidiProgram midiProgram;

    JUCE_LEAK_DETECTOR (Parameter)
};

class BooleanParameter : public Parameter
{
public:
    using Parameter::Parameter;

    void setNormalised (float x) override;
    float getNormalised() const override;

    bool getValue() const noexcept { return value; }

private:
    bool value = false;

    JUCE_LEAK_DETECTOR (BooleanParameter)
};

class IntParameter : public Parameter
{
public:
    IntParameter (juce::String name, MidiParameter midiParameter, MidiProgram midiProgram,
                  std::int32_t min, std::int32_t max, juce::String units);

    /** Rounds to the nearest integer, halves to even. */
    void setNormalised (float x) override;
    float getNormalised() const override;

    std::int32_t getMin() const noexcept { return min; }
    std::int32_t getMax() const noexcept { return max; }
    const juce::String& getUnits() const noexcept { return units; }
    std::int32_t getValue() const noexcept { return value; }

private:
    std::int32_t min, max;
    juce::String units;
    std::int32_t value = 0;

    JUCE_LEAK_DETECTOR (IntParameter)
};

class DoubleParameter : public Parameter
{
public:
    DoubleParameter (juce::String name, MidiParameter midiParameter, MidiProgram midiProgram,
                     double min, double max, juce::String units);

    void setNormalised (float x) override;
    float getNormalised() const override;

    double getMin() const noexcept { return min; }
    double getMax() const noexcept { return max; }
    const juce::String& getUnits() const noexcept { return units; }
    double getValue() const noexcept { return value; }

private:
    double min, max;
    juce::String units;
    double value = 0.0;

    JUCE_LEAK_DETECTOR (DoubleParameter)
};

/** A choice among names; its value is the current name, the first one at creation. */
class EnumParameter : public Parameter
{
public:
    EnumParameter (juce::String name, MidiParameter midiParameter, MidiProgram midiProgram,
                   juce::StringArray names);
    EnumParameter (juce::String name, MidiParameter midiParameter, MidiProgram midiProgram,
                   std::initializer_list<const char*> names);

    /** Picks the name at the nearest position (halves to even), kept within the list. */
    void setNormalised (float x) override;
    float getNormalised() const override;

    const juce::StringArray& getNames() const noexcept { return names; }
    const juce::String& getValue() const noexcept { return value; }

    /** The position of the current name in the list; empty when it is not there. */
    std::optional<int> getIndex() const;

private:
    juce::StringArray names;
    juce::String value;

    JUCE_LEAK_DETECTOR (EnumParameter)
};
} // namespace quorlan
