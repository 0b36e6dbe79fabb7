#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Getters of the embedded drawings. Each drawing is parsed at most once per process.

    Shared getters return the one shared drawable (callers must not change it). Recoloured
    getters return a new copy, owned by the caller, in which the drawing's source colour is
    replaced by the given colour; call them while building, not while painting.
    Every getter returns null when its drawing could not be made. */

// Shared.
std::shared_ptr<juce::Drawable> getFilterRoutingBypassDrawable();
std::shared_ptr<juce::Drawable> getFilterRoutingDrumDrawable();
std::shared_ptr<juce::Drawable> getFilterRoutingParallel2Drawable();
std::shared_ptr<juce::Drawable> getFilterRoutingParallelDrawable();
std::shared_ptr<juce::Drawable> getFilterRoutingSeriesDrawable();
std::shared_ptr<juce::Drawable> getFilterRoutingSingleDrawable();
std::shared_ptr<juce::Drawable> getLevelsRoutingDrawable();
std::shared_ptr<juce::Drawable> getCheckMarkDrawable();
std::shared_ptr<juce::Drawable> getCheckMarkOverDrawable();

// Recoloured: the swirl lines (0xff6e6e6e) and the background strokes (0xff979797).
std::shared_ptr<juce::Drawable> getOscillatorSwirlsDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getOscillatorBackgroundDrawable (const juce::Colour& colour);

// Recoloured: the waveform icons, whose one stroke is "red" (0xffff0000).
std::shared_ptr<juce::Drawable> getWaveform1To9Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform2To8Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform3To7Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform4To6Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform5To5Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform6To4Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform7To3Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform8To2Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveform9To1Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformBasecampDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformBassFmDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformBellFm1Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformBellFm2Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformClavinovaDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDigitalBell1Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDigitalBell2Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDigitalBell3Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDigitalBell4Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDigitalPadDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformDoubleReedDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformEpianoBellDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformEpianoDullDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformEvilOrganDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformHStuffDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformOrgan1Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformOrgan2Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformPulseWidthDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformRetroDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformSawtoothDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformSineDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformSquareDrawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformStringMachine1Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformStringMachine2Drawable (const juce::Colour& colour);
std::shared_ptr<juce::Drawable> getWaveformTriangleDrawable (const juce::Colour& colour);

/** The colours that the recoloured getters replace. */
namespace DrawableSourceColours
{
inline const juce::Colour oscillatorSwirls{ 0xff6e6e6e };
inline const juce::Colour oscillatorBackground{ 0xff979797 };
inline const juce::Colour waveformIcon{ 0xffff0000 };
} // namespace DrawableSourceColours

/** Parses SVG bytes (up to `size` bytes or a terminating zero) into a drawable, or null when
    the text is empty or has no root element. Used by the getters; exposed for tests. */
std::shared_ptr<juce::Drawable> createDrawableFromSvgData (const char* data, int size);
