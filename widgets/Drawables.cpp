/*
 * Turns embedded SVG resources into JUCE drawables and hands them out in two ways. Each getter
 * goes through a macro to a template instance whose static holds the parsed drawing of one
 * resource, so parsing happens on the first call. Getters without a colour return that shared
 * pointer itself, while getters with a colour pass it through recoloured, which changes a separate
 * copy. A null from parsing travels down both paths to the caller.
 */
#include "widgets/Drawables.h"

#include <BinaryData.h>

#include <cstring>

// Goes from bytes to text to XML to drawable and gives up with null at the first stage that yields
// nothing.
std::shared_ptr<juce::Drawable> createDrawableFromSvgData (const char* data, int size)
{
    // A negative size must stop here: cast to size_t for strnlen below, it would become a huge
    // limit and the scan could run past the buffer.
    if (data == nullptr || size <= 0)
        return {};

    // The length is the smaller of size and the distance to the first zero byte, so the data needs
    // no terminator. With size 100 and a zero at index 40, 40 bytes are decoded; with no zero
    // among them, all 100 are.
    const auto text = juce::String::fromUTF8 (data, (int) ::strnlen (data, (size_t) size));
    if (text.isEmpty())
        return {};

    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return {};

    // createFromSVG gives a unique_ptr, whose ownership moves into the shared_ptr. It is null when
    // the root element is not an svg tag, and the result is then null too.
    return std::shared_ptr<juce::Drawable> (juce::Drawable::createFromSVG (*xml));
}

namespace
{
// One instance per resource: the drawing is parsed on first use and kept (or stays null, and is
// not retried) until the process ends.
template <const char** data, int size>
const std::shared_ptr<juce::Drawable>& sharedDrawable()
{
    // The template takes the address of the resource pointer because that address is a
    // compile-time constant, while the pointer's value need not be; the value is read here on the
    // first call. Initialisation of a function-local static is thread-safe, so simultaneous first
    // calls still parse once.
    static const std::shared_ptr<juce::Drawable> drawable = createDrawableFromSvgData (*data, size);
    return drawable;
}

// Works on a copy so that the shared drawing keeps its source colour. If the shared one were
// turned from red to blue, the next call would look for red and find nothing to replace.
std::shared_ptr<juce::Drawable> recoloured (const std::shared_ptr<juce::Drawable>& shared,
                                            juce::Colour sourceColour, juce::Colour newColour)
{
    if (shared == nullptr)
        return {};

    std::shared_ptr<juce::Drawable> copy (shared->createCopy());
    // replaceColour looks for exact matches, so a part drawn in even a slightly different shade
    // than sourceColour keeps its own colour. Its result is not checked: a drawing without a match
    // comes back as a plain copy.
    if (copy != nullptr)
        copy->replaceColour (sourceColour, newColour);
    return copy;
}
} // namespace

// For check_mark_svg the pasting yields the pointer check_mark_svg and the constant
// check_mark_svgSize, both from BinaryData, as template arguments. Distinct resources give
// distinct instances, each with its own static, while repeated use of one resource reaches the
// same static.
#define TARVELL_SHARED(resource) sharedDrawable<&BinaryData::resource, BinaryData::resource##Size>()

// Returning by value copies the static's shared_ptr, which adds an owner but no second drawing:
// two calls give pointers to the same object, so a change made through one would show through the
// other.
std::shared_ptr<juce::Drawable> getFilterRoutingBypassDrawable()
{
    return TARVELL_SHARED (filter_routing_bypass_svg);
}
std::shared_ptr<juce::Drawable> getFilterRoutingDrumDrawable()
{
    return TARVELL_SHARED (filter_routing_drum_svg);
}
std::shared_ptr<juce::Drawable> getFilterRoutingParallel2Drawable()
{
    return TARVELL_SHARED (filter_routing_parallel2_svg);
}
std::shared_ptr<juce::Drawable> getFilterRoutingParallelDrawable()
{
    return TARVELL_SHARED (filter_routing_parallel_svg);
}
std::shared_ptr<juce::Drawable> getFilterRoutingSeriesDrawable()
{
    return TARVELL_SHARED (filter_routing_series_svg);
}
std::shared_ptr<juce::Drawable> getFilterRoutingSingleDrawable()
{
    return TARVELL_SHARED (filter_routing_single_svg);
}
std::shared_ptr<juce::Drawable> getLevelsRoutingDrawable()
{
    return TARVELL_SHARED (oscillator_page_levels_routing_svg);
}
// The plain mark and the over mark are separate resources, so each is parsed and cached on its
// own, and one can be null while the other is usable.
std::shared_ptr<juce::Drawable> getCheckMarkDrawable()
{
    return TARVELL_SHARED (check_mark_svg);
}
std::shared_ptr<juce::Drawable> getCheckMarkOverDrawable()
{
    return TARVELL_SHARED (check_mark_over_svg);
}

// Callers with different colours do not affect each other, as each call copies afresh. With colour
// 0xff00ff00, lines of 0xff6e6e6e turn green in the copy while the shared drawing stays grey.
std::shared_ptr<juce::Drawable> getOscillatorSwirlsDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (oscillator_background_swirls_svg),
                       DrawableSourceColours::oscillatorSwirls, colour);
}

// This drawing needs its own source colour, 0xff979797; searching for the swirls' 0xff6e6e6e would
// leave strokes of 0xff979797 as they are.
std::shared_ptr<juce::Drawable> getOscillatorBackgroundDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (oscillator_background_svg),
                       DrawableSourceColours::oscillatorBackground, colour);
}

// From here on every getter replaces waveformIcon, 0xffff0000. Changing that constant means
// changing the stroke in the icons' SVG data as well, or the icons come back in their embedded
// colour.
std::shared_ptr<juce::Drawable> getWaveform1To9Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_1_9_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform2To8Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_2_8_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform3To7Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_3_7_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform4To6Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_4_6_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

// The numbers in getter and resource names correspond, from waveform_1_9_svg to waveform_9_1_svg,
// here 5 and 5. A mismatched pair would still compile and show the wrong icon.
std::shared_ptr<juce::Drawable> getWaveform5To5Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_5_5_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform6To4Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_6_4_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform7To3Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_7_3_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform8To2Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_8_2_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveform9To1Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_9_1_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformBasecampDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_basecamp_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformBassFmDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_bassfm_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformBellFm1Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_bellfm1_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformBellFm2Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_bellfm2_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformClavinovaDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_clavinova_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformDigitalBell1Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_digitalbell1_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformDigitalBell2Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_digitalbell2_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformDigitalBell3Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_digitalbell3_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformDigitalBell4Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_digitalbell4_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformDigitalPadDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_digitalpad_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformDoubleReedDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_double_reed_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformEpianoBellDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_epiano_bell_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformEpianoDullDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_epiano_dull_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformEvilOrganDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_evil_organ_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformHStuffDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_hstuff_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformOrgan1Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_organ1_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformOrgan2Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_organ2_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformPulseWidthDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_pulse_width_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformRetroDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_retro_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformSawtoothDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_sawtooth_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

// Passing 0xffff0000 as the colour gives a copy that looks like the embedded icon but is still
// separate from the shared drawing.
std::shared_ptr<juce::Drawable> getWaveformSineDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_sine_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformSquareDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_square_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

std::shared_ptr<juce::Drawable> getWaveformStringMachine1Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_string_machine1_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformStringMachine2Drawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_string_machine2_svg),
                       DrawableSourceColours::waveformIcon, colour);
}

std::shared_ptr<juce::Drawable> getWaveformTriangleDrawable (const juce::Colour& colour)
{
    return recoloured (TARVELL_SHARED (waveform_triangle_svg), DrawableSourceColours::waveformIcon,
                       colour);
}

#undef TARVELL_SHARED
