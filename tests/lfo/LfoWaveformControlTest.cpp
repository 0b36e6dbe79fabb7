/*
 * Checks the LFO waveform display at three levels: the sample table it computes, the menu that
 * selects a waveform, and the pixels it paints. Waveforms 0 to 3 are computed from the rate, 4 to
 * 6 have fixed tables, and 7 to 37 are shown as pictures and leave the table alone. The helpers
 * build a display, set its rate and waveform, then copy the table or render it into an image for
 * comparison. Several tests depend on a new display starting at waveform 0.
 */
#include "controls/LfoWaveformControl.h"
#include "controls/NameTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Copies the table, so a snapshot stays as it was when a later setRate or setWaveform rewrites the
// display's own array.
std::vector<float> tableOf (const LfoWaveformControl& display)
{
    return { display.getTable(), display.getTable() + display.getTableSize() };
}

std::unique_ptr<LfoWaveformControl> displayWith (int waveform, float rate)
{
    // A juce::Component can't be copied or moved, hence the pointer. For waveform 0, which a new
    // display already has, setWaveform changes nothing and the table comes from setRate alone.
    auto display = std::make_unique<LfoWaveformControl>();
    display->setRate (rate);
    display->setWaveform (waveform, false);
    return display;
}

/** The number of strict local maxima and minima inside the table (ends excluded). */
std::pair<int, int> peaksAndTroughs (const std::vector<float>& values)
{
    int peaks = 0, troughs = 0;
    // Writing the bound as j + 1 < size() keeps an empty vector from wrapping the unsigned size.
    // Points with an equal neighbour count as neither peak nor trough.
    for (size_t j = 1; j + 1 < values.size(); ++j)
    {
        peaks += values[j] > values[j - 1] && values[j] > values[j + 1];
        troughs += values[j] < values[j - 1] && values[j] < values[j + 1];
    }
    return { peaks, troughs };
}
} // namespace

TEST (LfoWaveformTable, RateShapesAtRatePoint4ShowFourCycles)
{
    // Rate 0.4 gives four cycles over 512 points: a quarter cycle is 32 points.
    struct Case
    {
        int waveform;
        float atJ0, atJ32, atJ64, atJ96;
    };
    // The sawtooth falls by 1 over a half cycle of 64 points, so point 32 holds -32/64 = -0.5.
    // After the jump to +1 at point 64 it falls again, which gives 0.5 at point 96.
    const Case cases[] = {
        { 0, 0.0f, 1.0f, 0.0f, -1.0f },  // sine
        { 1, 0.0f, 1.0f, 0.0f, -1.0f },  // triangle: +1 a quarter cycle after its start at 0
        { 2, 0.0f, -0.5f, 1.0f, 0.5f },  // sawtooth: falls from 0, jumps to +1 at half a cycle
        { 3, 0.0f, 1.0f, -1.0f, -1.0f }, // square: 0 only at the very start
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (quorlan::lfoWaveformNames[c.waveform]);
        const auto display = displayWith (c.waveform, 0.4f);
        ASSERT_EQ (display->getTableSize(), 512);
        const auto* t = display->getTable();
        EXPECT_NEAR (t[0], c.atJ0, 1.0e-5);
        EXPECT_NEAR (t[32], c.atJ32, 1.0e-5);
        EXPECT_NEAR (t[64], c.atJ64, 1.0e-5);
        EXPECT_NEAR (t[96], c.atJ96, 1.0e-5);
    }

    // Just before the half cycle the sawtooth is near -1, the square still +1.
    EXPECT_NEAR (displayWith (2, 0.4f)->getTable()[63], -1.0f + 1.0f / 64.0f, 1.0e-5);
    EXPECT_EQ (displayWith (3, 0.4f)->getTable()[63], 1.0f);
}

TEST (LfoWaveformTable, RateZeroGivesFlatZeroForEveryRateShape)
{
    for (int waveform = 0; waveform < 4; ++waveform)
    {
        SCOPED_TRACE (waveform);
        LfoWaveformControl display;
        // Starting from a rate that draws a real curve means the zeros must come from recomputing
        // at rate 0, not from a table that was never filled.
        display.setRate (0.7f);
        display.setWaveform (waveform, false);
        display.setRate (0.0f);

        const auto values = tableOf (display);
        ASSERT_EQ (values.size(), 512u);
        for (auto v : values)
            ASSERT_EQ (v, 0.0f);
    }
}

TEST (LfoWaveformTable, FixedShapesHaveTheirOwnSizesAndRuns)
{
    // Run-length encodes a table: 1, 1, 0 becomes { 1, 2 }, { 0, 1 }. Exact float comparison works
    // because the steps are stored constants, not computed values.
    const auto runsOf = [] (const std::vector<float>& values)
    {
        std::vector<std::pair<float, int>> runs;
        for (auto v : values)
            if (!runs.empty() && runs.back().first == v)
                ++runs.back().second;
            else
                runs.push_back ({ v, 1 });
        return runs;
    };

    const auto randomSampleAndHold = tableOf (*displayWith (4, 0.5f));
    ASSERT_EQ (randomSampleAndHold.size(), 100u);
    const float steps[] = { 0.2f, 0.0f, -1.0f, -0.2f, 0.0f, 1.0f, -0.2f, 0.6f, 0.95f, -0.4f };
    // Ten steps of ten points each; integer division picks the step, so point 37 reads steps[3],
    // which is -0.2.
    for (int j = 0; j < 100; ++j)
        EXPECT_EQ (randomSampleAndHold[(size_t) j], steps[j / 10]) << "at " << j;

    // The run lengths add up to 115 points, so this table's size differs from the 512 of the rate
    // shapes and the 100 of waveform 4.
    const std::vector<std::pair<float, int>> timeRuns = {
        { 1.0f, 20 }, { 0.0f, 10 }, { 1.0f, 40 }, { 0.0f, 5 }, { 1.0f, 20 }, { 0.0f, 20 }
    };
    EXPECT_EQ (runsOf (tableOf (*displayWith (5, 0.5f))), timeRuns);

    EXPECT_EQ (tableOf (*displayWith (6, 0.5f)),
               (std::vector<float>{ 0.0f, 1.0f, 0.2f, 0.1f, 0.0f }));
}

TEST (LfoWaveformTable, PicturedWaveformsKeepWhatTheTableHeld)
{
    for (int waveform : { 7, 13, 14, 21, 22, 37 })
    {
        SCOPED_TRACE (waveform);
        // Waveform 5 gives a table that no rate shape could produce, so a stray recomputation
        // would show up as a change of size or values.
        auto display = displayWith (5, 0.3f);
        const auto before = tableOf (*display);
        const auto* array = display->getTable();

        EXPECT_TRUE (display->setWaveform (waveform, false));
        EXPECT_EQ (tableOf (*display), before);
        // The address must stay the same too: a picture may not reallocate the table, even with
        // equal contents.
        EXPECT_EQ (display->getTable(), array);

        display->setRate (0.9f);
        EXPECT_EQ (tableOf (*display), before);
    }
}

TEST (LfoWaveformTable, SetRateClampsAndRecomputesOnlyTheRateShapes)
{
    LfoWaveformControl display;
    display.setRate (1.5f);
    EXPECT_EQ (display.getRate(), 1.0f);
    display.setRate (-0.5f);
    EXPECT_EQ (display.getRate(), 0.0f);
    // NaN compares false with everything, so a clamp built from plain comparisons could let it
    // through. The rate must still end up in 0 to 1.
    display.setRate (std::nanf (""));
    EXPECT_EQ (display.getRate(), 0.0f);

    // A rate that arrives while the random sample-and-hold shows leaves its table alone but is
    // kept: the sine drawn later has that rate's cycles.
    display.setWaveform (4, false);
    const auto randomTable = tableOf (display);
    display.setRate (0.25f);
    EXPECT_EQ (display.getRate(), 0.25f);
    EXPECT_EQ (tableOf (display), randomTable);

    display.setWaveform (0, false);
    const auto sine = tableOf (display);
    ASSERT_EQ (sine.size(), 512u);
    // Rate 0.25 gives 2.5 cycles. Point 51 is at 51 * 2.5 / 512 = 0.249 cycles, close to the first
    // crest, and point 511 is just short of the final half cycle.
    for (int j : { 0, 20, 51, 300, 511 })
        EXPECT_NEAR (sine[(size_t) j],
                     std::sin (2.0 * juce::MathConstants<double>::pi * j * 2.5 / 512), 1.0e-5)
            << "at " << j;

    // While a rate shape shows, every new rate recomputes it at once.
    display.setRate (0.1f);
    EXPECT_NEAR (display.getTable()[128], 1.0f, 1.0e-5); // one cycle: its crest at a quarter
}

TEST (LfoWaveformTable, RatePoint35ShowsThreeAndAHalfCycles)
{
    // 3.5 cycles: four crests and three troughs, ending just above 0 on the way down; the
    // sawtooth jumps three times and ends near -1.
    for (int waveform : { 0, 1 })
    {
        SCOPED_TRACE (waveform);
        // The last point lies at 511 * 3.5 / 512 = 3.493 cycles, just before a downward zero
        // crossing. The sine is about 0.043 there and the triangle about 0.027, hence the limits
        // of 0 and 0.1 below.
        const auto values = tableOf (*displayWith (waveform, 0.35f));
        EXPECT_EQ (peaksAndTroughs (values), std::make_pair (4, 3));
        EXPECT_GT (values.back(), 0.0f);
        EXPECT_LT (values.back(), 0.1f);
    }

    // Counts neighbouring points that differ by at least minimumStep. With 1.5, the sawtooth's
    // slope of about 0.014 per point is ignored and its jump of nearly 2 is counted.
    const auto countJumps = [] (const std::vector<float>& values, float minimumStep)
    {
        int jumps = 0;
        for (size_t j = 1; j < values.size(); ++j)
            jumps += std::abs (values[j] - values[j - 1]) >= minimumStep;
        return jumps;
    };

    const auto saw = tableOf (*displayWith (2, 0.35f));
    EXPECT_EQ (countJumps (saw, 1.5f), 3);
    EXPECT_LT (saw.back(), -0.9f);

    // Square: 0, then seven half cycles, +1 first and +1 last.
    const auto square = tableOf (*displayWith (3, 0.35f));
    // Seven half cycles have six changes of sign between them. The opening step from 0 to +1 is
    // only 1 high and stays below the threshold.
    EXPECT_EQ (countJumps (square, 1.5f), 6);
    EXPECT_EQ (square[1], 1.0f);
    EXPECT_EQ (square.back(), 1.0f);
}

TEST (LfoWaveformControlTest, SetWaveformToTheCurrentIndexDoesNothing)
{
    LfoWaveformControl display;
    int calls = 0;
    display.onChange = [&calls] (int) { ++calls; };

    // The return value tells whether the index changed; the second argument decides whether
    // onChange is called for a change. Index 0 is already current, so even a call that asks for
    // notification stays silent.
    EXPECT_FALSE (display.setWaveform (0, true));
    EXPECT_FALSE (display.setWaveform (0, false));
    EXPECT_EQ (calls, 0);

    EXPECT_TRUE (display.setWaveform (9, false));
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (display.getWaveform(), 9);

    std::vector<int> reported;
    display.onChange = [&reported] (int i) { reported.push_back (i); };
    EXPECT_TRUE (display.setWaveform (2, true));
    EXPECT_FALSE (display.setWaveform (2, true));
    EXPECT_EQ (reported, std::vector<int> ({ 2 }));
}

TEST (LfoWaveformMenu, HasFourSubMenusOfTheGroupsWithTheCurrentTicked)
{
    struct Group
    {
        const char* name;
        int first, count;
    };
    // The groups are contiguous and cover 0 to 37: each first index is the previous first plus its
    // count, ending at 22 + 16 = 38 waveforms.
    const Group groups[] = {
        { "Basic", 0, 7 }, { "Sequence", 7, 7 }, { "Alternating", 14, 8 }, { "Tuned", 22, 16 }
    };

    for (int current : { 0, 9, 21, 37 })
    {
        SCOPED_TRACE (current);
        juce::PopupMenu menu;
        buildLfoWaveformMenu (menu, current);

        // The iterator starts before the first item, so next() has to succeed before getItem() is
        // used.
        juce::PopupMenu::MenuItemIterator top (menu);
        for (const auto& group : groups)
        {
            SCOPED_TRACE (group.name);
            ASSERT_TRUE (top.next());
            const auto& item = top.getItem();
            EXPECT_EQ (item.text, group.name);
            EXPECT_TRUE (item.isEnabled);
            ASSERT_NE (item.subMenu, nullptr);

            juce::PopupMenu::MenuItemIterator entries (*item.subMenu);
            int index = group.first;
            while (entries.next())
            {
                const auto& entry = entries.getItem();
                // Item IDs are the waveform index plus one, because a PopupMenu returns 0 when it
                // is dismissed without a choice. Waveform 9 therefore has ID 10.
                EXPECT_EQ (entry.itemID, index + 1);
                EXPECT_EQ (entry.text, quorlan::lfoWaveformNames[index]);
                EXPECT_TRUE (entry.isEnabled);
                EXPECT_EQ (entry.isTicked, index == current);
                EXPECT_EQ (entry.subMenu, nullptr);
                ++index;
            }
            EXPECT_EQ (index - group.first, group.count);
        }
        EXPECT_FALSE (top.next());
    }
}

TEST (LfoWaveformMenu, OnlyAnotherWaveformChangesTheDisplayAndReportsOnce)
{
    LfoWaveformControl display;
    std::vector<int> reported;
    display.onChange = [&reported] (int i) { reported.push_back (i); };

    // Without a builder a click offers nothing.
    EXPECT_EQ (display.buildMenu().getNumItems(), 0);

    display.menuBuilder = buildLfoWaveformMenu;
    display.setRate (0.4f);
    display.setWaveform (4, false);
    EXPECT_EQ (display.buildMenu().getNumItems(), 4);

    // A result r stands for waveform r - 1. Here 0 is a dismissed menu, 5 is waveform 4 that
    // already shows, and -3, 39 and 1000 lie outside the valid IDs 1 to 38.
    for (int ignored : { 0, 5, -3, 39, 1000 })
    {
        SCOPED_TRACE (ignored);
        display.handleMenuResult (ignored);
        EXPECT_EQ (display.getWaveform(), 4);
        EXPECT_EQ (display.getTableSize(), 100);
    }
    EXPECT_TRUE (reported.empty());

    display.handleMenuResult (1);
    EXPECT_EQ (reported, std::vector<int> ({ 0 }));
    EXPECT_EQ (display.getWaveform(), 0);
    ASSERT_EQ (display.getTableSize(), 512);
    // The rate of 0.4 set while waveform 4 was showing is used now: four cycles put the first sine
    // crest at point 32.
    EXPECT_NEAR (display.getTable()[32], 1.0f, 1.0e-5);

    display.handleMenuResult (38);
    EXPECT_EQ (reported, std::vector<int> ({ 0, 37 }));
}

TEST (LfoWaveformTuned, KeyboardAndNotesStayInsideTheDisplay)
{
    struct Case
    {
        int width, height;
        float keyboardHeight;
    };
    // The keyboard takes the height left inside two 6-pixel insets, up to 60: a height of 26 gives
    // 14, 40 gives 28, and both 72 and 100 give 60. Its width keeps the ratio 40 to 60.
    const Case cases[] = {
        { 130, 72, 60.0f }, { 130, 100, 60.0f }, { 62, 26, 14.0f }, { 200, 40, 28.0f }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto layout = LfoWaveformControl::tunedLayout (c.width, c.height);
        EXPECT_EQ (layout.keyboard.getPosition(), juce::Point<float> (6.0f, 6.0f));
        EXPECT_FLOAT_EQ (layout.keyboard.getHeight(), c.keyboardHeight);
        EXPECT_FLOAT_EQ (layout.keyboard.getWidth(), c.keyboardHeight * 40.0f / 60.0f);
        EXPECT_GT (layout.notes.getX(), layout.keyboard.getRight());
        EXPECT_FLOAT_EQ (layout.notes.getRight(), (float) c.width - 6.0f);
        EXPECT_LE (layout.notes.getBottom(), (float) c.height - 6.0f);
    }

    // At the panel's size the notes begin 20 pixels right of the keyboard shown 1:1.
    const auto panel = LfoWaveformControl::tunedLayout (130, 72);
    // The inset of 6, a keyboard width of 40 and a gap of 20 make 66. The right inset ends the
    // notes at 130 - 6 = 124, which leaves a width of 58.
    EXPECT_FLOAT_EQ (panel.notes.getX(), 66.0f);
    EXPECT_FLOAT_EQ (panel.notes.getWidth(), 58.0f);

    // Too narrow for notes: none are drawn beyond the right inset.
    EXPECT_EQ (LfoWaveformControl::tunedLayout (40, 72).notes.getWidth(), 0.0f);
}

namespace
{
juce::Image pictureOf (int waveform, float rate, int width = 130, int height = 72)
{
    LfoWaveformControl display;
    display.setRate (rate);
    display.setWaveform (waveform, false);
    display.setSize (width, height);
    // The image starts fully transparent, so a pixel's alpha shows whether the display painted
    // there. The component needs no window, but it must have its size before it is painted.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    display.paintEntireComponent (g, false);
    return image;
}

/** The first and last rows holding a clearly painted pixel; (-1, -1) for an empty picture. */
std::pair<int, int> paintedRows (const juce::Image& image)
{
    // The break leaves only the inner loop: one painted pixel settles a row, and scanning goes on
    // so that last ends at the lowest such row. Faint antialiased edges, with alpha of 128 or
    // less, don't count.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { first, last };
}

// Loops over the size of a only, so both images must have the same size, as pictures made with
// pictureOf's default size do.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (LfoWaveformPicture, CurvesSpanTheirRangeBetweenTheInsets)
{
    // In a 72-pixel display the curves run between rows 6 and 66. The time sample-and-hold and
    // the piano envelope put 0 on the bottom edge; a sine of -1 to +1 fills the same rows, and
    // the random sample-and-hold, with its lowest step at -1, reaches the bottom too.
    struct Case
    {
        int waveform;
        float rate;
        int top, bottom;
    };
    // The square at rate 0 is a flat zero, halfway between 6 and 66 at y = 36, so its line covers
    // the rows on either side of that edge. The one-row tolerance absorbs antialiasing.
    const Case cases[] = { { 0, 0.4f, 5, 66 },
                           { 5, 0.0f, 5, 66 },
                           { 6, 0.0f, 5, 66 },
                           { 4, 0.0f, 5, 66 },
                           { 3, 0.0f, 35, 36 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.waveform);
        const auto [top, bottom] = paintedRows (pictureOf (c.waveform, c.rate));
        EXPECT_NEAR (top, c.top, 1);
        EXPECT_NEAR (bottom, c.bottom, 1);
    }
}

TEST (LfoWaveformPicture, EachPicturedGroupSharesOnePicture)
{
    struct Group
    {
        int first, last;
    };
    for (const auto& group : { Group{ 7, 13 }, Group{ 14, 21 }, Group{ 22, 37 } })
    {
        SCOPED_TRACE (group.first);
        const auto reference = pictureOf (group.first, 0.5f);
        // The reference uses rate 0.5 and the others 0.1, so equal pixels also show that the rate
        // has no influence on a picture.
        for (int waveform = group.first + 1; waveform <= group.last; ++waveform)
            EXPECT_TRUE (samePixels (pictureOf (waveform, 0.1f), reference)) << waveform;
    }

    EXPECT_FALSE (samePixels (pictureOf (7, 0.5f), pictureOf (14, 0.5f)));
    EXPECT_FALSE (samePixels (pictureOf (14, 0.5f), pictureOf (22, 0.5f)));

    // An index that names no waveform draws nothing.
    EXPECT_EQ (paintedRows (pictureOf (38, 0.5f)), std::make_pair (-1, -1));
    // A new display shows a sine, so an empty picture means setWaveform took the out-of-range
    // index and painting coped with it. handleMenuResult, in contrast, filters such values out.
    EXPECT_EQ (paintedRows (pictureOf (-1, 0.5f)), std::make_pair (-1, -1));
}
