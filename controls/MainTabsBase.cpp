/*
 * Draws a tab in one of two forms chosen by its toggle state, and supplies the geometry that
 * places captions and dividers on it. The dividers and captions derive from the current size at
 * each call, so no layout is stored.
 */
#include "controls/MainTabsBase.h"

#include "widgets/Palette.h"

MainTabsBase::MainTabsBase (juce::String name, juce::Component& page)
    : TabButton (radioGroup, std::move (name), &page)
{
}

juce::ValueTree MainTabsBase::sectionOf (const juce::ValueTree& tree, const juce::Identifier& type)
{
    if (tree.hasType (type))
        return tree;

    return tree.getChildWithName (type);
}

void MainTabsBase::makeTabOutline (juce::Path& path, juce::Rectangle<float> r, bool openOnRight)
{
    const auto right = r.getRight() - (openOnRight ? 2.0f : 0.0f);
    const auto x = r.getX();
    const auto y = r.getY();
    const auto bottom = r.getBottom();

    path.startNewSubPath (right, y);
    path.lineTo (x + 5.0f, y);
    // Control points 2.25 from the corner make the curve close to a quarter circle of radius 5.
    path.cubicTo (x + 2.25f, y, x, y + 2.25f, x, y + 5.0f);
    path.lineTo (x, bottom - 5.0f);
    path.cubicTo (x, bottom - 2.25f, x + 2.25f, bottom, x + 5.0f, bottom);
    path.lineTo (right, bottom);

    if (!openOnRight)
        path.closeSubPath();
}

void MainTabsBase::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds();
    const juce::Rectangle<float> r ((float) bounds.getX() + 1.0f, (float) bounds.getY() + 2.0f,
                                    (float) juce::jmax (0, bounds.getWidth() - 2),
                                    (float) juce::jmax (0, bounds.getHeight() - 4));

    if (getToggleState())
    {
        // Two paths are needed: the closed one fills up to the right edge, while the open one
        // keeps the stroke from drawing a line between tab and page.
        juce::Path fill;
        makeTabOutline (fill, r, false);
        g.setColour (Palette::accentBlue);
        g.fillPath (fill);

        juce::Path outline;
        makeTabOutline (outline, r, true);
        g.setColour (Palette::textBright);
        g.strokePath (outline, juce::PathStrokeType (1.0f));
        return;
    }

    g.setColour (Palette::textBright);
    g.drawRoundedRectangle (r.withWidth (r.getWidth() - 5.0f), 5.0f, 1.0f);
}

void MainTabsBase::paintColumnDivider (juce::Graphics& g) const
{
    // Falls just left of the column's end: a tab 119 wide has its divider at 38 and a column width
    // of 39.
    const auto x = (int) (0.35 * (juce::jmax (0, getWidth() - 4) - 5));
    g.setColour (Palette::textDim);
    g.drawVerticalLine (x, 2.0f, (float) (2 + getInnerHeight()));
}

void MainTabsBase::paintRowDivider (juce::Graphics& g, int y) const
{
    g.setColour (Palette::textDim);
    g.drawHorizontalLine (y, 2.0f, (float) (getWidth() - 12));
}

juce::Rectangle<int> MainTabsBase::captionBounds (int top, int height) const
{
    // Leaves 11 pixels to the left of the caption and 9 to its right within the column.
    return { 11, top, juce::jmax (0, getColumnWidth() - 20), height };
}
