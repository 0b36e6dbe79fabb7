/*
 * Runs infValueNamesFile over a table of raw INF values and checks that it accepts a value only
 * when the part before a comment, without outer blanks and paired quotes, is the whole file name,
 * ignoring letter case.
 */
#include "coinstaller/InfMatch.h"

#include <gtest/gtest.h>

using coinstaller::infValueNamesFile;

TEST (InfMatch, NamesThisFileOnlyWhenTheValueIsItsName)
{
    struct Case
    {
        const char* value;
        // Passed as the third argument. A cut value is refused even when it reads as the name,
        // unless a semicolon shows that the cut fell inside the comment.
        bool cut;
        bool names;
    };

    const Case cases[] = {
        { "QuorlanUsbMidiCoinstaller.dll", false, true },
        { "quorlanusbmidicoinstaller.DLL", false, true },
        { "  QuorlanUsbMidiCoinstaller.dll\t ", false, true },
        { "QuorlanUsbMidiCoinstaller.dll ; the synthesizer's co-installer", false, true },
        { "QuorlanUsbMidiCoinstaller.dll;", false, true },
        { "\"QuorlanUsbMidiCoinstaller.dll\"", false, true },
        { "\"QuorlanUsbMidiCoinstaller.dll", false, false },
        { "NULL", false, false },
        { "", false, false },
        { "; QuorlanUsbMidiCoinstaller.dll", false, false },
        { "qlnusbaudio_coinst.dll", false, false },
        { "QuorlanUsbMidiCoinstaller.dll.old", false, false },
        { "QuorlanUsbMidi", false, false },
        { "Quorlan UsbMidiCoinstaller.dll", false, false },
        { "QuorlanUsbMidiCoinstaller.dll", true, false },
        { "QuorlanUsbMidiCoinstaller.dll ; a comment the reader cut", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (infValueNamesFile (c.value, "QuorlanUsbMidiCoinstaller.dll", c.cut), c.names);
    }

    // An empty name is not matched even by an empty value.
    EXPECT_FALSE (infValueNamesFile ("", ""));
    EXPECT_FALSE (infValueNamesFile ("NULL", ""));
}
