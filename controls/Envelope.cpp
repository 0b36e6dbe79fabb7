#include "controls/Envelope.h"

#include "widgets/Palette.h"

#include <cmath>

namespace quorlan
{
namespace
{
const juce::Colour curveColour (0xffffa500);

/** Adds the points of one curved stage from (x0, y0) towards (x1, y1): one point per whole pixel
    column crossed, the i-th at u = i / (x1 - x0), bent by u^exponent. u is accumulated the way
    the synthesizer's own drawing does it, and clamped because a stage that crosses a pixel
    boundary while narrower than one pixel would otherwise give u well above 1. */
void addCurvedStage (juce::Path& path, float x0, float x1, float yStart, float yDelta,
                     float exponent)
{
    const auto span = x1 - x0;
    if (!(span > 0.0f) || (int) x1 == (int) x0)
        return;

    const auto points = (int) x1 - (int) x0;
    const auto step = 1.0f / span;
    float u = 0.0f;
    for (int i = 1; i <= points; ++i)
    {
        u += step;
        const auto uc = juce::jlimit (0.0f, 1.0f, u);
        path.lineTo (x0 + span * uc, yStart + std::pow (uc, exponent) * yDelta);
    }
}

float curveExponent (float curve)
{
    return curve * 0.75f + 0.25f;
}

/** The stage fraction of a mouse x: 0 before the stage start, 1 from a quarter width on. With no
    width the answer is only ever 0 or 1. */
float stageFraction (float mouseX, float stageStart, float quarter)
{
    if (mouseX < stageStart)
        return 0.0f;
    if (mouseX >= stageStart + quarter)
        return 1.0f;
    return (mouseX - stageStart) / quarter;
}
} // namespace

Envelope::Envelope() = default;

void Envelope::setShape (const EnvelopeShape& newShape)
{
    for (int i = 0; i < EnvelopeShape::numFields; ++i)
    {
        const auto v = *newShape.field (i);
        if (!std::isnan (v))
            *shape.field (i) = juce::jlimit (0.0f, 1.0f, v);
    }
    updatePath();
}

juce::Rectangle<float> Envelope::getHandleBounds (int index) const
{
    if (index < 0 || index >= EnvelopeShape::numFields)
        return {};
    return handles[(size_t) index];
}

Envelope::Geometry Envelope::computeGeometry() const
{
    const auto bounds = getLocalBounds().toFloat();
    Geometry g{};
    g.left = bounds.getX() + margin;
    g.top = bounds.getY() + margin;
    g.width = juce::jmax (bounds.getWidth() - 2.0f * margin, 0.0f);
    g.height = juce::jmax (bounds.getHeight() - 2.0f * margin, 0.0f);
    g.bottom = g.top + g.height;
    g.quarter = g.width * 0.25f;
    g.attackEnd = g.left + g.quarter * shape.attack;
    g.decayEnd = g.attackEnd + g.quarter * shape.decay;
    g.sustainEnd = g.decayEnd + g.quarter;
    g.releaseEnd = g.sustainEnd + g.quarter * shape.release;
    g.decayLevel = g.top + g.height * (1.0f - shape.sustainLevel);
    g.sustainEndLevel =
        g.top
        + g.height
              * juce::jlimit (0.0f, 1.0f,
                              (1.0f - shape.sustainLevel) + 0.3f * shape.sustainTilt - 0.15f);
    return g;
}

void Envelope::updatePath()
{
    const auto g = computeGeometry();

    path.clear();
    path.startNewSubPath (g.left, g.bottom);
    addCurvedStage (path, g.left, g.attackEnd, g.bottom, -g.height,
                    curveExponent (shape.attackCurve));
    path.lineTo (g.attackEnd, g.top);
    addCurvedStage (path, g.attackEnd, g.decayEnd, g.top, g.decayLevel - g.top,
                    curveExponent (shape.decayCurve));
    path.lineTo (g.decayEnd, g.decayLevel);
    path.lineTo (g.sustainEnd, g.sustainEndLevel);
    path.lineTo (g.releaseEnd, g.bottom);

    const auto handleAt = [] (float x, float y) {
        return juce::Rectangle<float> (handleSize, handleSize).withCentre ({ x, y });
    };
    handles.fill ({});
    handles[EnvelopeShape::attackField] = handleAt (g.attackEnd, g.top);
    handles[EnvelopeShape::decayField] = handleAt (g.decayEnd, g.decayLevel);
    handles[EnvelopeShape::releaseField] = handleAt (g.releaseEnd, g.bottom);

    repaint();
}

bool Envelope::handleContains (juce::Rectangle<float> handle, juce::Point<float> p)
{
    // Left and top edges belong to the handle, right and bottom edges do not.
    return p.x >= handle.getX() && p.y >= handle.getY() && p.x < handle.getRight()
           && p.y < handle.getBottom();
}

void Envelope::mouseMove (const juce::MouseEvent& e)
{
    hover = e.position;
    repaint();
}

void Envelope::mouseEnter (const juce::MouseEvent&)
{
    hover = { -1.0f, -1.0f };
    repaint();
}

void Envelope::mouseExit (const juce::MouseEvent&)
{
    hover = { -1.0f, -1.0f };
    repaint();
}

void Envelope::enabledMouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    hover = e.position;

    // From the release end down, so that where handles meet the later stage is picked up: a
    // zero decay puts the decay handle on the attack handle, and only the decay handle can then
    // pull the two apart.
    selectedHandle = -1;
    for (int i = EnvelopeShape::numFields; --i >= 0;)
    {
        if (handleContains (handles[(size_t) i], e.position))
        {
            selectedHandle = i;
            break;
        }
    }
    repaint();
}

void Envelope::enabledMouseDrag (const juce::MouseEvent& e)
{
    hover = e.position;
    if (selectedHandle < 0)
        return;

    const auto g = computeGeometry();
    const auto mx = e.position.x;
    const auto my = e.position.y;

    switch (selectedHandle)
    {
        case EnvelopeShape::attackField:
            shape.attack = stageFraction (mx, g.left, g.quarter);
            break;
        case EnvelopeShape::decayField:
            shape.decay = stageFraction (mx, g.attackEnd, g.quarter);
            if (my < g.top)
                shape.sustainLevel = 1.0f;
            else if (my >= g.top + g.height)
                shape.sustainLevel = 0.0f;
            else
                shape.sustainLevel = 1.0f - (my - g.top) / g.height;
            break;
        case EnvelopeShape::releaseField:
            shape.release = stageFraction (mx, g.sustainEnd, g.quarter);
            break;
        default:
            return;
    }

    if (onChange != nullptr)
        onChange();

    updatePath();
}

void Envelope::enabledMouseUp (const juce::MouseEvent&)
{
    dragging = false;
    selectedHandle = -1;
    repaint();
}

void Envelope::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::darkGrey);
    g.fillRoundedRectangle (bounds, 4.0f);

    const auto geometry = computeGeometry();
    g.setColour (Palette::lightGrey);
    const auto gridStep = geometry.width * 0.125f;
    auto x = geometry.left;
    for (int k = 0; k <= 8; ++k)
    {
        g.drawLine (x, 0.0f, x, bounds.getHeight(), 1.0f);
        x += gridStep;
    }

    g.setColour (curveColour.withAlpha (0.25f));
    g.fillPath (path);
    g.setColour (curveColour);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));

    for (const auto& handle : handles)
    {
        if (!(handle.getWidth() > 0.0f && handle.getHeight() > 0.0f))
            continue;

        g.setColour (curveColour);
        g.fillRect (handle);
        if (!dragging)
        {
            g.setColour (Palette::darkGrey);
            g.fillRect (handle.reduced (2.0f));
        }
        if (handleContains (handle, hover))
        {
            g.setColour (curveColour.darker (0.4f));
            g.drawRect (handle.expanded (5.0f), 2.0f);
        }
    }
}

void Envelope::resized()
{
    updatePath();
}
} // namespace quorlan
