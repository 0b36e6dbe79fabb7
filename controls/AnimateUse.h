#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <bitset>

// Which animate buttons the patch uses, read from the root of the patch tree ("Project"); each
// section is found by name. Buttons are numbered 0 to 7.
namespace quorlan
{
inline constexpr int numAnimateButtons = 8;

/** An envelope's touch trigger names the button: the amp envelope's "Off" and one entry per
    button, the others' "Off" and three groups of eight (re-trigger, trigger, enable). */
bool isAnimateUsedByEnvelope (const juce::ValueTree& root, int button);

/** A modulation slot's touch enable names the button. */
bool isAnimateUsedByModSlot (const juce::ValueTree& root, int button);

/** The same two for all buttons at once (bit n for button n), reading each parameter once: the
    lamps are recomputed on every change of any of these parameters. */
std::bitset<numAnimateButtons> animateButtonsUsedByEnvelopes (const juce::ValueTree& root);
std::bitset<numAnimateButtons> animateButtonsUsedByModSlots (const juce::ValueTree& root);

/** The touch-trigger and touch-enable parameters those two read (26 of them). */
const juce::Array<juce::Identifier>& getAnimateUseParameters();
} // namespace quorlan
