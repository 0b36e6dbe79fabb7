#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/** What the numeric and text cell matrices share: the grid area with its rounding and insets,
    the cell size, the background, grid lines and outline, and one lit flag per cell. Cells are laid
   out row by row; the pixels left over when the area is not a multiple of the cell size belong to
   the last column and row. */
class CellGridComponent : public juce::Component
{
public:
    CellGridComponent (int rows, int columns, int numCells, juce::Colour backgroundColour,
                       juce::Colour outlineColour, juce::Colour gridColour, juce::Font font);

    int getNumCells() const noexcept { return (int) lit.size(); }

    /** Repaints only on a change; an index outside the grid is ignored. */
    void setCellLit (int index, bool shouldBeLit);
    void setAllCellsLit (bool shouldBeLit);
    bool isCellLit (int index) const;

    int getRows() const noexcept { return rows; }
    int getColumns() const noexcept { return columns; }

    /** The local bounds, less 1 pixel on every side when the corners are rounded. */
    juce::Rectangle<int> getOuterArea() const;
    /** The outer area less the insets: where the cells lie. */
    juce::Rectangle<int> getGridArea() const;
    int getCellWidth() const;
    int getCellHeight() const;

    struct Cell
    {
        int row = 0;
        int column = 0;
    };

    /** The cell under a local point; none outside the grid area or when the cells have no size. */
    std::optional<Cell> cellAt (juce::Point<int> position) const;

    float cornerSize = 5.0f;
    int insetX = 0;
    int insetY = 0;
    bool drawLeftLine = false;
    bool drawRightLine = false;
    bool drawTopLine = false;
    bool drawBottomLine = false;

    /** Transparent colours are not drawn. */
    juce::Colour backgroundColour;
    juce::Colour outlineColour;
    juce::Colour gridColour;
    juce::Font font;

protected:
    void paintBackground (juce::Graphics& g) const;
    void paintGridLines (juce::Graphics& g, bool withVerticalLines) const;
    void paintOutline (juce::Graphics& g) const;

    /** Lights exactly one cell, or none when the index is outside the grid. */
    void lightOnly (int index);

    const int rows;
    const int columns;
    std::vector<bool> lit;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CellGridComponent)
};
