/*
 * Lays text cells out in a grid whose first row may be one wide cell. Texts and disabled flags are
 * kept here, while the lit flags and the grid geometry come from the base class. cellIndexAt turns
 * a point into a cell index and paint turns each index back into a place, so both must keep the
 * same numbering. The colours are read through the caller's pointer at each paint.
 */
#include "widgets/TextIndicatorMatrix.h"

namespace
{
int cellCount (int rows, int columns, bool firstRowSingle)
{
    if (rows <= 0 || columns <= 0)
        return 0;

    // With 3 rows of 4 columns, a single first row gives 4 × 2 + 1 = 9 cells instead of 12.
    return firstRowSingle ? columns * (rows - 1) + 1 : rows * columns;
}

juce::Rectangle<int> withoutPadding (juce::Rectangle<int> cell, int padX, int padY)
{
    return { cell.getX() + padX, cell.getY() + padY, juce::jmax (0, cell.getWidth() - 2 * padX),
             juce::jmax (0, cell.getHeight() - 2 * padY) };
}
} // namespace

TextIndicatorMatrix::TextIndicatorMatrix (int numRows, int numColumns, bool singleFirstRow,
                                          const char* const* cellTexts, const juce::Colour* colours,
                                          juce::Colour background, juce::Colour outline,
                                          juce::Colour grid, juce::Font fontToUse)
    : CellGridComponent (numRows, numColumns, cellCount (numRows, numColumns, singleFirstRow),
                         background, outline, grid, fontToUse)
    , firstRowSingle (singleFirstRow)
    , cellColours (colours)
    , disabled (lit.size(), false)
{
    // Reading stops at the last cell or the first null entry, so a list with fewer entries than
    // cells must end with a null.
    if (cellTexts != nullptr)
        for (int i = 0; i < getNumCells() && cellTexts[i] != nullptr; ++i)
            texts.add (juce::String::fromUTF8 (cellTexts[i]));
}

void TextIndicatorMatrix::setCellDisabled (int index, bool shouldBeDisabled)
{
    if (!juce::isPositiveAndBelow (index, getNumCells())
        || disabled[(size_t) index] == shouldBeDisabled)
        return;

    disabled[(size_t) index] = shouldBeDisabled;
    repaint();
}

bool TextIndicatorMatrix::isCellDisabled (int index) const
{
    return juce::isPositiveAndBelow (index, getNumCells()) && disabled[(size_t) index];
}

int TextIndicatorMatrix::cellIndexAt (juce::Point<int> position) const
{
    const auto cell = cellAt (position);
    if (!cell)
        return -1;

    if (!firstRowSingle)
        return cell->row * columns + cell->column;

    // The whole top row is cell 0; below it, with 4 columns, row 2 and column 1 give 1 × 4 + 1 + 1
    // = 6.
    return cell->row == 0 ? 0 : (cell->row - 1) * columns + cell->column + 1;
}

void TextIndicatorMatrix::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintGridLines (g, !firstRowSingle);

    if (cellColours != nullptr)
    {
        const auto area = getGridArea();
        const auto cw = getCellWidth();
        const auto ch = getCellHeight();
        g.setFont (font);

        for (int index = 0; index < texts.size(); ++index)
        {
            const auto i = (size_t) index;
            // Disabled wins over lit, so a lit cell that is disabled shows the third colour.
            g.setColour (cellColours[disabled[i] ? 2 : (lit[i] ? 1 : 0)]);

            if (firstRowSingle && index == 0)
            {
                g.drawText (texts[index],
                            withoutPadding ({ area.getX(), area.getY(), area.getWidth(), ch },
                                            cellPaddingX, cellPaddingY),
                            juce::Justification::centred, true);
                continue;
            }

            // Reverses the numbering of cellIndexAt by counting the top row as a full one: with 4
            // columns, index 6 becomes slot 9, which is row 2, column 1.
            const auto slot = firstRowSingle ? index - 1 + columns : index;
            const auto row = slot / columns;
            const auto column = slot % columns;
            g.drawText (
                texts[index],
                withoutPadding ({ area.getX() + column * cw, area.getY() + row * ch, cw, ch },
                                cellPaddingX, cellPaddingY),
                juce::Justification::centredLeft, true);
        }
    }

    // Comes last so that the outline lies over the cells' text.
    paintOutline (g);
}
