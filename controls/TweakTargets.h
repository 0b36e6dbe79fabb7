#pragma once

#include <juce_core/juce_core.h>

// The tweak knobs speak the synthesizer's numbering of "Tweak Select1" ... "Tweak Select8": its
// 127 choices hold "Gator Level" at 101, which the editor's `tweakTargets` (126 entries) lacks.
// Every reader of a selector value goes through these two functions, so the chooser, the knob
// and the tabs' lamps always name and drive the parameter the synthesizer uses.
namespace quorlan
{
/** The synthesizer's selector choice that the editor has no property for. */
inline constexpr int tweakChoiceWithoutProperty = 101;

/** The number of choices of a tweak selector (0 "None" to 126). */
int getNumTweakChoices();

/** The parameter that selector value `choice` drives: null for 0 ("None"), for 101 and for
    values outside the choices. */
juce::Identifier tweakTargetForChoice (int choice);

/** The synthesizer's names of the choices, as the "Tweak Select" definition lists them; the
    pointers stay valid for the life of the program. */
const char* const* getTweakChoiceNames();
} // namespace quorlan
