/*
 * Names the colours that drawing code uses, as inline constants, so that several source files can
 * include this header and still share one object per colour. Single values are written as
 * 0xAARRGGBB. The two ShimSet groups copy some of them, so those have to be defined further up.
 */
#pragma once
// Temporary stand-in for the shared palette until it lands; deleted then.
#include <juce_graphics/juce_graphics.h>

namespace Palette
{
struct ShimSet
{
    juce::Colour c[3];
    const juce::Colour* data() const { return c; }
};

inline const juce::Colour accentBlue{ 0xff485c8d };
inline const juce::Colour accentBlueDark{ 0xff334164 };
inline const juce::Colour textBright{ 0xfff0f8ff };
inline const juce::Colour textDim{ 0xffabb1b6 };
inline const juce::Colour transparent{ 0x00000000 };
inline const juce::Colour pureBlack{ 0xff000000 };
inline const juce::Colour outlineGrey{ 0xff808080 };
inline const juce::Colour controlGrey{ 0xff555555 };
inline const juce::Colour barFill{ 0xffffffff };
inline const juce::Colour barBackground{ 0xff808080 };
inline const juce::Colour sectionBackground{ 0xff202020 };
inline const juce::Colour darkPanelGrey{ 0xff303030 };
inline const juce::Colour deepBlue{ 0xff2f4577 };
inline const juce::Colour lightSkyBlue{ 0xff87cefa };
inline const juce::Colour deepPink{ 0xffff1493 };
inline const juce::Colour pink{ 0xffffc0cb };
inline const juce::Colour editorBackground{ 0xff0b0e15 };
// Two colours are given, so c[2] stays a default juce::Colour, which is transparent black.
inline const ShimSet textDimAquaColours{ { textDim, juce::Colour (0xff00ffff) } };
inline const ShimSet textBrightAquaDimColours{ { textBright, juce::Colour (0xff00ffff), textDim } };
} // namespace Palette
