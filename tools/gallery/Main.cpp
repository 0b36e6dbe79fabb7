// Renders contact sheets of the embedded pictures into a folder:
//   one sheet per film strip (every frame numbered, the tinted strips at each tint the pages
//   use, on the background they are shown on) and one sheet of all drawings with their
//   recoloured variants.
//
//   tarvell_gallery <folder>
#include "FilmStrips.h"
#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"
#include "widgets/SpriteImage.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// How one strip's sheet is laid out. Each entry of hues repeats the whole run of frames in a
// section of its own, and columns is an upper limit, because contactSheet lowers it for strips
// with fewer frames.
struct SheetStyle
{
    std::vector<float> hues{ 0.0f };
    juce::Colour background = Palette::sectionBackground;
    float scale = 2.0f;
    int columns = 8;
};

// The tints and backgrounds the editor's pages show each strip with.
SheetStyle styleFor (const juce::String& fileName)
{
    // The first match wins, so an exact name has to stand before a prefix test that also covers
    // it.
    if (fileName == "wave_source.png")
        return { { 0.0f, -0.04f, 0.41f, 0.6f }, Palette::pureBlack, 2.0f, 12 };
    if (fileName == "filter_shapes.png")
        return { { 0.0f, 0.6f, -0.04f }, Palette::pureBlack, 1.5f, 7 };
    if (fileName == "filter_type_names.png")
        return { { 0.0f, -0.04f, 0.6f }, Palette::sectionBackground, 2.5f, 7 };
    if (fileName == "lfo_wave_type.png")
        return { { 0.0f }, Palette::accentBlueDark, 2.0f, 6 };
    if (fileName == "fx_gater_mode.png")
        return { { 0.0f }, Palette::pureBlack, 2.0f, 6 };
    if (fileName == "lcd_text_21px_levels.png")
        return { { 0.0f }, juce::Colour (0xff0a201c), 4.0f, 8 };
    if (fileName.startsWith ("animate_") || fileName.startsWith ("arp_")
        || fileName.startsWith ("kb"))
        return { { 0.0f }, Palette::accentBlueDark, 2.0f, 3 };
    if (fileName == "fx_routing_buttons.png")
        return { { 0.0f }, Palette::accentBlueDark, 1.5f, 4 };
    if (fileName == "button_filter_routing.png")
        return { { 0.0f }, Palette::sectionBackground, 1.5f, 6 };
    // This prefix also matches button_filter_routing.png, so it has to stay below that test; above
    // it, the routing strip would get silver at 4 times its size in 2 columns.
    if (fileName.startsWith ("button"))
        return { { 0.0f }, Palette::silver, 4.0f, 2 };
    // Empty braces keep the member defaults: one untinted section at twice the size, 8 frames to a
    // row.
    return {};
}

// Yields a null image when the resource is absent or cannot be decoded. A null image measures 0 x
// 0, which is how main notices both cases.
juce::Image embeddedImage (const juce::String& fileName)
{
    int size = 0;
    // Resources are looked up by their C++ identifier, which cannot hold a dot: wave_source.png is
    // found as wave_source_png.
    const auto resourceName = fileName.replaceCharacter ('.', '_');
    const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

// What the page paints under a frame before the strip is drawn over it.
void paintUnderFrame (juce::Graphics& g, const juce::String& fileName, int frame,
                      juce::Rectangle<float> cell, float scale)
{
    if (fileName == "fx_routing_buttons.png")
    {
        g.setColour (Palette::accentBlueDark);
        g.fillRect (cell);
        // From frame 8 on, the part right of 75 strip pixels gets a lighter ground. At a scale of
        // 1.5 that part begins 112.5 sheet pixels into the cell.
        if (frame >= 8)
        {
            g.setColour (Palette::accentBlue.brighter (0.3f));
            g.fillRect (cell.withTrimmedLeft (75.0f * scale));
        }
    }
    else if (fileName == "filter_shapes.png")
    {
        // The fade reaches black 60 strip pixels below the top of the cell, whatever the scale: 90
        // sheet pixels at 1.5.
        g.setGradientFill (juce::ColourGradient (Palette::gradientGrey, cell.getCentreX(),
                                                 cell.getY(), Palette::pureBlack, cell.getCentreX(),
                                                 cell.getY() + 60.0f * scale, false));
        // The ellipse is deliberately larger than the cell. It grows by 18 strip pixels above and
        // loses 12 again, so its top lies 6 above the cell, and the clip set by contactSheet cuts
        // off what sticks out.
        g.fillEllipse (cell.expanded (4.0f * scale, 18.0f * scale).withTrimmedTop (12.0f * scale));
    }
}

// Draws one section per hue, stacked downwards, each with a title line and then the frames row by
// row. All sizes are worked out first, because the image has to be created at its final height.
juce::Image contactSheet (const FilmStrip& strip, const juce::Image& picture,
                          const SheetStyle& style)
{
    // Rounded up so that a fractional scale never makes the cell smaller than the enlarged frame:
    // 35 pixels at 1.5 give 53, not 52.
    const auto cellW = (int) std::ceil ((float) strip.frameWidth * style.scale);
    const auto cellH = (int) std::ceil ((float) strip.frameHeight * style.scale);
    // The frame count must be at least 1, since columns is the divisor in the next line and in the
    // placing of each frame.
    const auto columns = std::min (style.columns, strip.numFrames);
    // Rounds up so that a partly filled last row is counted: 20 frames in 8 columns give 27 / 8 =
    // 3 rows.
    const auto rows = (strip.numFrames + columns - 1) / columns;
    constexpr int gap = 10, label = 14, title = 24, margin = 12;
    const auto sectionH = title + rows * (cellH + label + gap);
    // The lower limit of 360 leaves the title room above a strip with few or narrow frames. Two
    // cells 40 wide would otherwise make a sheet of only 124 pixels.
    const auto width = std::max (margin * 2 + columns * (cellW + gap), 360);
    const auto height = margin * 2 + sectionH * (int) style.hues.size();

    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (style.background);

    auto y = margin;
    for (auto hue : style.hues)
    {
        // Tinted exactly as the widgets tint a strip when they load it.
        const SpriteImage tinted (picture, hue, strip.numFrames, strip.vertical);
        g.setColour (Palette::textBright);
        g.setFont (getSemiboldFont16());
        g.drawText (strip.fileName + "  " + juce::String (picture.getWidth()) + " x "
                        + juce::String (picture.getHeight()) + ", " + juce::String (strip.numFrames)
                        + (strip.numFrames == 1 ? " picture" : " frames")
                        + (strip.vertical ? "" : " side by side")
                        + (hue != 0.0f ? ", hue " + juce::String (hue) : ""),
                    margin, y, width - 2 * margin, title - 6, juce::Justification::centredLeft,
                    true);
        y += title;

        for (int frame = 0; frame < strip.numFrames; ++frame)
        {
            // Frames fill a row before starting the next: with 12 columns, frame 13 lands in
            // column 1 of row 1, both counted from 0.
            const auto x = margin + (frame % columns) * (cellW + gap);
            const auto top = y + (frame / columns) * (cellH + label + gap);
            const juce::Rectangle<float> cell ((float) x, (float) top, (float) cellW,
                                               (float) cellH);

            {
                // The clip keeps the underlay out of the neighbouring cells. It has to end with
                // this block, because the outline and the frame number drawn below lie outside the
                // cell and would be cut away.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (cell.toNearestInt());
                paintUnderFrame (g, strip.fileName, frame, cell, style.scale);
            }

            // Enlarged without smoothing, so that every pixel of the frame can be judged.
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // Drawn after the underlay, so that it shows through wherever the frame is
            // transparent.
            tinted.drawFrame (frame, g, cell.toNearestInt());

            g.setColour (Palette::textDim.withAlpha (0.5f));
            // Expanded by its own thickness, the outline runs around the frame and hides none of
            // its pixels.
            g.drawRect (cell.expanded (1.0f), 1.0f);
            g.setColour (Palette::textBright);
            g.setFont (getRegularFont12());
            g.drawText (juce::String (frame), x, top + cellH + 1, cellW, label - 2,
                        juce::Justification::centred, false);
        }
        // The title height was added before the frames, so adding the rest moves y by exactly
        // sectionH per hue, the amount the sheet height was computed from.
        y += sectionH - title;
    }
    return sheet;
}

// One cell of the drawings sheet. The drawable may be null; drawingsSheet then writes a message in
// the cell, so a failed drawing stays visible under its label.
struct DrawingVariant
{
    juce::String label;
    std::shared_ptr<juce::Drawable> drawable;
    juce::Colour background = Palette::sectionBackground;
};

// Builds the cells in the order in which the sheet shows them: the fixed drawings, the gear in two
// colours, then each waveform icon twice. If the gear's XML does not parse, its two cells are left
// out without a message.
std::vector<DrawingVariant> allDrawings()
{
    using namespace Palette;
    std::vector<DrawingVariant> list = {
        { "filter_routing_bypass", getFilterRoutingBypassDrawable() },
        { "filter_routing_single", getFilterRoutingSingleDrawable() },
        { "filter_routing_series", getFilterRoutingSeriesDrawable() },
        { "filter_routing_parallel", getFilterRoutingParallelDrawable() },
        { "filter_routing_parallel2", getFilterRoutingParallel2Drawable() },
        { "filter_routing_drum", getFilterRoutingDrumDrawable() },
        { "levels_routing", getLevelsRoutingDrawable() },
        { "check_mark", getCheckMarkDrawable() },
        { "check_mark_over", getCheckMarkOverDrawable() },
        { "swirls (source)",
          getOscillatorSwirlsDrawable (DrawableSourceColours::oscillatorSwirls) },
        { "swirls osc 1", getOscillatorSwirlsDrawable (juce::Colour (0xff3c2d3d)) },
        { "swirls osc 2", getOscillatorSwirlsDrawable (juce::Colour (0xff2d3d2f)) },
        { "swirls osc 3", getOscillatorSwirlsDrawable (juce::Colour (0xff2d373d)) },
        { "swirls in light skyblue", getOscillatorSwirlsDrawable (lightSkyBlue) },
        { "background (source)",
          getOscillatorBackgroundDrawable (DrawableSourceColours::oscillatorBackground) },
        { "background in aqua", getOscillatorBackgroundDrawable (waveformAqua) },
    };

    // The gear is restyled through its root's stroke, as its button does.
    if (auto xml = juce::parseXML (
            juce::String::fromUTF8 (BinaryData::settings_svg, BinaryData::settings_svgSize)))
    {
        for (auto colour : { lightSkyBlue, lightSkyBlue.darker (0.4f) })
        {
            // Both passes change the same XML element, so the drawable has to be created before
            // the next colour replaces this one. Without alpha the colour prints as six hex
            // digits, the form an SVG colour takes after the hash.
            xml->setAttribute ("stroke", "#" + colour.toDisplayString (false));
            list.push_back (
                { "settings #" + colour.toDisplayString (false),
                  std::shared_ptr<juce::Drawable> (juce::Drawable::createFromSVG (*xml)), silver });
        }
    }

    using Getter = std::shared_ptr<juce::Drawable> (*) (const juce::Colour&);
    // All the getters share one signature, so a new icon needs just one more row here; the loop
    // below adds both of its variants.
    const std::pair<const char*, Getter> icons[] = {
        { "1:9", getWaveform1To9Drawable },
        { "2:8", getWaveform2To8Drawable },
        { "3:7", getWaveform3To7Drawable },
        { "4:6", getWaveform4To6Drawable },
        { "5:5", getWaveform5To5Drawable },
        { "6:4", getWaveform6To4Drawable },
        { "7:3", getWaveform7To3Drawable },
        { "8:2", getWaveform8To2Drawable },
        { "9:1", getWaveform9To1Drawable },
        { "basecamp", getWaveformBasecampDrawable },
        { "bass fm", getWaveformBassFmDrawable },
        { "bell fm1", getWaveformBellFm1Drawable },
        { "bell fm2", getWaveformBellFm2Drawable },
        { "clavinova", getWaveformClavinovaDrawable },
        { "dig bell1", getWaveformDigitalBell1Drawable },
        { "dig bell2", getWaveformDigitalBell2Drawable },
        { "dig bell3", getWaveformDigitalBell3Drawable },
        { "dig bell4", getWaveformDigitalBell4Drawable },
        { "digital pad", getWaveformDigitalPadDrawable },
        { "double reed", getWaveformDoubleReedDrawable },
        { "ep bell", getWaveformEpianoBellDrawable },
        { "ep dull", getWaveformEpianoDullDrawable },
        { "evil organ", getWaveformEvilOrganDrawable },
        { "h stuff", getWaveformHStuffDrawable },
        { "organ1", getWaveformOrgan1Drawable },
        { "organ2", getWaveformOrgan2Drawable },
        { "pulse width", getWaveformPulseWidthDrawable },
        { "retro", getWaveformRetroDrawable },
        { "sawtooth", getWaveformSawtoothDrawable },
        { "sine", getWaveformSineDrawable },
        { "square", getWaveformSquareDrawable },
        { "string m1", getWaveformStringMachine1Drawable },
        { "string m2", getWaveformStringMachine2Drawable },
        { "triangle", getWaveformTriangleDrawable },
    };
    for (const auto& [name, getter] : icons)
    {
        list.push_back (
            { juce::String (name) + " (source)", getter (DrawableSourceColours::waveformIcon) });
        list.push_back ({ juce::String (name) + " bright", getter (textBright) });
    }
    return list;
}

juce::Image drawingsSheet()
{
    const auto drawings = allDrawings();
    constexpr int cellW = 150, cellH = 150, label = 16, gap = 10, margin = 12, columns = 8;
    // Rounded up as in contactSheet: 86 drawings in 8 columns give 93 / 8 = 11 rows.
    const auto rows = ((int) drawings.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, margin * 2 + columns * (cellW + gap),
                       margin * 2 + rows * (cellH + label + gap), true);
    juce::Graphics g (sheet);
    g.fillAll (Palette::editorBackground);

    for (size_t i = 0; i < drawings.size(); ++i)
    {
        const auto x = margin + (int) (i % columns) * (cellW + gap);
        const auto y = margin + (int) (i / columns) * (cellH + label + gap);
        const juce::Rectangle<float> cell ((float) x, (float) y, (float) cellW, (float) cellH);
        g.setColour (drawings[i].background);
        g.fillRect (cell);

        if (const auto& drawable = drawings[i].drawable)
        {
            // Small icons are shown enlarged, large drawings shrunk to the cell.
            const auto bounds = drawable->getDrawableBounds();
            // The larger scale that still leaves 12 pixels free in both directions. For a drawing
            // of 276 x 69 the limits are 138 / 276 = 0.5 and 138 / 69 = 2, so it is drawn at 0.5.
            const auto fit = std::min ((cellW - 12.0f) / bounds.getWidth(),
                                       (cellH - 12.0f) / bounds.getHeight());
            // The cap keeps tiny icons from filling the cell: one of 16 x 16 would fit at 8.6
            // times its size but is shown at 4, as 64 x 64.
            const auto scale = std::min (fit, 4.0f);
            drawable->drawWithin (
                g,
                cell.withSizeKeepingCentre (bounds.getWidth() * scale, bounds.getHeight() * scale),
                juce::RectanglePlacement::centred, 1.0f);
        }
        else
        {
            g.setColour (Palette::error);
            g.drawText ("does not parse", cell, juce::Justification::centred, false);
        }

        g.setColour (Palette::textBright);
        g.setFont (getRegularFont12());
        g.drawText (drawings[i].label, x, y + cellH + 1, cellW, label - 2,
                    juce::Justification::centred, true);
    }
    return sheet;
}

} // namespace

// Writes every sheet it can and reports the rest: a failed strip is counted and the loop goes on.
// The exit status is 2 for a wrong command line, 1 when the folder or any sheet fails, and 0
// otherwise.
int main (int argc, char** argv)
{
    // Has to outlive every font, image and drawable used below, so it is created first and
    // destroyed last.
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 2)
    {
        std::cerr << "usage: tarvell_gallery <folder>\n";
        return 2;
    }

    // An absolute argument replaces the working directory, so both relative and absolute folders
    // work.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A folder that already exists counts as success.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    for (const auto& strip : allFilmStrips())
    {
        const auto picture = embeddedImage (strip.fileName);
        // One test covers a missing, an undecodable and a wrongly sized picture. The sheet relies
        // on the strip's frame size and count, so a picture of another size must not reach
        // contactSheet.
        if (picture.getWidth() != strip.imageWidth() || picture.getHeight() != strip.imageHeight())
        {
            std::cerr << strip.fileName << ": not embedded at " << strip.imageWidth() << " x "
                      << strip.imageHeight() << "\n";
            ++failures;
            continue;
        }
        // The extension gives way to a suffix: wave_source.png becomes wave_source_sheet.png.
        if (!writePng (contactSheet (strip, picture, styleFor (strip.fileName)),
                       folder.getChildFile (strip.fileName.upToLastOccurrenceOf (".", false, false)
                                            + "_sheet.png")))
            ++failures;
    }

    if (!writePng (drawingsSheet(), folder.getChildFile ("drawings_sheet.png")))
        ++failures;

    // The count itself is not returned, because a POSIX exit status keeps only 8 bits and 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
