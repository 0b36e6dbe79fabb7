/*
 * Divides the component's bounds into cells and keeps their lit flags, while drawing the cells is
 * left to subclasses. The cell size, the hit test and the grid lines all start from getGridArea,
 * so they agree with each other, and it is worked out anew on each call, so a resize or a changed
 * inset needs no layout step. The paint helpers are separate so that a subclass can put its cells
 * between them.
 */
#include "widgets/CellGridComponent.h"

// Negative counts become 0. The number of flags is independent of rows times columns, so index
// checks go by the flags.
CellGridComponent::CellGridComponent (int numRows, int numColumns, int numCells,
                                      juce::Colour background, juce::Colour outline,
                                      juce::Colour grid, juce::Font fontToUse)
    : backgroundColour (background)
    , outlineColour (outline)
    , gridColour (grid)
    , font (fontToUse)
    , rows (juce::jmax (0, numRows))
    , columns (juce::jmax (0, numColumns))
    , lit ((size_t) juce::jmax (0, numCells), false)
{
}

void CellGridComponent::setCellLit (int index, bool shouldBeLit)
{
    if (!juce::isPositiveAndBelow (index, getNumCells()) || lit[(size_t) index] == shouldBeLit)
        return;

    lit[(size_t) index] = shouldBeLit;
    repaint();
}

void CellGridComponent::setAllCellsLit (bool shouldBeLit)
{
    std::fill (lit.begin(), lit.end(), shouldBeLit);
    repaint();
}

bool CellGridComponent::isCellLit (int index) const
{
    return juce::isPositiveAndBelow (index, getNumCells()) && lit[(size_t) index];
}

// Does not repaint, unlike the public setters, so the caller has to. An index such as -1 matches
// no cell and clears them all.
void CellGridComponent::lightOnly (int index)
{
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = (int) i == index;
}

juce::Rectangle<int> CellGridComponent::getOuterArea() const
{
    auto area = getLocalBounds();

    // A rounded outline is stroked centred on its path; the spare pixel keeps its outer half
    // inside the component.
    if (cornerSize != 0.0f)
        area = { area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
                 juce::jmax (0, area.getHeight() - 2) };

    return area;
}

juce::Rectangle<int> CellGridComponent::getGridArea() const
{
    auto area = getOuterArea();
    // The sign of an inset picks the side: 10 trims the left, -10 the right. Limiting it to the
    // area keeps the size from going negative.
    const auto dx = juce::jmin (std::abs (insetX), area.getWidth());
    const auto dy = juce::jmin (std::abs (insetY), area.getHeight());

    if (insetX > 0)
        area.removeFromLeft (dx);
    else
        area.removeFromRight (dx);

    if (insetY > 0)
        area.removeFromTop (dy);
    else
        area.removeFromBottom (dy);

    return area;
}

int CellGridComponent::getCellWidth() const
{
    return columns > 0 ? getGridArea().getWidth() / columns : 0;
}

int CellGridComponent::getCellHeight() const
{
    return rows > 0 ? getGridArea().getHeight() / rows : 0;
}

std::optional<CellGridComponent::Cell> CellGridComponent::cellAt (juce::Point<int> position) const
{
    const auto area = getGridArea();
    const auto cw = getCellWidth();
    const auto ch = getCellHeight();

    // The size checks also guard the divisions below.
    if (!area.contains (position) || cw <= 0 || ch <= 0)
        return std::nullopt;

    // Leftover pixels would give an index one too high: with 10 columns in 103 pixels, x = 102
    // gives 10, which is limited to 9.
    return Cell{ juce::jmin ((position.y - area.getY()) / ch, rows - 1),
                 juce::jmin ((position.x - area.getX()) / cw, columns - 1) };
}

void CellGridComponent::paintBackground (juce::Graphics& g) const
{
    if (backgroundColour.isTransparent())
        return;

    g.setColour (backgroundColour);

    if (cornerSize != 0.0f)
        g.fillRoundedRectangle (getOuterArea().toFloat(), cornerSize);
    else
        g.fillRect (getOuterArea());
}

void CellGridComponent::paintGridLines (juce::Graphics& g, bool withVerticalLines) const
{
    if (gridColour.isTransparent())
        return;

    const auto area = getGridArea();
    const auto cw = getCellWidth();
    const auto ch = getCellHeight();
    const auto left = (float) area.getX();
    const auto right = (float) area.getRight();
    const auto top = (float) area.getY();
    const auto bottom = (float) area.getBottom();

    g.setColour (gridColour);

    for (int k = drawTopLine ? 0 : 1; k <= (drawBottomLine ? rows : rows - 1); ++k)
        g.drawHorizontalLine (area.getY() + k * ch, left, right);

    if (!withVerticalLines)
        return;

    for (int k = drawLeftLine ? 0 : 1; k <= (drawRightLine ? columns : columns - 1); ++k)
        g.drawVerticalLine (area.getX() + k * cw, top, bottom);
}

void CellGridComponent::paintOutline (juce::Graphics& g) const
{
    if (outlineColour.isTransparent())
        return;

    g.setColour (outlineColour);

    if (cornerSize != 0.0f)
        g.drawRoundedRectangle (getOuterArea().toFloat(), cornerSize, 1.0f);
    else
        g.drawRect (getOuterArea(), 1);
}
