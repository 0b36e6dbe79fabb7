/*
 * Shows value times three, or "Free" from the maximum upwards.
 */
#include "widgets/PhaseAngleTextControl.h"

juce::String PhaseAngleTextControl::getDisplayText() const
{
    return value < maximum ? juce::String::formatted ("%d", value * 3) : juce::String ("Free");
}
