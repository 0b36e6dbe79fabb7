/*
 * Converts parameter values to and from a normalised float, where 0 stands for the low end of the
 * range and 1 for the high end. Each setNormalised scales its input onto the range and
 * getNormalised reverses that. Integer and enumeration parameters share one rounding helper, so
 * their values land on whole steps and a round trip may shift the input slightly. Ranges with a
 * single value report 0, which avoids dividing by zero.
 */
#include "model/Parameter.h"

#include <cmath>

namespace quorlan
{
namespace
{
// Float to int with halves to even, saturating instead of overflowing for values that no
// range of the table produces (x far outside 0 ... 1, or not a number).
std::int32_t roundHalfToEven (float value)
{
    if (std::isnan (value))
        return 0;

    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const auto rounded = std::nearbyint ((double) value);
    // Compared as double, which holds both limits exactly; casting a value outside them to an
    // integer would be undefined.
    if (rounded <= (double) std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= (double) std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return (std::int32_t) rounded;
}
} // namespace

Parameter::Parameter (juce::String nameToUse, MidiParameter midi, MidiProgram program)
    : name (std::move (nameToUse))
    , midiParameter (midi)
    , midiProgram (program)
{
}

//==============================================================================
void BooleanParameter::setNormalised (float x)
{
    // Exactly 0.5 counts as true; NaN compares false and so gives false.
    value = x >= 0.5f;
}

float BooleanParameter::getNormalised() const
{
    return value ? 1.0f : 0.0f;
}

//==============================================================================
IntParameter::IntParameter (juce::String nameToUse, MidiParameter midi, MidiProgram program,
                            std::int32_t minimum, std::int32_t maximum, juce::String unitsToUse)
    : Parameter (std::move (nameToUse), midi, program)
    , min (minimum)
    , max (maximum)
    , units (std::move (unitsToUse))
{
}

void IntParameter::setNormalised (float x)
{
    // The span is taken in 64 bits because max - min can overflow 32. For -64 to 63 and x = 0.5
    // the sum is -64 + 63.5 = -0.5, which rounds to 0.
    value = roundHalfToEven ((float) min + (float) ((std::int64_t) max - min) * x);
}

float IntParameter::getNormalised() const
{
    if (max == min)
        return 0.0f;

    // Continuing that example, a value of 0 gives 64 / 127, about 0.504 rather than the 0.5 that
    // was set.
    return (float) ((std::int64_t) value - min) / (float) ((std::int64_t) max - min);
}

//==============================================================================
DoubleParameter::DoubleParameter (juce::String nameToUse, MidiParameter midi, MidiProgram program,
                                  double minimum, double maximum, juce::String unitsToUse)
    : Parameter (std::move (nameToUse), midi, program)
    , min (minimum)
    , max (maximum)
    , units (std::move (unitsToUse))
{
}

void DoubleParameter::setNormalised (float x)
{
    value = min + (max - min) * x;
}

float DoubleParameter::getNormalised() const
{
    if (max == min)
        return 0.0f;

    return (float) ((value - min) / (max - min));
}

//==============================================================================
EnumParameter::EnumParameter (juce::String nameToUse, MidiParameter midi, MidiProgram program,
                              juce::StringArray namesToUse)
    : Parameter (std::move (nameToUse), midi, program)
    , names (std::move (namesToUse))
    , value (names.isEmpty() ? juce::String() : names[0])
{
}

EnumParameter::EnumParameter (juce::String nameToUse, MidiParameter midi, MidiProgram program,
                              std::initializer_list<const char*> namesToUse)
    : EnumParameter (std::move (nameToUse), midi, program, juce::StringArray (namesToUse))
{
}

void EnumParameter::setNormalised (float x)
{
    // With no names `last` would be -1 and there would be nothing to pick, so the value stays
    // unchanged.
    if (names.isEmpty())
        return;

    const auto last = names.size() - 1;
    // With four names, x = 0.5 gives 1.5, which rounds to 2 and picks the third. The limit keeps
    // an x outside 0 to 1 on the first or last name.
    value = names[juce::jlimit (0, last, roundHalfToEven ((float) last * x))];
}

float EnumParameter::getNormalised() const
{
    const auto index = getIndex();
    // A value that is not among the names also reports 0, the same as the first name.
    if (!index.has_value() || names.size() < 2)
        return 0.0f;

    return (float) *index / (float) (names.size() - 1);
}

std::optional<int> EnumParameter::getIndex() const
{
    // The value is stored as text and looked up on each call; if a name occurs twice, the first
    // position is returned.
    const auto index = names.indexOf (value);
    if (index < 0)
        return std::nullopt;
    return index;
}
} // namespace quorlan
