#pragma once

#include "widgets/GestureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The editor's flat text button: a square or rounded box whose background, outline and text
    colours brighten while the button is on, pressed or under the mouse. */
class TextButton : public GestureControl<juce::TextButton>
{
public:
    explicit TextButton (juce::String text);

    /** The text height paint uses: small buttons fall back to 9 and 10 so their text stays
        readable. */
    int getTextHeightForPaint() const;
    /** The text colour for a state; a disabled button dims its text whatever the state. */
    juce::Colour getTextColourFor (bool highlighted, bool down) const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    enum ColourIndex
    {
        backgroundOff = 0,
        backgroundOn,
        outline,
        text
    };

    std::array<juce::Colour, 4> buttonColours;
    int fontHeight = 14;
    float cornerSize = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton)
};
