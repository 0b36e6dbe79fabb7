#pragma once

#include "widgets/ColourSet.h"

/** The editor's colours. Every constant is made during static initialisation; code that runs
    during the static initialisation of another file must not read them. */
namespace Palette
{
// The maker library's named colours.
extern const juce::Colour windowBackground;
extern const juce::Colour offWhite;
extern const juce::Colour black; // a near-black grey, not pure black
extern const juce::Colour darkGrey;
extern const juce::Colour lightGrey;
extern const juce::Colour grey; // not the framework's grey
extern const juce::Colour veryLightGrey;
extern const juce::Colour warning;
extern const juce::Colour error;
extern const juce::Colour scrollbar;
extern const juce::Colour panelBackground;

// The editor's colours.
extern const juce::Colour editorBackground;
extern const juce::Colour sectionBackground;
extern const juce::Colour accentBlue;
extern const juce::Colour accentBlueDark;
extern const juce::Colour textBright;
extern const juce::Colour textDim;
extern const juce::Colour textFaint;
extern const juce::Colour transparent;
extern const juce::Colour pureBlack;
extern const juce::Colour mediumBlue;
extern const juce::Colour lightSkyBlue;
extern const juce::Colour barFill;
extern const juce::Colour barBackground;
extern const juce::Colour outlineGrey;
extern const juce::Colour controlGrey;
extern const juce::Colour silver;
extern const juce::Colour gradientGrey;
extern const juce::Colour darkPanelGrey;
extern const juce::Colour deepBlue;
extern const juce::Colour blueGrey;
extern const juce::Colour tealGreen;
extern const juce::Colour softViolet;
extern const juce::Colour softGreen;
extern const juce::Colour softMagenta;
extern const juce::Colour pink;
extern const juce::Colour lightGreen;
extern const juce::Colour lightBlue;
extern const juce::Colour pinkDark;
extern const juce::Colour lightGreenDark;
extern const juce::Colour lightBlueDark;
extern const juce::Colour deepPink;
extern const juce::Colour waveformAqua;

// Colour sets: index 0 is the dim state, index 1 the lit state where a widget is a lamp.
extern const ColourSet textDimColours;
extern const ColourSet textDimBrightColours;
extern const ColourSet textFaintDimColours;
extern const ColourSet textDimAquaColours;
extern const ColourSet textDimSkyBlueColours;
extern const ColourSet textDimPinkColours;
extern const ColourSet textDimGreenColours;
extern const ColourSet textDimBlueColours;
extern const ColourSet textBrightAquaDimColours;
extern const ColourSet lightSkyBlueColours;
extern const ColourSet pinkDarkColours;
extern const ColourSet lightGreenDarkColours;
extern const ColourSet lightBlueDarkColours;
extern const ColourSet softGreenColours;
extern const ColourSet softMagentaColours;
} // namespace Palette
