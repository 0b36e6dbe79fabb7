#include "pages/oscillators/OscillatorPageStyle.h"

#include "widgets/Palette.h"

namespace OscillatorPageStyle
{
juce::Colour headerBlue()
{
    return Palette::accentBlue.darker (1.5f);
}

FittedTextIndicator caption (const juce::String& text, juce::Font font, bool lit, int justification)
{
    const auto& colours = Palette::textDimBrightColours;
    return { text, lit ? colours.size() : 1, colours.data(), justification, std::move (font) };
}

void makeLightKnob (SimpleKnob& knob)
{
    knob.fillColour = Palette::textBright.darker (1.8f);
    knob.outlineColour = Palette::textBright.darker (1.2f);
    knob.pointerColour = Palette::sectionBackground;
}

juce::Rectangle<int> titleBox (int w, int h)
{
    const auto width = juce::jmax (0, juce::jmin (w - 28, 112));
    return { w - 14 - width, 2, width, juce::jmax (0, juce::jmin (h - 4, 30)) };
}

namespace
{
juce::Rectangle<float> panelOf (int w, int h)
{
    return { 2.0f, 2.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 4) };
}
} // namespace

void fillRoundedPanel (juce::Graphics& g, int w, int h)
{
    g.setColour (Palette::sectionBackground);
    g.fillRoundedRectangle (panelOf (w, h), 5.0f);
}

void outlineRoundedPanel (juce::Graphics& g, int w, int h)
{
    g.setColour (Palette::textDim);
    g.drawRoundedRectangle (panelOf (w, h), 5.0f, 1.0f);
}

void drawTitle (juce::Graphics& g, const juce::String& title, int w, int h)
{
    g.setColour (Palette::textDim);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (title, titleBox (w, h), juce::Justification::centred, false);
}

void drawRotatedTitle (juce::Graphics& g, const juce::String& title, juce::Font font,
                       juce::Point<float> origin)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, title, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    path.applyTransform (
        juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (origin));
    g.setColour (Palette::textDim);
    g.fillPath (path);
}

void paintHeaderPanel (juce::Graphics& g, const juce::String& title, int w, int h)
{
    const auto inner = panelOf (w, h);
    g.setColour (Palette::accentBlueDark);
    g.fillRect (inner);
    const auto header = inner.withHeight (juce::jmin (inner.getHeight(), 26.0f));
    g.setColour (headerBlue());
    g.fillRect (header);
    g.setColour (Palette::textDim);
    g.setFont (juce::Font (16.0f));
    g.drawText (
        title,
        juce::Rectangle<float> (10.0f, 2.0f, (float) juce::jmax (0, w - 20), header.getHeight()),
        juce::Justification::left, false);
}
} // namespace OscillatorPageStyle
