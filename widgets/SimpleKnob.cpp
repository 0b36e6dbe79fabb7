#include "widgets/SimpleKnob.h"

#include "widgets/Palette.h"

#include <cmath>

namespace
{
/** The knob's value, telling the slider of a change at once. The framework's own value source
    tells it later, through one posted message per knob that moved; a patch dump moves every
    knob, and the slider only reads the value back, which it already holds. */
class ImmediateValueSource final : public juce::Value::ValueSource
{
public:
    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        if (newValue.equalsWithSameType (value))
            return;
        value = newValue;
        sendChangeMessage (true);
    }

private:
    juce::var value;
};
} // namespace

SimpleKnob::SimpleKnob (double minimum, double maximum)
    // Made with its style so the slider never builds the text box that a knob does not show.
    : GestureControl (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    , fillColour (Palette::accentBlue)
    , outlineColour (Palette::controlGrey)
    , pointerColour (Palette::textBright)
{
    getValueObject().referTo (juce::Value (new ImmediateValueSource()));
    setRange (minimum, maximum, 0.0);
}

void SimpleKnob::useDarkBody()
{
    // Only the colours are stored here, so a knob already on screen needs a repaint to show them.
    fillColour = Palette::sectionBackground;
    outlineColour = Palette::textBright.darker (1.8f);
    pointerColour = Palette::textBright.darker (1.2f);
}

void SimpleKnob::setValue (double newValue, juce::NotificationType notification)
{
    if (std::isnan (newValue))
        return;

    juce::Slider::setValue (newValue, notification);
}

float SimpleKnob::getKnobRadius() const
{
    // A 60 by 80 knob gets radius 20; with a shorter side below 22 the radius is 0 and hitTest()
    // accepts nothing.
    return juce::jmax (0.0f, (float) (juce::jmin (getHeight() / 2, getWidth() / 2) - 10));
}

juce::Point<float> SimpleKnob::getKnobCentre() const
{
    return { (float) getWidth() * 0.5f, (float) getHeight() * 0.5f };
}

bool SimpleKnob::hitTest (int x, int y)
{
    const auto r = getKnobRadius();
    const auto c = getKnobCentre();
    const auto dx = (float) x - c.x;
    const auto dy = (float) y - c.y;
    return dx * dx + dy * dy < r * r;
}

void SimpleKnob::paint (juce::Graphics& g)
{
    const auto r = getKnobRadius();
    const auto c = getKnobCentre();

    auto proportion = (float) valueToProportionOfLength (getValue());
    // A range of zero length could give 0 / 0 here, and the angle would carry it into the path.
    if (!std::isfinite (proportion))
        proportion = 0.0f;

    const auto angle = startAngle + (endAngle - startAngle) * proportion;
    const juce::Rectangle<float> disc (c.x - r, c.y - r, 2.0f * r, 2.0f * r);

    g.setColour (isEnabled() ? fillColour : Palette::outlineGrey);
    g.fillEllipse (disc);
    g.setColour (outlineColour);
    g.drawEllipse (disc, 1.0f);

    juce::Path pointer;
    // The dot is built above the origin so that the rotation swings it round the knob's centre;
    // with r = 40 it sits 30.75 out.
    pointer.addCentredArc (0.0f, -(0.8f * r - 1.25f), 2.5f, 2.5f, 0.0f, 0.0f,
                           juce::MathConstants<float>::twoPi, true);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (c.x, c.y));
    g.setColour (pointerColour);
    g.fillPath (pointer);
}
