/*
 * Checks the cell grids, both those that take clicks and those that only show lit cells, and the
 * grid of oval lamps. Clicks are handed straight to mouseDown after the grid has its size, since
 * cell positions come from dividing the drawing area by rows and columns. The outcome is read from
 * the reported index, the selected index and the lit state of the whole grid, so a stray lit cell
 * fails a test as surely as a missing one. Grid lines and lamps are checked by pixel in a rendered
 * image, and empty or tiny grids are rendered just to show that painting copes with them.
 */
#include "WidgetTestSupport.h"

#include "widgets/NumericButtonMatrix.h"
#include "widgets/NumericButtonMatrixWithOff.h"
#include "widgets/NumericIndicatorMatrix.h"
#include "widgets/OvalLampMatrix.h"
#include "widgets/TextIndicatorMatrix.h"
#include "widgets/TextSelectorMatrix.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvell::test;

namespace
{
const juce::Colour twoColours[]{ juce::Colour (0xff808080), juce::Colour (0xff00ffff) };
const juce::Colour threeColours[]{ juce::Colour (0xffffffff), juce::Colour (0xff00ffff),
                                   juce::Colour (0xff808080) };
const juce::Colour background{ 0xff202040 };
const juce::Colour line{ 0xffff0000 };
// Passed as a background or outline, this leaves nothing visible there, so a pixel in the line
// colour can only come from a grid line.
const juce::Colour none = juce::Colours::transparentBlack;

// There are 15 texts, which fits 8 × 2 with a single first row (1 + 7 × 2) as well as a full 3 ×
// 5. The list has no null entry at its end, so a grid given it must not have more than 15 cells.
const char* const effectNames[] = { "BYPASS",   "EQ",       "Comp 1",   "Comp 2",   "Dist 1",
                                    "Dist 2",   "Delay 1",  "Delay 2",  "Reverb 1", "Reverb 2",
                                    "Chorus 1", "Chorus 2", "Chorus 3", "Chorus 4", "Gator" };

// Returning every flag lets a test compare the whole grid in one step, so it also sees cells that
// should have gone dark.
std::vector<bool> litFlags (const NumericIndicatorMatrix& m)
{
    std::vector<bool> flags;
    for (int i = 0; i < m.getNumCells(); ++i)
        flags.push_back (m.isCellLit (i));
    return flags;
}

int litCount (const TextIndicatorMatrix& m)
{
    int n = 0;
    for (int i = 0; i < m.getNumCells(); ++i)
        n += m.isCellLit (i) ? 1 : 0;
    return n;
}
} // namespace

TEST (NumericButtonMatrix, MapsClicksToCellsRowByRowWithLeftoversInTheLastColumnAndRow)
{
    // The cell is found by whole division from the area's origin, then held to the last column and
    // row. The click (45, 25) gives column 44 / 19 = 2 and row 24 / 19 = 1, so cell 1 × 10 + 2 =
    // 12. The click (197, 5) gives column 196 / 19 = 10, which is held to 9.
    struct Case
    {
        const char* name;
        int rows, columns, w, h;
        float corner;
        // A positive inset moves the left or top edge inwards, a negative one the right or bottom
        // edge. In 100 × 100 with square corners, −20 and −40 leave 80 × 60 from the origin, so
        // cells are 40 × 30 and (79, 59) is the last pixel of cell 3.
        int insetX, insetY;
        juce::Point<int> click;
        int expected; // -1: ignored
    };
    // 2 × 10 in 200 × 40 with rounded corners: area (1, 1, 198, 38), cells 19 × 19, 8 pixels
    // left over at the right.
    const Case cases[] = {
        { "first cell", 2, 10, 200, 40, 5.0f, 0, 0, { 1, 1 }, 0 },
        { "second row, third column", 2, 10, 200, 40, 5.0f, 0, 0, { 45, 25 }, 12 },
        { "last whole column", 2, 10, 200, 40, 5.0f, 0, 0, { 189, 5 }, 9 },
        { "leftover pixels right of the last column", 2, 10, 200, 40, 5.0f, 0, 0, { 197, 5 }, 9 },
        { "leftover pixel below the last row", 2, 10, 200, 41, 5.0f, 0, 0, { 5, 39 }, 10 },
        { "rounded border pixel", 2, 10, 200, 40, 5.0f, 0, 0, { 0, 10 }, -1 },
        { "square corners use the full bounds", 2, 10, 200, 40, 0.0f, 0, 0, { 0, 0 }, 0 },
        { "positive insets skip the left and top", 10, 2, 80, 232, 5.0f, 20, 32, { 10, 100 }, -1 },
        { "positive insets shift the cells", 10, 2, 80, 232, 5.0f, 20, 32, { 21, 33 }, 0 },
        { "negative insets skip the right and bottom",
          2,
          2,
          100,
          100,
          0.0f,
          -20,
          -40,
          { 90, 10 },
          -1 },
        { "negative insets keep the origin", 2, 2, 100, 100, 0.0f, -20, -40, { 79, 59 }, 3 },
        { "cells too small to hold a pixel", 2, 10, 8, 40, 0.0f, 0, 0, { 3, 3 }, -1 },
        { "insets larger than the area", 2, 2, 50, 50, 0.0f, 80, 0, { 40, 10 }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NumericButtonMatrix matrix (c.rows, c.columns, twoColours, background, line, line,
                                    juce::Font (12.0f));
        matrix.cornerSize = c.corner;
        matrix.insetX = c.insetX;
        matrix.insetY = c.insetY;
        matrix.setSize (c.w, c.h);
        // With nothing selected beforehand, an ignored click is seen by the index staying at −1.
        matrix.setSelectedIndex (-1, false);

        std::vector<int> reports;
        matrix.onSelect = [&reports] (int i) { reports.push_back (i); };
        matrix.mouseDown (mouseAt (matrix, c.click));

        if (c.expected < 0)
        {
            EXPECT_TRUE (reports.empty());
            EXPECT_EQ (matrix.getSelectedIndex(), -1);
            continue;
        }

        ASSERT_EQ (reports, std::vector<int>{ c.expected });
        EXPECT_EQ (matrix.getSelectedIndex(), c.expected);
        // Exactly one flag is set in the expected list, so a second lit cell would fail the
        // comparison.
        auto expectedLit = std::vector<bool> ((size_t) matrix.getNumCells(), false);
        expectedLit[(size_t) c.expected] = true;
        EXPECT_EQ (litFlags (matrix), expectedLit);
    }
}

// Clicking the selected cell reports it again, so two clicks on cell 4 give two reports.
// TextSelectorMatrix behaves differently and ignores such a click, so the two selectors cannot be
// swapped without thought for their callers.
TEST (NumericButtonMatrix, ReportsAClickOnTheSelectedCellAgainAndSetsSilently)
{
    NumericButtonMatrix matrix (2, 10, twoColours, background, line, line, juce::Font (12.0f));
    matrix.setSize (200, 40);
    int reports = 0;
    matrix.onSelect = [&reports] (int) { ++reports; };

    matrix.setSelectedIndex (4, false);
    EXPECT_EQ (reports, 0);
    EXPECT_TRUE (matrix.isCellLit (4));

    matrix.mouseDown (mouseAt (matrix, { 90, 10 })); // cell 4, already selected
    matrix.mouseDown (mouseAt (matrix, { 90, 10 }));
    EXPECT_EQ (reports, 2);

    // An index outside the 20 cells is still accepted and reported, but no cell matches it, so
    // cell 4 goes dark and none replaces it.
    matrix.setSelectedIndex (25, true); // outside the grid: nothing lights
    EXPECT_EQ (reports, 3);
    EXPECT_EQ (litFlags (matrix), std::vector<bool> (20, false));

    // Without a callback the click must still select its cell, so the callback has to be tested
    // before it is called.
    matrix.onSelect = nullptr;
    matrix.mouseDown (mouseAt (matrix, { 10, 10 }));
    EXPECT_EQ (matrix.getSelectedIndex(), 0);
}

// The plain grid shows the index plus one, so index 12 reads "13". With an off cell in front,
// index 0 reads "Off" and the others show their own index, so index 8 reads "8". The callback
// passes the index in both cases, and a click on "Off" reports 0.
TEST (NumericButtonMatrix, NumbersItsCellsFromOneOrAfterAnOffCell)
{
    NumericButtonMatrix slots (2, 10, twoColours, background, line, line, juce::Font (12.0f));
    EXPECT_EQ (slots.getCellText (0), "1");
    EXPECT_EQ (slots.getCellText (12), "13");
    EXPECT_EQ (slots.getCellText (19), "20");

    NumericButtonMatrixWithOff animate (1, 9, twoColours, none, line, none, juce::Font (12.0f));
    animate.cornerSize = 0.0f;
    animate.setSize (180, 20);
    EXPECT_EQ (animate.getCellText (0), "Off");
    EXPECT_EQ (animate.getCellText (1), "1");
    EXPECT_EQ (animate.getCellText (8), "8");

    // Starting at −1 keeps a report of 0 apart from no report at all.
    int reported = -1;
    animate.onSelect = [&reported] (int i) { reported = i; };
    animate.setSelectedIndex (3, false);
    animate.mouseDown (mouseAt (animate, { 5, 10 }));
    EXPECT_EQ (reported, 0);
}

TEST (NumericIndicatorMatrix, LightsCellsByIndexAndIgnoresIndicesOutsideTheGrid)
{
    NumericIndicatorMatrix matrix (10, 2, twoColours, background, line, line, juce::Font (9.0f));
    RepaintCounter repaints (matrix);

    // Setting a lit cell again must not repaint. Index 20 is the first one past a 10 × 2 grid; it
    // and −1 must be dropped without a repaint, and asking for cell 20 gives false.
    matrix.setCellLit (3, true);
    matrix.setCellLit (3, true);
    EXPECT_EQ (repaints.count(), 1);
    matrix.setCellLit (-1, true);
    matrix.setCellLit (20, true);
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_FALSE (matrix.isCellLit (20));

    matrix.setAllCellsLit (true);
    EXPECT_EQ (litFlags (matrix), std::vector<bool> (20, true));
    matrix.setAllCellsLit (false);
    EXPECT_EQ (litFlags (matrix), std::vector<bool> (20, false));
}

TEST (NumericIndicatorMatrix, DrawsGridLinesBetweenCellsAndOnTheEdgesItIsAskedFor)
{
    // 3 × 4 with square corners in 80 × 30: cells 20 × 10.
    NumericIndicatorMatrix matrix (3, 4, twoColours, none, none, line, juce::Font (9.0f));
    matrix.cornerSize = 0.0f;
    matrix.setSize (80, 30);

    auto isLine = [] (const juce::Image& image, int x, int y)
    { return near (image.getPixelAt (x, y), line); };

    // Interior lines lie at y = 10 and 20 and at x = 20, 40 and 60. Each probe sits mid-cell on
    // the other axis, so a hit belongs to one line only. The top and left edges stay free until
    // their flags are set.
    auto image = render (matrix);
    EXPECT_TRUE (isLine (image, 5, 10));
    EXPECT_TRUE (isLine (image, 5, 20));
    EXPECT_TRUE (isLine (image, 20, 5));
    EXPECT_TRUE (isLine (image, 60, 25));
    EXPECT_FALSE (isLine (image, 5, 0));
    EXPECT_FALSE (isLine (image, 0, 5));

    matrix.drawTopLine = true;
    matrix.drawLeftLine = true;
    image = render (matrix);
    EXPECT_TRUE (isLine (image, 5, 0));
    EXPECT_TRUE (isLine (image, 0, 5));
}

// A grid of 0 × 0 would divide by zero if its cell size were worked out unguarded. In the second
// grid 40 columns share 10 px, so the cell width is 10 / 40 = 0, and there is no colour list
// either. The renders pass by returning.
TEST (NumericIndicatorMatrix, PaintsWithoutCellsOrColoursToDivideBy)
{
    NumericIndicatorMatrix empty (0, 0, twoColours, background, line, line, juce::Font (9.0f));
    empty.setSize (50, 20);
    EXPECT_EQ (empty.getNumCells(), 0);
    render (empty);

    NumericIndicatorMatrix uncoloured (2, 40, nullptr, background, line, line, juce::Font (9.0f));
    uncoloured.setSize (10, 2); // cells of no size
    EXPECT_EQ (uncoloured.getCellWidth(), 0);
    render (uncoloured);
}

TEST (TextSelectorMatrix, MapsClicksWithASingleFirstRowAndSkipsDisabledAndSelectedCells)
{
    // 8 × 2 with a single first row: 15 cells. 100 × 81 with rounded corners: area
    // (1, 1, 98, 79), cells 49 × 9, rows 1..8, leftover row pixels at the bottom.
    struct Case
    {
        const char* name;
        juce::Point<int> click;
        int expected; // -1: ignored
    };
    // The first row is one wide cell with index 0, whichever half is clicked. Below it, the index
    // is 1 + (row − 1) × 2 + column. The click (60, 70) gives row 69 / 9 = 7 and column 59 / 49 =
    // 1, so 1 + 12 + 1 = 14. At y = 78 the row would be 8, and it is held to 7.
    const Case cases[] = {
        { "first row, left", { 3, 3 }, 0 },
        { "first row, right half", { 90, 5 }, 0 },
        { "second row, first column", { 10, 12 }, 1 },
        { "second row, second column", { 60, 12 }, 2 },
        { "last row, second column", { 60, 70 }, 14 },
        { "leftover pixels at the bottom", { 60, 78 }, 14 },
        { "disabled cell", { 10, 30 }, -1 }, // cell 5
        { "selected cell", { 60, 40 }, -1 }, // cell 8
        { "outside the area", { 0, 40 }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TextSelectorMatrix matrix (8, 2, true, effectNames, threeColours, background, line, line,
                                   juce::Font (10.0f));
        matrix.setSize (100, 81);
        ASSERT_EQ (matrix.getNumCells(), 15);
        matrix.setCellDisabled (5, true);
        // Cell 8 is selected silently before the callback is attached, so a click that is ignored
        // must leave it as the only lit cell and add no report.
        matrix.setSelectedIndex (8, false);

        std::vector<int> reports;
        matrix.onSelect = [&reports] (int i) { reports.push_back (i); };
        matrix.mouseDown (mouseAt (matrix, c.click));

        if (c.expected < 0)
        {
            EXPECT_TRUE (reports.empty());
            EXPECT_EQ (matrix.getSelectedIndex(), 8);
            EXPECT_TRUE (matrix.isCellLit (8));
            EXPECT_EQ (litCount (matrix), 1);
            continue;
        }

        EXPECT_EQ (reports, std::vector<int>{ c.expected });
        EXPECT_EQ (matrix.getSelectedIndex(), c.expected);
        EXPECT_TRUE (matrix.isCellLit (c.expected));
        EXPECT_EQ (litCount (matrix), 1);
    }
}

TEST (TextSelectorMatrix, SetSelectedIndexIsSilentUnlessAskedAndMinusOneClearsEveryCell)
{
    TextSelectorMatrix matrix (3, 5, false, effectNames, threeColours, background, line, line,
                               juce::Font (10.0f));
    EXPECT_EQ (matrix.getNumCells(), 15);
    EXPECT_EQ (matrix.getSelectedIndex(), -1);
    int reports = 0;
    matrix.onSelect = [&reports] (int) { ++reports; };

    // Every cell is lit first, so selecting 7 has to clear the whole grid. Clearing only the
    // previous selection would do nothing here, as that was −1, and would leave 15 cells lit.
    matrix.setAllCellsLit (true);
    matrix.setSelectedIndex (7, false);
    EXPECT_EQ (reports, 0);
    EXPECT_EQ (litCount (matrix), 1);

    // Asking for a notification does not help when the index is unchanged; the call ends without a
    // report. Only the move to 2 calls back.
    matrix.setSelectedIndex (7, true); // equal: ignored
    EXPECT_EQ (reports, 0);
    matrix.setSelectedIndex (2, true);
    EXPECT_EQ (reports, 1);

    matrix.setSelectedIndex (-1, false);
    EXPECT_EQ (litCount (matrix), 0);
    // Neither index exists in the 15 cells, so both calls must leave the grid as it is.
    matrix.setCellLit (99, true);
    matrix.setCellDisabled (-3, true);
    EXPECT_EQ (litCount (matrix), 0);

    matrix.onSelect = nullptr;
    matrix.setSelectedIndex (4, true);
    EXPECT_EQ (matrix.getSelectedIndex(), 4);
}

// A vertical line would cut through the wide first cell, so a single first row turns the vertical
// lines off for the whole grid, lower rows included. That is why x = 50 is probed both at y = 5,
// in the first row, and at y = 35, further down. Horizontal lines appear in both layouts.
TEST (TextIndicatorMatrix, DrawsNoVerticalGridLinesWithASingleFirstRow)
{
    struct Case
    {
        bool firstRowSingle;
        bool verticalLine;
    };
    for (const auto c : { Case{ true, false }, Case{ false, true } })
    {
        SCOPED_TRACE (c.firstRowSingle);
        TextIndicatorMatrix matrix (8, 2, c.firstRowSingle, nullptr, threeColours, none, none, line,
                                    juce::Font (10.0f));
        matrix.cornerSize = 0.0f;
        matrix.setSize (100, 80); // cells 50 × 10
        const auto image = render (matrix);
        EXPECT_TRUE (near (image.getPixelAt (20, 10), line));
        EXPECT_TRUE (near (image.getPixelAt (20, 70), line));
        EXPECT_EQ (near (image.getPixelAt (50, 35), line), c.verticalLine);
        EXPECT_EQ (near (image.getPixelAt (50, 5), line), c.verticalLine);
    }
}

TEST (TextIndicatorMatrix, TakesAtMostOneTextPerCellAndStopsAtANullEntry)
{
    // Four cells get only two texts, and the null entry must end the reading there. The list has
    // nothing after it, so going on for cell 3 would read past the array.
    const char* const shortList[] = { "A", "B", nullptr };
    TextIndicatorMatrix matrix (2, 2, false, shortList, threeColours, background, line, line,
                                juce::Font (10.0f));
    matrix.setSize (60, 30);
    render (matrix);

    // A single first row makes the count 1 + (rows − 1) × columns. One row gives 1 cell, so only
    // the first of the 15 texts may be used. No rows would give 1 − 3 = −2, so that case must be
    // held to 0.
    TextIndicatorMatrix single (1, 3, true, effectNames, threeColours, background, line, line,
                                juce::Font (10.0f));
    EXPECT_EQ (single.getNumCells(), 1);
    TextIndicatorMatrix noRows (0, 3, true, effectNames, threeColours, background, line, line,
                                juce::Font (10.0f));
    EXPECT_EQ (noRows.getNumCells(), 0);
    noRows.setSize (40, 40);
    render (noRows);
}

TEST (OvalLampMatrix, PlacesLampsInsetInTheirCellsAndDrawsInteriorGridLines)
{
    const juce::Colour lamp{ 0xfff0f8ff };
    // The column count comes first here, 10 columns by 2 rows, whereas the other matrices take
    // rows first. Cells are 20 × 20, and a 4 px inset on each side leaves lamps of 12 × 12,
    // numbered row by row.
    OvalLampMatrix matrix (10, 2, lamp, line);
    matrix.setSize (200, 40);
    ASSERT_EQ (matrix.getNumLamps(), 20);

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        const auto* l = matrix.getLamp (i);
        ASSERT_NE (l, nullptr);
        EXPECT_EQ (l->getBounds(),
                   juce::Rectangle<int> ((i % 10) * 20 + 4, (i / 10) * 20 + 4, 12, 12));
        EXPECT_FALSE (l->isOn());
        // Both start as true, so the false expected for the lamp itself must come from the call. A
        // lamp that takes no clicks lets them fall through to what lies behind it.
        bool self = true, children = true;
        l->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
    }

    matrix.setLampOn (13, true);
    const auto image = render (matrix);

    EXPECT_TRUE (near (image.getPixelAt (100, 20), line));
    // The lines between columns stand at multiples of 20, and x + 10 is the middle of a column,
    // where no line may show.
    for (int x = 20; x <= 180; x += 20)
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (near (image.getPixelAt (x, 10), line));
        EXPECT_FALSE (near (image.getPixelAt (x + 10, 10), line));
    }
    EXPECT_FALSE (near (image.getPixelAt (0, 10), line)); // no outer edges
    EXPECT_FALSE (near (image.getPixelAt (10, 0), line));

    // Lamp 13 is column 3 of the second row, so its centre is (3 × 20 + 10, 20 + 10) = (70, 30).
    // Its right neighbour at (90, 30) must stay unlit.
    EXPECT_TRUE (near (image.getPixelAt (3 * 20 + 10, 30), lamp)); // lamp 13 lit
    EXPECT_FALSE (near (image.getPixelAt (4 * 20 + 10, 30), lamp));
}

TEST (OvalLampMatrix, SwitchesOnlyLampsInsideTheGridAndRepaintsOnlyOnAChange)
{
    OvalLampMatrix matrix (10, 2, juce::Colours::white, line);
    matrix.setSize (200, 40);
    // The counter watches lamp 5 itself and not the matrix, so it shows that the change repaints
    // that lamp once and that setting it again does not.
    RepaintCounter repaints (*matrix.getLamp (5));

    matrix.setLampOn (5, true);
    matrix.setLampOn (5, true);
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_TRUE (matrix.isLampOn (5));

    // Index 20 is the first past the end. An index wrapped round the grid would turn 25 into 5 and
    // 20 into 0, so reading each as off, and then checking all 20 lamps, shows that none is mapped
    // onto a real lamp.
    for (const auto index : { 20, 25, -1 })
    {
        matrix.setLampOn (index, true);
        EXPECT_FALSE (matrix.isLampOn (index));
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (matrix.isLampOn (i), i == 5);

    // No columns means no lamps even with 3 rows, and both the layout and the painting must avoid
    // dividing the width by zero.
    OvalLampMatrix empty (0, 3, juce::Colours::white, line);
    empty.setSize (30, 30);
    EXPECT_EQ (empty.getNumLamps(), 0);
    render (empty);
}
