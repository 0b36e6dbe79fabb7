#pragma once

#include "hidi/QuorlanHiddenMIDI.h"

namespace quorlan
{
/** The synth link's port record: the connection it enumerated and the synthesizer's ports opened
    through it. Owns the two ports (deleted through their virtual destructors, so that the library
    frees them) and gives the connection back to the library that created it. */
struct HidiLink
{
    HidiLink() = default;
    ~HidiLink();

    HidiLink (const HidiLink&) = delete;
    HidiLink& operator= (const HidiLink&) = delete;

    /** Deletes the input port; the library stops and joins its reader thread before this returns,
        so no input callback of this record runs afterwards. */
    void closeInput();

    QuorlanHiddenMIDI::Connection* connection = nullptr;
    QuorlanHiddenMIDI::Input* input = nullptr;
    QuorlanHiddenMIDI::Output* output = nullptr;

    /** Whether the enumeration found the synthesizer, whether or not its ports could be
        opened: a synthesizer whose pins another program holds is there, but out of reach. */
    bool synthesizerFound = false;

    /** Whether the synthesizer was found but not both of its ports could be opened. */
    bool synthesizerOutOfReach() const
    {
        return synthesizerFound && (input == nullptr || output == nullptr);
    }

    /** HIDIDestroy of the library that created `connection`; null for the DummyConnection. Kept
        with the connection so that a connection always goes back to its own library, whatever
        was bound since. */
    HIDIDestroyFunction destroyConnection = nullptr;
};
} // namespace quorlan
