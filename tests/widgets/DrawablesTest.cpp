/*
 * Checks the functions that hand out vector drawings: some return one shared object, others a new
 * copy with one source colour replaced, and createDrawableFromSvgData turns SVG text into a
 * drawing or null. Drawings are judged by their set of visible colours, which coloursOf gathers
 * from the component tree, so nothing is rendered. The getters stand in tables as function
 * pointers beside their names, and a new getter is covered by adding a row. Rows for recolouring
 * getters also carry the source colour that has to disappear.
 */
#include "widgets/Drawables.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Every visible solid fill and stroke colour of a drawing, through all its groups.
std::set<juce::uint32> coloursOf (const juce::Drawable& drawable)
{
    std::set<juce::uint32> colours;
    // A std::function rather than auto, because the lambda calls itself by name. It takes a
    // Component since a drawing's children are plain components; groups add no colour themselves
    // but are still walked through.
    std::function<void (const juce::Component&)> visit = [&] (const juce::Component& c)
    {
        if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&c))
        {
            const auto fill = shape->getFill(), stroke = shape->getStrokeFill();
            // Gradient and image fills have no single colour and are skipped, as are fully
            // transparent ones. The value kept includes alpha, so a half-opaque grey and the solid
            // grey are two entries.
            if (fill.isColour() && !fill.colour.isTransparent())
                colours.insert (fill.colour.getARGB());
            // A stroke can have a colour and still draw nothing when its thickness is 0, so the
            // thickness is checked too.
            if (stroke.isColour() && !stroke.colour.isTransparent()
                && shape->getStrokeType().getStrokeThickness() > 0.0f)
                colours.insert (stroke.colour.getARGB());
        }
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (drawable);
    return colours;
}

using SharedGetter = std::shared_ptr<juce::Drawable> (*)();
using RecolouredGetter = std::shared_ptr<juce::Drawable> (*) (const juce::Colour&);

TEST (Drawables, SharedGettersHandOutOneObject)
{
    const std::pair<const char*, SharedGetter> getters[] = {
        { "getFilterRoutingBypassDrawable", getFilterRoutingBypassDrawable },
        { "getFilterRoutingDrumDrawable", getFilterRoutingDrumDrawable },
        { "getFilterRoutingParallel2Drawable", getFilterRoutingParallel2Drawable },
        { "getFilterRoutingParallelDrawable", getFilterRoutingParallelDrawable },
        { "getFilterRoutingSeriesDrawable", getFilterRoutingSeriesDrawable },
        { "getFilterRoutingSingleDrawable", getFilterRoutingSingleDrawable },
        { "getLevelsRoutingDrawable", getLevelsRoutingDrawable },
        { "getCheckMarkDrawable", getCheckMarkDrawable },
        { "getCheckMarkOverDrawable", getCheckMarkOverDrawable },
    };

    for (const auto& [name, getter] : getters)
    {
        SCOPED_TRACE (name);
        // Held while the getter runs a second time, so equal addresses mean the same living object
        // and not memory that was freed and used again.
        const auto first = getter();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (getter().get(), first.get());
        // Guards against a drawing that loads without error but has nothing visible in it.
        EXPECT_FALSE (coloursOf (*first).empty());
    }

    // Comparing whole sets means the check mark has this one colour and no other; the "over" form
    // differs from it in colour.
    EXPECT_EQ (coloursOf (*getCheckMarkDrawable()), std::set<juce::uint32>{ 0xfffcfcfc });
    EXPECT_EQ (coloursOf (*getCheckMarkOverDrawable()), std::set<juce::uint32>{ 0xff9dc4e0 });
    EXPECT_FALSE (getCheckMarkDrawable()->getOutlineAsPath().isEmpty());
}

TEST (Drawables, TheRoutingDiagramsUseTheirFourStrokeColours)
{
    // Equality is required for each of the six diagrams, so one that lacks a colour fails just
    // like one that has a fifth.
    const std::set<juce::uint32> routingColours{ 0xff73aedb, 0xffffa500, 0xff609f60, 0xffba9ad5 };
    for (auto getter : { getFilterRoutingBypassDrawable, getFilterRoutingSingleDrawable,
                         getFilterRoutingSeriesDrawable, getFilterRoutingParallelDrawable,
                         getFilterRoutingParallel2Drawable, getFilterRoutingDrumDrawable })
        EXPECT_EQ (coloursOf (*getter()), routingColours);

    EXPECT_EQ (coloursOf (*getLevelsRoutingDrawable()),
               (std::set<juce::uint32>{ 0xffabb1b6, 0xff485c8d }));
}

TEST (Drawables, RecolouredGettersReplaceTheSourceColourInANewCopy)
{
    // Two different new colours are needed to tell the first copy from the second.
    const juce::Colour newColour{ 0xff3c2d3d }, otherColour{ 0xff2d373d };
    const struct
    {
        const char* name;
        RecolouredGetter getter;
        juce::Colour source;
    } getters[] = {
        { "getOscillatorSwirlsDrawable", getOscillatorSwirlsDrawable,
          DrawableSourceColours::oscillatorSwirls },
        { "getOscillatorBackgroundDrawable", getOscillatorBackgroundDrawable,
          DrawableSourceColours::oscillatorBackground },
        { "getWaveform1To9Drawable", getWaveform1To9Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform2To8Drawable", getWaveform2To8Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform3To7Drawable", getWaveform3To7Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform4To6Drawable", getWaveform4To6Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform5To5Drawable", getWaveform5To5Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform6To4Drawable", getWaveform6To4Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform7To3Drawable", getWaveform7To3Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform8To2Drawable", getWaveform8To2Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveform9To1Drawable", getWaveform9To1Drawable, DrawableSourceColours::waveformIcon },
        { "getWaveformBasecampDrawable", getWaveformBasecampDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformBassFmDrawable", getWaveformBassFmDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformBellFm1Drawable", getWaveformBellFm1Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformBellFm2Drawable", getWaveformBellFm2Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformClavinovaDrawable", getWaveformClavinovaDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDigitalBell1Drawable", getWaveformDigitalBell1Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDigitalBell2Drawable", getWaveformDigitalBell2Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDigitalBell3Drawable", getWaveformDigitalBell3Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDigitalBell4Drawable", getWaveformDigitalBell4Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDigitalPadDrawable", getWaveformDigitalPadDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformDoubleReedDrawable", getWaveformDoubleReedDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformEpianoBellDrawable", getWaveformEpianoBellDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformEpianoDullDrawable", getWaveformEpianoDullDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformEvilOrganDrawable", getWaveformEvilOrganDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformHStuffDrawable", getWaveformHStuffDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformOrgan1Drawable", getWaveformOrgan1Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformOrgan2Drawable", getWaveformOrgan2Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformPulseWidthDrawable", getWaveformPulseWidthDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformRetroDrawable", getWaveformRetroDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformSawtoothDrawable", getWaveformSawtoothDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformSineDrawable", getWaveformSineDrawable, DrawableSourceColours::waveformIcon },
        { "getWaveformSquareDrawable", getWaveformSquareDrawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformStringMachine1Drawable", getWaveformStringMachine1Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformStringMachine2Drawable", getWaveformStringMachine2Drawable,
          DrawableSourceColours::waveformIcon },
        { "getWaveformTriangleDrawable", getWaveformTriangleDrawable,
          DrawableSourceColours::waveformIcon },
    };

    for (const auto& g : getters)
    {
        SCOPED_TRACE (g.name);
        const auto recoloured = g.getter (newColour);
        ASSERT_NE (recoloured, nullptr);
        const auto colours = coloursOf (*recoloured);
        // The set holds a colour at most once, so these counts mean absent and present. They do
        // not say how many shapes were recoloured.
        EXPECT_EQ (colours.count (g.source.getARGB()), 0u);
        EXPECT_EQ (colours.count (newColour.getARGB()), 1u);

        // A second call gets its own copy, made from an original that still has the source colour.
        const auto second = g.getter (otherColour);
        ASSERT_NE (second, nullptr);
        // The first copy is still held here, so the two addresses can differ only if the getter
        // made a second object.
        EXPECT_NE (second.get(), recoloured.get());
        EXPECT_EQ (coloursOf (*second).count (otherColour.getARGB()), 1u);
        // If the first call had recoloured the original instead of a copy, its colour would turn
        // up here and the source colour would no longer be there to replace.
        EXPECT_EQ (coloursOf (*second).count (newColour.getARGB()), 0u);
        // Asking for the source colour itself must give it back. This shows that the constant
        // really occurs in the drawing; without that, its absence from the recoloured copy would
        // prove nothing.
        EXPECT_EQ (coloursOf (*g.getter (g.source)).count (g.source.getARGB()), 1u);
    }
}

TEST (Drawables, TheSwirlPanelKeepsItsHalfOpaqueBackground)
{
    // The exact set shows that recolouring touches the source colour only. The background is
    // 0xff202020 with its alpha lowered to 0x80, so 0x80202020 must come through unchanged.
    const auto colours = coloursOf (*getOscillatorSwirlsDrawable (juce::Colour (0xff2d3d2f)));
    EXPECT_EQ (colours, (std::set<juce::uint32>{
                            0xff2d3d2f,
                            juce::Colour (0xff202020).withAlpha ((juce::uint8) 0x80).getARGB() }));
}

TEST (Drawables, TextThatIsNotADrawingGivesNull)
{
    // The size decides how much is read, not the terminating zero: "<svg/>" with size 0 counts as
    // empty, and size 3 leaves just "<sv" of a complete document. The null row has size 10, so the
    // pointer must be checked even when the size looks usable.
    const struct
    {
        const char* name;
        const char* data;
        int size;
    } cases[] = {
        { "null", nullptr, 10 },
        { "empty", "", 0 },
        { "zero size", "<svg/>", 0 },
        { "not xml", "this is not a drawing", 21 },
        { "cut off", "<svg width=\"10\" height=", 22 },
        { "text past the size", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (createDrawableFromSvgData (c.data, c.size), nullptr);
    }

    const char valid[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect "
                         "width=\"4\" height=\"4\" fill=\"red\"/></svg>";
    // Without a drawing that succeeds, a function that returned null for all input would pass the
    // rows above. sizeof also counts the terminating zero, so one zero byte after the closing tag
    // must not spoil the parse.
    EXPECT_NE (createDrawableFromSvgData (valid, (int) sizeof (valid)), nullptr);
}
} // namespace
