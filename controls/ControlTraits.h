#pragma once

#include "model/ProjectTree.h"

#include <juce_data_structures/juce_data_structures.h>

class BarGraphControl;
class MultiTextControl;
class NumericTextControl;

namespace juce
{
class Button;
class Slider;
} // namespace juce

/** How a value that a control reports is written, and shown back. */
enum class BindingScale
{
    plain,      // an index or a number as the integer, on/off as 1 or 0, a float as the
                // normalised value; a bipolar bar as the integer it shows
    bipolar,    // a float that a group forwards as (v + 1) * 0.5 of a bipolar bar, written as
                // the integer the bar shows
    continuous, // a bipolar bar's (v + 1) * 0.5 as it stands
    fullRange   // on/off as the normalised 1.0 or 0.0, on while above 0 (a pattern step)
};

/** The parameter of one binding: the section that holds it and its name. Writes notify the
    section's listeners; with no such property in the section nothing is written. */
struct BoundParameter
{
    juce::ValueTree section;
    juce::Identifier id;

    int readInt() const;
    float readNormalised() const;
    ParameterTriple readTriple() const;
    void writeInt (int value) const;
    void writeNormalised (float value) const;
};

/*  What the binder needs of each kind of widget it binds directly: `listen` points the widget's
    own callback at the parameter, `show` sets the widget from it without notification. The
    binder picks the trait by overload on the widget's type (controlTraitOf), so a subclass of a
    widget binds as the widget does.
*/

struct ButtonTrait
{
    static void listen (juce::Button&, const BoundParameter&, BindingScale);
    static void show (juce::Button&, const BoundParameter&, BindingScale);
};

struct KnobTrait
{
    static void listen (juce::Slider&, const BoundParameter&, BindingScale);
    static void show (juce::Slider&, const BoundParameter&, BindingScale);
};

struct ChooserTrait
{
    static void listen (MultiTextControl&, const BoundParameter&, BindingScale);
    static void show (MultiTextControl&, const BoundParameter&, BindingScale);
};

struct NumberTrait
{
    static void listen (NumericTextControl&, const BoundParameter&, BindingScale);
    static void show (NumericTextControl&, const BoundParameter&, BindingScale);
};

struct BarTrait
{
    static void listen (BarGraphControl&, const BoundParameter&, BindingScale);
    static void show (BarGraphControl&, const BoundParameter&, BindingScale);
};

ButtonTrait controlTraitOf (juce::Button&);
KnobTrait controlTraitOf (juce::Slider&);
ChooserTrait controlTraitOf (MultiTextControl&);
NumberTrait controlTraitOf (NumericTextControl&);
BarTrait controlTraitOf (BarGraphControl&);
