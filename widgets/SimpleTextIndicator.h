#pragma once

#include "widgets/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of text in one of a few colours; clicks pass through it. Its setters repaint and
    never notify anyone. */
class SimpleTextIndicator : public juce::Component
{
public:
    /** Copies `numColours` colours from `colours` (a null pointer or a count below 1 gives no
        colours, and the text is then drawn in whatever colour the graphics context has). */
    SimpleTextIndicator (juce::String text, int numColours, const juce::Colour* colours,
                         int justification, juce::Font font);

    /** Stores and repaints only when the text differs. */
    void setText (juce::String newText);
    const juce::String& getText() const noexcept { return text; }

    /** Ignored unless 0 <= index < number of colours. */
    void setColourIndex (int index);
    int getColourIndex() const noexcept { return colourIndex; }
    int getNumColours() const noexcept { return textColours.size(); }

    /** Pixels kept free at the left edge; only this class's own painting uses it. */
    void setTextIndent (int indent);
    int getTextIndent() const noexcept { return textIndent; }

    const juce::Font& getFont() const noexcept { return font; }
    int getJustification() const noexcept { return justification; }

    /** A text too wide for the box is squeezed sideways, to no less than `scale` of its width
        (the font gets smaller below that), rather than cut short with an ellipsis; 0 cuts it.
        For a FittedTextIndicator it is the least squeeze before the text is broken onto a
        second line, 0 leaving the framework's default. */
    void setMinimumHorizontalScale (float scale);
    float getMinimumHorizontalScale() const noexcept { return minimumHorizontalScale; }

    /** The glyphs that this class's painting (and FittedTextIndicator's) draws, in local
        coordinates. */
    virtual juce::GlyphArrangement getTextLayout() const;

    void paint (juce::Graphics&) override;

    juce::Colour fillColour = Palette::transparent;
    juce::Colour outlineColour = Palette::transparent;

protected:
    /** Sets the current text colour when the colour index is valid, else leaves the context's. */
    void applyTextColour (juce::Graphics&) const;

    /** The rounded box of the controls: fill and a grey outline, nothing when fill is transparent.
     */
    void paintRoundedBox (juce::Graphics&) const;

    juce::Font font;
    juce::String text;
    int justification;

private:
    juce::Array<juce::Colour> textColours;
    int colourIndex = 0;
    int textIndent = 0;
    float minimumHorizontalScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleTextIndicator)
};
