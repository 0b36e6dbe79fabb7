/*
 * Turns the value into a note name; 60 reads "C3" because 3 is passed as middle C's octave.
 */
#include "widgets/NoteNumberControl.h"

#include <juce_audio_basics/juce_audio_basics.h>

juce::String NoteNumberControl::getDisplayText() const
{
    if (offAtMinimum && value <= minimum)
        return "Off";

    return juce::MidiMessage::getMidiNoteName (value, true, true, 3);
}
