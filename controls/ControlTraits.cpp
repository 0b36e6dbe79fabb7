/*
 * Carries values between one widget and one parameter of a project section. Each listen() stores a
 * callback in the widget that writes the parameter, and each show() reads the parameter and sets
 * the widget without firing that callback, so a refresh does not write back what it has just read.
 * The callbacks hold their own copy of the BoundParameter, so the caller's may go once listen()
 * returns.
 */
#include "controls/ControlTraits.h"

#include "controls/ControlBinder.h"
#include "widgets/BarGraphControl.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericTextControl.h"

int BoundParameter::readInt() const
{
    return getParameterInt (section, id);
}

float BoundParameter::readNormalised() const
{
    return getParameterNormalised (section, id);
}

ParameterTriple BoundParameter::readTriple() const
{
    return readParameterTriple (section[id]);
}

void BoundParameter::writeInt (int value) const
{
    // The method is const, so the section is copied to get a tree that may be modified. A
    // ValueTree copy refers to the same underlying node, so the write still lands in the project.
    auto tree = section;
    setParameterInt (tree, id, value);
}

void BoundParameter::writeNormalised (float value) const
{
    auto tree = section;
    setParameterNormalised (tree, id, value);
}

void ButtonTrait::listen (juce::Button& button, const BoundParameter& parameter, BindingScale scale)
{
    // The scale is tested once, here, and not on each click. The button is captured by reference
    // because the callback is its own member and reads the new toggle state from it.
    if (scale == BindingScale::fullRange)
        button.onClick = [&button, parameter]
        { parameter.writeNormalised (button.getToggleState() ? 1.0f : 0.0f); };
    else
        button.onClick = [&button, parameter]
        { parameter.writeInt (button.getToggleState() ? 1 : 0); };
}

void ButtonTrait::show (juce::Button& button, const BoundParameter& parameter, BindingScale scale)
{
    // Under fullRange a stored 0.3 also shows as on, although a click writes only 1.0 or 0.0.
    const auto on = scale == BindingScale::fullRange ? parameter.readNormalised() > 0.0f
                                                     : parameter.readInt() != 0;
    button.setToggleState (on, juce::dontSendNotification);
}

void KnobTrait::listen (juce::Slider& knob, const BoundParameter& parameter, BindingScale)
{
    // The knob's value goes out unscaled, so the slider has to run from 0 to 1.
    knob.onValueChange = [&knob, parameter]
    { parameter.writeNormalised ((float) knob.getValue()); };
}

void KnobTrait::show (juce::Slider& knob, const BoundParameter& parameter, BindingScale)
{
    knob.setValue (parameter.readNormalised(), juce::dontSendNotification);
}

void ChooserTrait::listen (MultiTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.onChange = [parameter] (int index) { parameter.writeInt (index); };
}

void ChooserTrait::show (MultiTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.setIndex (parameter.readInt(), false);
}

void NumberTrait::listen (NumericTextControl& control, const BoundParameter& parameter,
                          BindingScale)
{
    control.onChange = [parameter] (int value) { parameter.writeInt (value); };
}

void NumberTrait::show (NumericTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.setValue (parameter.readInt());
}

void BarTrait::listen (BarGraphControl& bar, const BoundParameter& parameter, BindingScale scale)
{
    // The polarity is read when listening starts, so it has to be settled before. A bipolar bar
    // reports -1 to 1: on the continuous scale -0.5 is written as 0.25. Otherwise the conversion
    // uses the parameter's triple, read afresh at each change.
    if (!bar.isBipolar())
        bar.onChange = [parameter] (float v) { parameter.writeNormalised (v); };
    else if (scale == BindingScale::continuous)
        bar.onChange = [parameter] (float v) { parameter.writeNormalised ((v + 1.0f) * 0.5f); };
    else
        bar.onChange = [parameter] (float v)
        { parameter.writeNormalised (bipolarBarToNormalised (v, parameter.readTriple())); };
}

void BarTrait::show (BarGraphControl& bar, const BoundParameter& parameter, BindingScale)
{
    const auto normalised = parameter.readNormalised();
    // The inverse of the mapping in listen(): a normalised 0.75 puts a bipolar bar at 0.5 and a
    // plain one at 0.75.
    bar.setValue (bar.isBipolar() ? 2.0f * normalised - 1.0f : normalised, false);
}
