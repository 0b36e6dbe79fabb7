/*
 * Turns a waveform index and a rate into a picture. Waveforms 0 to 6 are plotted from a table of
 * values, while the higher ones are drawn from fixed shapes and leave the table alone. setWaveform
 * and setRate store their value, rebuild the table where the shape needs it and then repaint, so
 * painting only reads state. A menu choice travels from mouseDown through handleMenuResult into
 * setWaveform, which reports it through onChange.
 */
#include "controls/LfoWaveformControl.h"

#include "controls/NameTables.h"
#include "widgets/ControlGestures.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

#include <cmath>
#include <iterator>

namespace
{
struct WaveformGroup
{
    // Both `first` and `last` are waveform indices that belong to the group.
    const char* name;
    int first, last;
};

// The ranges follow one another without gap or overlap, so each index from 0 to 37 lands in
// exactly one sub-menu.
constexpr WaveformGroup waveformGroups[] = {
    { "Basic", 0, 6 },
    { "Sequence", 7, 13 },
    { "Alternating", 14, 21 },
    { "Tuned", 22, 37 },
};

// These must equal the `first` fields of the groups above, since paint picks its picture by them
// while the menu goes by the groups.
constexpr int firstSequence = 7, firstAlternating = 14, firstTuned = 22;
constexpr int numRateShapes = 4; // sine, triangle, sawtooth, square
constexpr int curveTableSize = 512;
constexpr float inset = 6.0f;

// The fixed pictures of the random and time sample-and-hold and of the piano envelope, as runs
// of equal values.
struct Run
{
    float value;
    int length;
};

// updateTable holds each value for 10 entries, which makes a table of 100.
constexpr float randomSteps[] = { 0.2f, 0.0f, -1.0f, -0.2f, 0.0f, 1.0f, -0.2f, 0.6f, 0.95f, -0.4f };
// The lengths add up to 115 entries, which share the full width of the picture.
constexpr Run timeSampleAndHoldRuns[] = { { 1.0f, 20 }, { 0.0f, 10 }, { 1.0f, 40 },
                                          { 0.0f, 5 },  { 1.0f, 20 }, { 0.0f, 20 } };
// Used as the table itself: five evenly spaced points that paintCurve joins with straight lines.
constexpr float pianoEnvelope[] = { 0.0f, 1.0f, 0.2f, 0.1f, 0.0f };

// Staircase outlines in a box 10 wide and 1 tall: the corners after the start at (0, 0).
struct Corner
{
    float x, y;
};

constexpr Corner sequenceStaircase[] = {
    { 0, 1 },    { 1, 1 },    { 1, 0.4f }, { 2, 0.4f }, { 2, 0.8f }, { 3, 0.8f },  { 3, 0.6f },
    { 4, 0.6f }, { 4, 0.2f }, { 5, 0.2f }, { 5, 0.5f }, { 6, 0.5f }, { 6, 0.4f },  { 7, 0.4f },
    { 7, 0.6f }, { 8, 0.6f }, { 8, 0.5f }, { 9, 0.5f }, { 9, 0.3f }, { 10, 0.3f }, { 10, 0 }
};
constexpr Corner alternatingStaircase[] = { { 0, 1 }, { 2, 1 }, { 2, 0.2f }, { 3, 0.2f },
                                            { 3, 1 }, { 5, 1 }, { 5, 0.2f }, { 6, 0.2f },
                                            { 6, 1 }, { 7, 1 }, { 7, 0.2f }, { 8, 0.2f },
                                            { 8, 1 }, { 9, 1 }, { 9, 0.2f }, { 10, 0.2f },
                                            { 10, 0 } };

// The tuned picture's three notes, in note units: (X from, X to, Y from, Y to).
constexpr float tunedNotes[][4] = { { 0, 2, 1.2f, 1.8f },
                                    { 2, 6, 3.2f, 3.8f },
                                    { 8, 10, 5.2f, 5.8f } };
constexpr float noteGap = 20.0f; // between the keyboard and the first note
constexpr float noteRows = 7.0f;
constexpr float noteColumns = 10.0f;

void paintStaircase (juce::Graphics& g, juce::Rectangle<int> bounds, const Corner* corners,
                     int numCorners)
{
    const auto w = (float) bounds.getWidth() - 2.0f * inset;
    const auto h = (float) bounds.getHeight() - 2.0f * inset;
    // Flips y, because the corners count upwards and the screen downwards. With w = 100, the
    // corner (5, 1) lands at x = 56 on the top inset.
    const auto map = [w, h] (float x, float y)
    { return juce::Point<float> (inset + x * w / 10.0f, inset + (1.0f - y) * h); };

    juce::Path path;
    path.startNewSubPath (map (0.0f, 0.0f));
    for (int i = 0; i < numCorners; ++i)
        path.lineTo (map (corners[i].x, corners[i].y));
    // Both outlines end at (10, 0), so closing the path draws the baseline back to the start.
    path.closeSubPath();

    g.setColour (Palette::textBright);
    g.fillPath (path);
    g.setColour (Palette::waveformAqua);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace

void buildLfoWaveformMenu (juce::PopupMenu& menu, int current)
{
    for (const auto& group : waveformGroups)
    {
        juce::PopupMenu subMenu;
        // A JUCE menu returns 0 when dismissed, so ids start at 1: waveform 7 gets id 8, and
        // handleMenuResult takes the 1 off again.
        for (int i = group.first; i <= group.last; ++i)
            subMenu.addItem (i + 1, quorlan::nameAt (quorlan::lfoWaveformNames, i), true,
                             i == current);
        menu.addSubMenu (group.name, subMenu, true);
    }
}

LfoWaveformControl::LfoWaveformControl()
    : keyboardImage (juce::ImageCache::getFromMemory (BinaryData::kb_png, BinaryData::kb_pngSize))
{
    // Needed here because setWaveform (0) returns early on a new control and would leave the table
    // empty.
    updateTable();
}

bool LfoWaveformControl::setWaveform (int index, bool notify)
{
    if (index == waveform)
        return false;

    // Stored before the callback runs, so an owner that answers onChange by setting the same index
    // again stops at the test above instead of looping.
    waveform = index;
    updateTable();
    if (notify && onChange)
        onChange (index);
    repaint();
    return true;
}

void LfoWaveformControl::setRate (float newRate)
{
    // A NaN from a damaged value would never compare equal and spoil every curve: take it as 0.
    const auto clamped = std::isnan (newRate) ? 0.0f : juce::jlimit (0.0f, 1.0f, newRate);
    if (clamped == rate)
        return;

    rate = clamped;
    // For other shapes the stored rate waits until setWaveform next calls updateTable.
    if (juce::isPositiveAndBelow (waveform, numRateShapes))
    {
        updateTable();
        repaint();
    }
}

void LfoWaveformControl::resizeTable (int newSize)
{
    if (newSize == tableSize)
        return;

    // Allocating drops the old values and, with `false`, does not clear the new ones, so a caller
    // must write all `newSize` entries afterwards.
    table.allocate ((size_t) newSize, false);
    tableSize = newSize;
}

void LfoWaveformControl::updateTable()
{
    const auto cycles = (double) (rate * 10.0f);
    // The phase in cycles at entry j. At rate 0.25 there are 2.5 cycles, so entry 256 of 512 is at
    // phase 1.25.
    const auto phaseAt = [cycles] (int j) { return (double) j * cycles / curveTableSize; };

    const auto fillRuns = [this] (const Run* runs, int numRuns)
    {
        // The lengths are summed first so that the second pass fills the table exactly.
        int length = 0;
        for (int r = 0; r < numRuns; ++r)
            length += runs[r].length;

        resizeTable (length);
        int j = 0;
        for (int r = 0; r < numRuns; ++r)
            for (int k = 0; k < runs[r].length; ++k)
                table[j++] = runs[r].value;
    };

    switch (waveform)
    {
        case 0:
            resizeTable (curveTableSize);
            for (int j = 0; j < curveTableSize; ++j)
                table[j] = (float) std::sin (juce::MathConstants<double>::twoPi * phaseAt (j));
            break;

        case 1:
            resizeTable (curveTableSize);
            // Starts at 0, peaks at 1 a quarter of the way through the cycle and reaches -1 at
            // three quarters: phase 0.25 gives (0.25 - 0) * 4 = 1.
            for (int j = 0; j < curveTableSize; ++j)
                table[j] =
                    (float) ((0.25 - std::abs (std::fmod (phaseAt (j) + 0.25, 1.0) - 0.5)) * 4.0);
            break;

        case 2:
            resizeTable (curveTableSize);
            // A falling ramp shifted by half a cycle: it starts at 0, nears -1 just before phase
            // 0.5, jumps to 1 there and falls back to 0.
            for (int j = 0; j < curveTableSize; ++j)
                table[j] = (float) (1.0 - 2.0 * std::fmod (phaseAt (j) + 0.5, 1.0));
            break;

        case 3:
            resizeTable (curveTableSize);
            // The first entry is 0 so that the line starts at mid-height. Without the test for
            // zero cycles, rate 0 would show a flat line at 1, as the phase never leaves 0.
            for (int j = 0; j < curveTableSize; ++j)
                table[j] = (cycles == 0.0 || j == 0)
                               ? 0.0f
                               : (std::fmod (phaseAt (j), 1.0) < 0.5 ? 1.0f : -1.0f);
            break;

        case 4:
        {
            Run runs[std::size (randomSteps)];
            for (size_t r = 0; r < std::size (randomSteps); ++r)
                runs[r] = { randomSteps[r], 10 };
            fillRuns (runs, (int) std::size (runs));
            break;
        }

        case 5:
            fillRuns (timeSampleAndHoldRuns, (int) std::size (timeSampleAndHoldRuns));
            break;

        case 6:
            resizeTable ((int) std::size (pianoEnvelope));
            std::copy (std::begin (pianoEnvelope), std::end (pianoEnvelope), table.get());
            break;

        default:
            break;
    }
}

juce::PopupMenu LfoWaveformControl::buildMenu() const
{
    juce::PopupMenu menu;
    if (menuBuilder)
        menuBuilder (menu, waveform);
    return menu;
}

void LfoWaveformControl::handleMenuResult (int result)
{
    // Ids start at 1, so the one equal to the number of names is still valid: it is the last
    // waveform.
    if (result <= 0 || result > quorlan::numLfoWaveformNames)
        return;

    setWaveform (result - 1, true);
}

void LfoWaveformControl::mouseDown (const juce::MouseEvent&)
{
    if (menuBuilder)
        ControlGestures::showMenu (buildMenu(), *this,
                                   [this] (int result) { handleMenuResult (result); });
}

LfoWaveformControl::TunedLayout LfoWaveformControl::tunedLayout (int width, int height)
{
    // The notes start a gap to the right of the keyboard and end at the right inset, so the
    // picture fits any width; a display lower than the keyboard shrinks the whole picture.
    const auto innerWidth = juce::jmax (0.0f, (float) width - 2.0f * inset);
    const auto innerHeight = juce::jmax (0.0f, (float) height - 2.0f * inset);
    const auto imageWidth = 40.0f, imageHeight = 60.0f;
    // At height 42 the inner height is 30 and the scale 0.5, so the keyboard is 20 x 30 and the
    // notes start at 6 + 20 + 10 = 36.
    const auto scale = juce::jmin (1.0f, innerHeight / imageHeight);

    TunedLayout layout;
    layout.keyboard = { inset, inset, imageWidth * scale, imageHeight * scale };
    const auto notesLeft = layout.keyboard.getRight() + noteGap * scale;
    layout.notes = { notesLeft, inset, juce::jmax (0.0f, inset + innerWidth - notesLeft),
                     imageHeight * scale };
    return layout;
}

void LfoWaveformControl::paint (juce::Graphics& g)
{
    // The order matters: each branch relies on the ones before it having taken the lower indices.
    // An index outside the names draws nothing.
    if (juce::isPositiveAndBelow (waveform, firstSequence))
        paintCurve (g);
    else if (waveform < firstAlternating && waveform >= 0)
        paintStaircase (g, getLocalBounds(), sequenceStaircase,
                        (int) std::size (sequenceStaircase));
    else if (waveform < firstTuned && waveform >= 0)
        paintStaircase (g, getLocalBounds(), alternatingStaircase,
                        (int) std::size (alternatingStaircase));
    else if (juce::isPositiveAndBelow (waveform, quorlan::numLfoWaveformNames))
        paintTuned (g);
}

void LfoWaveformControl::paintCurve (juce::Graphics& g) const
{
    if (tableSize <= 0 || table == nullptr)
        return;

    // The time sample-and-hold and the piano envelope never go below 0.
    const auto lo = waveform >= 5 ? 0.0f : -1.0f;
    const auto w = (float) getWidth() - 2.0f * inset;
    const auto h = (float) getHeight() - 2.0f * inset;
    // There is one step fewer than entries, so the last one lands on the right inset. A single
    // entry would divide by zero.
    const auto xStep = tableSize > 1 ? w / (float) (tableSize - 1) : 0.0f;

    juce::Path path;
    for (int j = 0; j < tableSize; ++j)
    {
        // Maps `lo` to the bottom inset and 1 to the top one. With h = 60, a value of 0 lies 30
        // above the bottom when lo is -1 and right on it when lo is 0.
        const juce::Point<float> p{ inset + (float) j * xStep,
                                    inset + h - (table[j] - lo) * h / (1.0f - lo) };
        if (j == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    g.setColour (Palette::waveformAqua);
    g.strokePath (path, juce::PathStrokeType (1.5f));
}

void LfoWaveformControl::paintTuned (juce::Graphics& g) const
{
    const auto layout = tunedLayout (getWidth(), getHeight());
    g.drawImage (keyboardImage, layout.keyboard, juce::RectanglePlacement::stretchToFit);

    const auto& notes = layout.notes;
    juce::Path path;
    for (const auto& note : tunedNotes)
    {
        const auto x0 = notes.getX() + note[0] * notes.getWidth() / noteColumns;
        const auto x1 = notes.getX() + note[1] * notes.getWidth() / noteColumns;
        // Note units count up from the bottom, so the larger Y gives the top edge.
        const auto yTop = notes.getBottom() - note[3] * notes.getHeight() / noteRows;
        const auto yBottom = notes.getBottom() - note[2] * notes.getHeight() / noteRows;
        path.addRectangle (x0, yTop, x1 - x0, yBottom - yTop);
    }

    g.setColour (Palette::textBright);
    g.fillPath (path);
    g.setColour (Palette::waveformAqua);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
