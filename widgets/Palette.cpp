/*
 * Defines the shared colours and groups some of them into sets that widgets index by state. Hex
 * values are alpha, red, green, blue, with ff in front for opaque. Constants are initialised from
 * top to bottom, so a derived colour or a set must stay below the colours it reads.
 */
#include "widgets/Palette.h"

// The framework's named colours are defined in its header, so they are initialised before the
// definitions below. Derived colours use the framework's own darker/brighter, which work in
// 32-bit float; several results would be one lower if computed in double precision.
namespace Palette
{
const juce::Colour windowBackground{ 0xff121212 };
const juce::Colour offWhite{ 0xfffcfcfc };
const juce::Colour black{ 0xff121212 };
const juce::Colour darkGrey{ 0xff484848 };
const juce::Colour lightGrey{ 0xff6e6e6e };
const juce::Colour grey{ 0xffcccccc };
const juce::Colour veryLightGrey{ 0xffe0e0e0 };
const juce::Colour warning{ 0xffffb475 };
const juce::Colour error{ 0xfff15050 };
const juce::Colour scrollbar{ 0xffa4a4a4 };
const juce::Colour panelBackground{ 0xff282828 };

const juce::Colour editorBackground{ 0xff0b0e15 };
const juce::Colour sectionBackground{ 0xff202020 };
const juce::Colour accentBlue{ 0xff485c8d };
// darker (0.4f) divides each channel by 1.4 and drops the fraction, leaving alpha alone: 0x48,
// 0x5c, 0x8d (72, 92, 141) become 51, 65, 100.
const juce::Colour accentBlueDark = accentBlue.darker (0.4f);
const juce::Colour textBright = juce::Colours::aliceblue;
const juce::Colour textDim = juce::Colours::aliceblue.darker (0.4f);
// Divides by 1.6 where textDim divides by 1.4, so it is the dimmer of the two: blue 255 becomes
// 159 here and 182 there.
const juce::Colour textFaint = juce::Colours::aliceblue.darker (0.6f);
// Alpha is 0, so a fill guarded by isTransparent(), as in MultiTextIndicator::paint, is skipped.
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour pureBlack = juce::Colours::black;
const juce::Colour mediumBlue = juce::Colours::mediumblue;
const juce::Colour lightSkyBlue = juce::Colours::lightskyblue;
const juce::Colour barFill = juce::Colours::white;
// The framework's grey, which is darker than the `grey` defined above.
const juce::Colour barBackground = juce::Colours::grey;
const juce::Colour outlineGrey = juce::Colours::grey;
const juce::Colour controlGrey = juce::Colours::darkgrey;
const juce::Colour silver = juce::Colours::silver;
const juce::Colour gradientGrey{ 0xff606060 };
const juce::Colour darkPanelGrey{ 0xff303030 };
const juce::Colour deepBlue{ 0xff2f4577 };
const juce::Colour blueGrey{ 0xffa0aac3 };
const juce::Colour tealGreen{ 0xff64ae8b };
const juce::Colour softViolet{ 0xff9c8bc4 };
const juce::Colour softGreen{ 0xff60bf69 };
const juce::Colour softMagenta{ 0xffbf609f };
const juce::Colour pink = juce::Colours::pink;
const juce::Colour lightGreen = juce::Colours::lightgreen;
const juce::Colour lightBlue = juce::Colours::lightblue;
// These three read pink, lightGreen and lightBlue, so they must stay below them.
const juce::Colour pinkDark = pink.darker (0.4f);
const juce::Colour lightGreenDark = lightGreen.darker (0.4f);
const juce::Colour lightBlueDark = lightBlue.darker (0.4f);
const juce::Colour deepPink = juce::Colours::deeppink;
// brighter (0.4f) divides each channel's distance from 255 by 1.4, so red goes from 127 to 163.
const juce::Colour waveformAqua = juce::Colours::aquamarine.brighter (0.4f);

const ColourSet textDimColours{ textDim };
const ColourSet textDimBrightColours{ textDim, textBright };
const ColourSet textFaintDimColours{ textFaint, textDim };
const ColourSet textDimAquaColours{ textDim, juce::Colours::aqua };
const ColourSet textDimSkyBlueColours{ textDim, juce::Colours::lightskyblue };
// The second colour here and in the next two sets is the darkened variant, not the plain pink,
// green or blue.
const ColourSet textDimPinkColours{ textDim, pinkDark };
const ColourSet textDimGreenColours{ textDim, lightGreenDark };
const ColourSet textDimBlueColours{ textDim, lightBlueDark };
// Starts with the bright text colour, unlike the sets above, and has a third entry, textDim, at
// index 2.
const ColourSet textBrightAquaDimColours{ textBright, juce::Colours::aqua, textDim };
const ColourSet lightSkyBlueColours{ lightSkyBlue };
const ColourSet pinkDarkColours{ pinkDark };
const ColourSet lightGreenDarkColours{ lightGreenDark };
const ColourSet lightBlueDarkColours{ lightBlueDark };
const ColourSet softGreenColours{ softGreen };
const ColourSet softMagentaColours{ softMagenta };
} // namespace Palette
