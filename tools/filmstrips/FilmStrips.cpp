/*
 * Paints film strips, images that hold the states of a control as a row or column of frames, from
 * vector drawing code. allFilmStrips lists each strip with its file name, frame size, frame count
 * and painter; renderFilmStrip calls that painter once per frame into one image, and writePng
 * stores the image. Painters work from a graphics context, a frame number and an area, and keep no
 * state between frames. Where a strip has an off and an on bank, the off frames come first.
 */
#include "FilmStrips.h"

#include "Waveforms.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <cmath>

namespace
{
using Area = juce::Rectangle<float>;

juce::Font semibold (float height)
{
    return getSemiboldBaseFont().withHeight (height);
}
juce::Font regular (float height)
{
    return getRegularBaseFont().withHeight (height);
}

const juce::Colour faintGrey{ 0xff8a8a8a };

//==============================================================================
// Oscillator waveforms: one cycle, a faint zero line and a soft fill under the curve.

juce::Path wavePath (int index, Area box, int points)
{
    // Takes points + 1 samples from phase 0 to 1, so points must be above 0. Y grows downwards,
    // hence the minus below: value 1 lands on the top edge of the box, 0 on its centre and -1 on
    // the bottom edge.
    juce::Path path;
    for (int i = 0; i <= points; ++i)
    {
        const auto phase = (float) i / (float) points;
        const auto x = box.getX() + phase * box.getWidth();
        // The factor keeps the last sample just under a full cycle: at i == points the curve
        // reaches the right edge with phase 0.99999, not 1, so it shows the end of this cycle and
        // not the start of the next.
        const auto y = box.getCentreY()
                       - Waveforms::valueAt (index, phase * 0.99999f) * box.getHeight() * 0.5f;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

// In a 36 pixel wide frame the ring spans x 4.5 to 17.5, and the wave runs leftwards from 33 to
// 18.6, so it stops just short of the ring. The side letter sits above the wave.
void drawAudioInput (juce::Graphics& g, Area area, const juce::String& side)
{
    const auto colour = tintBaseColour();
    const auto jack = Area (0, 0, 13, 13).withCentre ({ area.getX() + 11.0f, area.getCentreY() });
    g.setColour (colour);
    g.drawEllipse (jack, 1.5f);
    g.fillEllipse (jack.reduced (4.0f));

    // A short wave running into the socket.
    juce::Path wave;
    wave.startNewSubPath (area.getRight() - 3.0f, area.getCentreY());
    for (int i = 0; i <= 16; ++i)
        wave.lineTo (area.getRight() - 3.0f - i * 0.9f,
                     area.getCentreY() + 3.0f * std::sin (i * 0.8f));
    g.strokePath (wave, juce::PathStrokeType (1.2f));

    g.setFont (semibold (11.0f));
    g.drawText (side, Area (area.getX() + 20.0f, area.getY() + 1.0f, 12.0f, 12.0f),
                juce::Justification::centred, false);
}

// The frame number is the Waveforms index itself. The two audio inputs have no cycle to plot and
// leave early; the others get zero line, fill and curve in that order, so the curve stays on top.
void drawOscillatorWaveform (juce::Graphics& g, int frame, Area area)
{
    if (frame == Waveforms::audioInLeft || frame == Waveforms::audioInRight)
    {
        drawAudioInput (g, area, frame == Waveforms::audioInLeft ? "L" : "R");
        return;
    }

    // Wavetables carry a number, counted from 1, in the top left corner, so their curve box is
    // lower and flatter: in a 31 pixel high frame it spans y 8 to 27, where other waves use 4.5 to
    // 26.5.
    const bool isWavetable = frame >= Waveforms::firstWavetable;
    const auto box =
        area.reduced (3.0f, isWavetable ? 6.0f : 4.5f).translated (0.0f, isWavetable ? 2.0f : 0.0f);

    g.setColour (faintGrey.withAlpha (0.35f));
    g.drawHorizontalLine ((int) box.getCentreY(), box.getX(), box.getRight());

    const auto curve = wavePath (frame, box, 120);
    // Only this copy is closed along the zero line. The open curve is stroked by itself, otherwise
    // the outline would run along the zero line too.
    auto filled = curve;
    filled.lineTo (box.getRight(), box.getCentreY());
    filled.lineTo (box.getX(), box.getCentreY());
    filled.closeSubPath();

    const auto colour = tintBaseColour();
    g.setColour (colour.withAlpha (0.22f));
    g.fillPath (filled);
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved));

    if (isWavetable)
    {
        g.setColour (faintGrey);
        g.setFont (semibold (9.0f));
        g.drawText (juce::String (frame - Waveforms::firstWavetable + 1),
                    Area (area.getX() + 1.0f, area.getY(), 16.0f, 9.0f),
                    juce::Justification::centredLeft, false);
    }
}

//==============================================================================
// Filter responses: gain over a logarithmic frequency axis, with the cut-off in the middle.

struct FilterShape
{
    int lowOrder;  // high-pass side, in 6 dB steps (0 = none)
    int highOrder; // low-pass side
    bool resonant;
};

// Indexed by frame, in the same order as filterTypeNames. In the band-pass names the first number
// belongs to the high-pass side: BP6/18 is lowOrder 1 and highOrder 3.
const FilterShape filterShapes[] = {
    { 0, 1, false }, { 0, 2, true }, { 0, 3, true }, { 0, 4, true }, // LP6nr .. LP24
    { 1, 1, true },  { 2, 2, true }, { 1, 2, true }, { 2, 1, true }, // BP6/6 .. BP12/6
    { 1, 3, true },  { 3, 1, true },                                 // BP6/18, BP18/6
    { 1, 0, false }, { 2, 0, true }, { 3, 0, true }, { 4, 0, true }, // HP6nr .. HP24
};

// Each side is a Butterworth-type roll-off, 1 / sqrt (1 + ratio^(2 * order)), whose slope nears 6
// dB per octave for each order. At the cut-off one side alone gives -3 dB; an octave above it,
// highOrder 4 gives 1 / sqrt (257), about -24 dB. An order of 0 leaves that side flat.
double filterGainDb (const FilterShape& shape, double octavesFromCutoff)
{
    const auto ratio = std::pow (2.0, octavesFromCutoff);
    double magnitude = 1.0;
    if (shape.highOrder > 0)
        magnitude /= std::sqrt (1.0 + std::pow (ratio, 2.0 * shape.highOrder));
    if (shape.lowOrder > 0)
        magnitude /= std::sqrt (1.0 + std::pow (1.0 / ratio, 2.0 * shape.lowOrder));
    // At the cut-off both sides give 1 / sqrt (2), together 0.5; doubling brings that back to 1,
    // before any resonance is added.
    if (shape.lowOrder > 0 && shape.highOrder > 0)
        magnitude *= 2.0; // a band-pass peaks at 0 dB
    // A narrow bell around the cut-off: it multiplies the gain by 2.6 in the centre, by about 1.59
    // at 0.3 octaves and by practically 1 an octave away. A resonant band-pass reaches about +8.3
    // dB there, still under the 12 dB top of the plot.
    if (shape.resonant)
        magnitude *= 1.0 + 1.6 * std::exp (-std::pow (octavesFromCutoff / 0.3, 2.0));
    // The floor keeps log10 away from 0 and limits the result to -120 dB, far below the plotted
    // range.
    return 20.0 * std::log10 (std::max (magnitude, 1.0e-6));
}

void drawFilterShape (juce::Graphics& g, int frame, Area area)
{
    // Frame indexes the table directly, so it has to stay in 0 to 13; the strip's frame count of
    // 14 sees to that.
    const auto& shape = filterShapes[frame];
    const auto box = area.reduced (4.0f, 6.0f);
    constexpr double topDb = 12.0, bottomDb = -66.0, octaves = 4.0;

    g.setColour (faintGrey.withAlpha (0.25f));
    // The plot spans 8 octaves, so these quarter lines lie 2 octaves apart and the middle one
    // marks the cut-off.
    for (int i = 1; i < 4; ++i)
        g.drawVerticalLine ((int) (box.getX() + box.getWidth() * (float) i / 4.0f), box.getY(),
                            box.getBottom());
    const auto zeroDbY = box.getY() + (float) (topDb / (topDb - bottomDb)) * box.getHeight();
    g.drawHorizontalLine ((int) zeroDbY, box.getX(), box.getRight());

    juce::Path curve;
    constexpr int points = 180;
    for (int i = 0; i <= points; ++i)
    {
        const auto t = (double) i / points;
        // t runs from 0 to 1 and maps to -4 to +4 octaves, with 0.5 on the cut-off. Clamping keeps
        // steep slopes inside the box: LP24 is near -96 dB at the right edge and is drawn along
        // the bottom, at -66.
        const auto db =
            juce::jlimit (bottomDb, topDb, filterGainDb (shape, (t - 0.5) * 2.0 * octaves));
        const auto x = box.getX() + (float) t * box.getWidth();
        const auto y = box.getY() + (float) ((topDb - db) / (topDb - bottomDb)) * box.getHeight();
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    // The fill is closed along the bottom of the box, not along the 0 dB line; the open curve is
    // kept for the stroke.
    auto filled = curve;
    filled.lineTo (box.getBottomRight());
    filled.lineTo (box.getBottomLeft());
    filled.closeSubPath();

    const auto colour = tintBaseColour();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.45f), 0.0f, box.getY(),
                                             colour.withAlpha (0.04f), 0.0f, box.getBottom(),
                                             false));
    g.fillPath (filled);
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved));
}

// Shares its order with filterShapes, so the two strips have to change together. The name strip
// runs through the list twice: frame 17 is name 3, LP24, in the tint colour.
const char* const filterTypeNames[] = { "LP6nr",   "LP12",   "LP18",   "LP24",   "BP6/6",
                                        "BP12/12", "BP6/12", "BP12/6", "BP6/18", "BP18/6",
                                        "HP6nr",   "HP12",   "HP18",   "HP24" };

// Two banks of the 14 names: grey (normal) and in the tint colour (alternate, the one shown).
void drawFilterTypeName (juce::Graphics& g, int frame, Area area)
{
    g.setColour (frame < 14 ? faintGrey : tintBaseColour());
    g.setFont (semibold (12.0f));
    g.drawText (filterTypeNames[frame % 14], area, juce::Justification::centred, false);
}

//==============================================================================
// LFO waveform names, on a small dark chooser plate with step arrows at both ends.

const char* const lfoWaveformNames[] = {
    "Sine",           "Triangle",    "Sawtooth",    "Square",      "Random S/H",  "Time S/H",
    "Piano Envelope", "Sequencer 1", "Sequencer 2", "Sequencer 3", "Sequencer 4", "Sequencer 5",
    "Sequencer 6",    "Sequencer 7", "Alternate 1", "Alternate 2", "Alternate 3", "Alternate 4",
    "Alternate 5",    "Alternate 6", "Alternate 7", "Alternate 8", "Chromatic",   "Cromatic 16",
    "Major",          "Major 7",     "Minor 7",     "Minor Arp 1", "Minor Arp 2", "Diminish",
    "Dec Minor",      "Minor 3rd",   "Pedal",       "4ths",        "4ths x 12",   "1625 Major",
    "1625 Minor",     "2511"
};

void drawLfoWaveName (juce::Graphics& g, int frame, Area area)
{
    // The half pixel inset keeps the one pixel outline, which is centred on the rectangle's edge,
    // inside the frame.
    const auto plate = area.reduced (0.5f);
    g.setColour (Palette::accentBlue.darker (1.5f));
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (Palette::accentBlue);
    g.drawRoundedRectangle (plate, 3.0f, 1.0f);

    g.setColour (Palette::accentBlue.brighter (0.6f));
    juce::Path arrows;
    const auto cy = area.getCentreY();
    arrows.addTriangle (area.getX() + 3.0f, cy, area.getX() + 6.5f, cy - 3.0f, area.getX() + 6.5f,
                        cy + 3.0f);
    arrows.addTriangle (area.getRight() - 3.0f, cy, area.getRight() - 6.5f, cy - 3.0f,
                        area.getRight() - 6.5f, cy + 3.0f);
    g.fillPath (arrows);

    g.setColour (Palette::waveformAqua);
    g.setFont (semibold (11.5f));
    // Long names may be squeezed to 75% of their width to stay on one line between the arrows. The
    // frame indexes the 38 names directly.
    g.drawFittedText (lfoWaveformNames[frame], area.reduced (8.0f, 0.0f).toNearestInt(),
                      juce::Justification::centred, 1, 0.75f);
}

//==============================================================================
// Gator: the mode pictures, the level cells and the display behind them.

const juce::Colour lcdLit{ 0xffb8f5e0 };
const juce::Colour gatorRowL{ 0xffffb475 }; // steps of the top (left) row
const juce::Colour gatorRowR{ 0xff6fd3ff }; // steps of the bottom (right) row

void drawGatorMode (juce::Graphics& g, int mode, Area area)
{
    static const char* const titles[] = { "Mono 16",   "Mono Alt 1",   "Mono Alt 2",
                                          "Stereo 16", "Stereo Alt 1", "Stereo Alt 2" };
    // Sample step heights. The bottom row reads the same table 5 places further on and wraps, so
    // the rows look different: at step 12 the top row takes entry 12 (0.45) and the bottom row
    // entry 17 % 16 = 1 (0.4).
    static const float levels[] = { 1.0f, 0.4f,  0.75f, 0.25f, 0.9f,  0.5f,  0.65f, 0.3f,
                                    1.0f, 0.55f, 0.2f,  0.8f,  0.45f, 0.95f, 0.35f, 0.6f };

    g.setColour (Palette::textDim);
    g.setFont (semibold (12.0f));
    g.drawText (titles[mode], Area (area.getX(), area.getY() + 3.0f, area.getWidth(), 14.0f),
                juce::Justification::centred, false);

    // Which row's step feeds lane `lane` at step `step`: 0 = top row, 1 = bottom row.
    auto source = [mode] (int lane, int step)
    {
        // Modes 0 to 2 ignore the lane, so L and R show equal steps; modes 3 to 5 give the two
        // lanes opposite rows. For step 9 and lane 1, mode 1 gives 9 % 2 = 1, mode 2 gives 9 / 8 =
        // 1, and modes 4 and 5 both give 0.
        switch (mode)
        {
            case 0:
                return 0; // both lanes play the top row
            case 1:
                return step % 2; // rows alternate every step
            case 2:
                return step / 8; // rows alternate every half
            case 3:
                return lane; // each lane its own row
            case 4:
                return (step + lane) % 2; // alternating, lanes opposed
            default:
                return (step / 8 + lane) % 2; // halves, lanes opposed
        }
    };

    for (int lane = 0; lane < 2; ++lane)
    {
        const auto laneTop = area.getY() + 27.0f + (float) lane * 32.0f;
        g.setColour (Palette::textDim);
        g.setFont (semibold (11.0f));
        g.drawText (lane == 0 ? "L" : "R", Area (area.getX() + 1.0f, laneTop, 10.0f, 24.0f),
                    juce::Justification::centred, false);

        g.setColour (faintGrey.withAlpha (0.4f));
        g.drawHorizontalLine ((int) (laneTop + 24.0f), area.getX() + 12.0f, area.getRight() - 2.0f);

        for (int step = 0; step < 16; ++step)
        {
            const auto row = source (lane, step);
            const auto level = levels[(step + row * 5) % 16];
            // Bars stand on the lane's baseline and grow upwards, 8 pixels for level 0.2 and 24
            // for 1.0, so the highest just fills the lane.
            const auto h = 4.0f + 20.0f * level;
            const Area cell (area.getX() + 13.0f + (float) step * 5.0f, laneTop + 24.0f - h, 4.0f,
                             h);
            g.setColour (row == 0 ? gatorRowL : gatorRowR);
            g.fillRect (cell);
        }
    }
}

// Level is the number of lit segments, 0 to 7, which is why seven segments need eight frames.
// Segment 0 is at the bottom, and at 3 pixels per segment the seven fill the 21 pixel height.
// Unlit segments stay faintly visible.
void drawLcdLevel (juce::Graphics& g, int level, Area area)
{
    for (int segment = 0; segment < 7; ++segment)
    {
        const Area bar (area.getX() + 2.0f, area.getBottom() - 3.0f * (float) (segment + 1), 11.0f,
                        2.0f);
        g.setColour (segment < level ? lcdLit : lcdLit.withAlpha (0.13f));
        g.fillRect (bar);
    }
}

void drawGatorDisplay (juce::Graphics& g, int, Area area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0f302b), 0.0f, area.getY(),
                                             juce::Colour (0xff061410), 0.0f, area.getBottom(),
                                             false));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colour (0xff2f5a52));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);

    // These coordinates count on an area that starts at 0, 0. Each cell is 15 x 21 pixels, the
    // frame size of the level strip, on a pitch of 17, so the last one ends at x 276 of 282. The
    // row tops 3 and 27 leave a gap for the line at y 25.
    g.setColour (lcdLit.withAlpha (0.07f));
    for (int row = 0; row < 2; ++row)
        for (int cell = 0; cell < 16; ++cell)
            g.fillRect (Area (6.0f + 17.0f * (float) cell, row == 0 ? 3.0f : 27.0f, 15.0f, 21.0f));

    g.setColour (lcdLit.withAlpha (0.18f));
    g.drawHorizontalLine (25, 4.0f, area.getRight() - 4.0f);
}

//==============================================================================
// Pads and buttons.

void drawAnimatePad (juce::Graphics& g, int number, int frame, Area area)
{
    // Frame 0 is idle, 1 touched and 2 assigned. The 8 pixel margin leaves room for the glow,
    // whose widest layer reaches 6 pixels beyond the pad.
    const auto pad = area.reduced (8.0f);
    const auto centre = pad.getCentre();

    if (frame == 1) // touched: lit
    {
        // Goes from the widest, faintest ellipse inwards: alpha rises from 0.08 to 0.32, and the
        // layers add up where they overlap, so the glow is strongest at the pad's rim.
        for (int i = 4; i > 0; --i)
        {
            g.setColour (juce::Colour (0xff5fe0c0).withAlpha (0.08f * (float) (5 - i)));
            g.fillEllipse (pad.expanded ((float) i * 1.5f));
        }
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4fff8), centre.x,
                                                 centre.y - 10.0f, juce::Colour (0xff3fc4a4),
                                                 centre.x, pad.getBottom(), true));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff333d5c), centre.x, pad.getY(),
                                                 juce::Colour (0xff161b2e), centre.x,
                                                 pad.getBottom(), false));
    }
    g.fillEllipse (pad);

    if (frame == 2) // assigned: a green ring
    {
        g.setColour (Palette::softGreen.withAlpha (0.35f));
        g.drawEllipse (pad.reduced (1.0f), 6.0f);
        g.setColour (Palette::softGreen);
        g.drawEllipse (pad.reduced (2.0f), 2.5f);
    }
    else
    {
        g.setColour (frame == 1 ? juce::Colour (0xffb8fff0) : juce::Colour (0xff59647f));
        g.drawEllipse (pad.reduced (1.0f), 1.5f);
    }

    g.setColour (frame == 1   ? juce::Colour (0xff0d3a30)
                 : frame == 2 ? Palette::textBright
                              : Palette::textDim);
    g.setFont (semibold (32.0f));
    g.drawText (juce::String (number), pad, juce::Justification::centred, false);
}

void drawArpStep (juce::Graphics& g, int number, int frame, Area area)
{
    // Only frame 1 is lit. Its glow is built like the pad's, with three layers that reach up to
    // 4.5 pixels out, within the 7 pixel margin.
    const auto body = area.reduced (7.0f);
    if (frame == 1)
    {
        for (int i = 3; i > 0; --i)
        {
            g.setColour (juce::Colour (0xffffb040).withAlpha (0.1f * (float) (4 - i)));
            g.fillRoundedRectangle (body.expanded ((float) i * 1.5f), 7.0f);
        }
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffdf95), 0.0f, body.getY(),
                                                 juce::Colour (0xffff9a28), 0.0f, body.getBottom(),
                                                 false));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e2e2e), 0.0f, body.getY(),
                                                 juce::Colour (0xff1a1a1a), 0.0f, body.getBottom(),
                                                 false));
    }
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (frame == 1 ? juce::Colour (0xffffe7b8) : juce::Colour (0xff55585b));
    g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, 1.0f);

    g.setColour (frame == 1 ? juce::Colour (0xff3a2200) : Palette::textDim);
    g.setFont (semibold (22.0f));
    g.drawText (juce::String (number), body, juce::Justification::centred, false);
}

// Paints both small toggles: glossy picks an orange lamp instead of a green one and adds a sheen.
// The sheen comes last, so it covers the upper part of the lamp as well as the body.
void drawToggle (juce::Graphics& g, int frame, Area area, bool glossy)
{
    const auto body = area.reduced (2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff585858), 0.0f, body.getY(),
                                             juce::Colour (0xff262626), 0.0f, body.getBottom(),
                                             false));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (juce::Colour (0xff121212));
    g.drawRoundedRectangle (body.reduced (0.5f), 4.0f, 1.0f);

    const auto lit = glossy ? juce::Colour (0xffffa640) : juce::Colour (0xff6dffb0);
    const auto led = Area (9.0f, 9.0f).withCentre (body.getCentre());
    if (frame == 1)
    {
        g.setColour (lit.withAlpha (0.3f));
        g.fillEllipse (led.expanded (3.0f));
        g.setColour (lit);
        g.fillEllipse (led);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.fillEllipse (led.reduced (2.5f).translated (-0.8f, -0.8f));
    }
    else
    {
        g.setColour (lit.darker (2.4f));
        g.fillEllipse (led);
        g.setColour (juce::Colour (0xff101010));
        g.drawEllipse (led, 1.0f);
    }

    if (glossy)
    {
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillRoundedRectangle (body.reduced (2.0f).withHeight (body.getHeight() * 0.4f), 3.0f);
    }
}

void drawKeyboard (juce::Graphics& g, Area area)
{
    // Keys are stacked upwards and sized from the area, so the 40 x 60 and the 16 x 23 strip share
    // this code. Key 0, at the bottom, is a C.
    const auto keyHeight = area.getHeight() / 7.0f;
    for (int key = 0; key < 7; ++key)
    {
        const Area white (area.getX(), area.getBottom() - keyHeight * (float) (key + 1),
                          area.getWidth(), keyHeight);
        g.setColour (juce::Colour (0xffeef2f6));
        g.fillRect (white);
        g.setColour (juce::Colour (0xff7d8896));
        g.drawRect (white, 1.0f);
    }

    // Black keys between C-D, D-E, F-G, G-A and A-B, counted from the bottom.
    for (int boundary : { 1, 2, 4, 5, 6 })
    {
        // Boundary n is the upper edge of white key n - 1; 3 is left out because E and F have no
        // black key between them. The black keys are painted after the white ones because they
        // cover the edges they are centred on.
        const auto y = area.getBottom() - keyHeight * (float) boundary;
        g.setColour (juce::Colour (0xff1a1d24));
        g.fillRect (
            Area (area.getX(), y - keyHeight * 0.3f, area.getWidth() * 0.6f, keyHeight * 0.6f));
    }
}

//==============================================================================
// Routing buttons.

// Slots in series are drawn side by side, parallel branches one above the other.
struct EffectRouting
{
    // The drawing uses only how many slots a chain or branch has; the slot numbers are not
    // painted.
    std::vector<int> chain;                 // slots in series before the branches
    std::vector<std::vector<int>> branches; // parallel branches, each a series of slots
};

// In the order of effectRoutingNames, with slots 1 to 5 appearing once per row. The sixth row has
// no chain, and its first branch holds two slots beside three single ones: 1>2 + 3+4+5.
const EffectRouting effectRoutings[] = {
    { {}, { { 1 }, { 2 }, { 3 }, { 4 }, { 5 } } },
    { { 1 }, { { 2 }, { 3 }, { 4 }, { 5 } } },
    { { 1, 2 }, { { 3 }, { 4 }, { 5 } } },
    { { 1, 2, 3 }, { { 4 }, { 5 } } },
    { { 1, 2, 3, 4, 5 }, {} },
    { {}, { { 1, 2 }, { 3 }, { 4 }, { 5 } } },
    { {}, { { 1, 2, 3 }, { 4 }, { 5 } } },
    { {}, { { 1, 2, 3, 4 }, { 5 } } },
};

const char* const effectRoutingNames[] = {
    "1+2+3+4+5", "1>(2+3+4+5)", "1>2>(3+4+5)", "1>2>3>(4+5)",
    "1>2>3>4>5", "1>2 + 3+4+5", "1>2>3 + 4+5", "1>2>3>4 + 5"
};

void drawEffectRoutingButton (juce::Graphics& g, int frame, Area area)
{
    // Frames 0 to 7 are the routings switched off, 8 to 15 the same ones switched on. No
    // background is painted, so it stays transparent.
    const bool on = frame >= 8;
    const auto& routing = effectRoutings[frame % 8];
    const auto ink = on ? Palette::waveformAqua : Palette::textDim.withAlpha (0.8f);

    // The diagram, in the left 75 pixels.
    constexpr float boxW = 8.0f, boxH = 5.0f, step = 12.0f;
    const auto cy = area.getCentreY();
    const auto left = area.getX() + 5.0f;
    g.setColour (ink);

    auto x = left;
    // A slot takes 12 pixels: a 4 pixel lead line, then an 8 pixel box. x ends at the right edge
    // of the last box, where the branches or the tail go on.
    for (size_t i = 0; i < routing.chain.size(); ++i)
    {
        g.drawLine (x, cy, x + step - boxW, cy, 1.0f);
        g.fillRect (Area (x + step - boxW, cy - boxH / 2, boxW, boxH));
        x += step;
    }

    const auto numBranches = (int) routing.branches.size();
    if (numBranches > 0)
    {
        // Rows close up when they would not fit: five branches in a 35 pixel high frame get 31 / 5
        // = 6.2 pixels each, four get the full 6.5. top then centres the group on cy.
        const auto spacing = std::min (6.5f, (area.getHeight() - 4.0f) / (float) numBranches);
        const auto top = cy - spacing * (float) (numBranches - 1) / 2;
        size_t longest = 0;
        for (auto& branch : routing.branches)
            longest = std::max (longest, branch.size());
        // The join lies 3 pixels after the longest branch. For 1>2>3>4 + 5, x is 5 and longest is
        // 4, so it lies at 5 + 4 + 48 + 3 = 60, left of the arrow tip at 70.
        const auto joinX = x + 4.0f + step * (float) longest + 3.0f;

        g.drawLine (x, cy, x + 4.0f, cy, 1.0f);
        g.drawLine (x + 4.0f, top, x + 4.0f, top + spacing * (float) (numBranches - 1), 1.0f);
        g.drawLine (joinX, top, joinX, top + spacing * (float) (numBranches - 1), 1.0f);
        for (int b = 0; b < numBranches; ++b)
        {
            const auto y = top + spacing * (float) b;
            auto bx = x + 4.0f;
            for (size_t i = 0; i < routing.branches[(size_t) b].size(); ++i)
            {
                g.drawLine (bx, y, bx + step - boxW, y, 1.0f);
                g.fillRect (Area (bx + step - boxW, y - (boxH - 1.0f) / 2, boxW, boxH - 1.0f));
                bx += step;
            }
            // Shorter branches get a longer line here, so that they meet the join too.
            g.drawLine (bx, y, joinX, y, 1.0f);
        }
        x = joinX;
    }
    // x is now the end of the chain or the join, so one tail serves both kinds of routing.
    g.drawLine (x, cy, area.getX() + 70.0f, cy, 1.0f);
    g.drawLine (area.getX() + 67.0f, cy - 2.5f, area.getX() + 70.0f, cy, 1.0f);
    g.drawLine (area.getX() + 67.0f, cy + 2.5f, area.getX() + 70.0f, cy, 1.0f);

    // The name, in the rest.
    g.setColour (on ? Palette::editorBackground : Palette::textDim);
    g.setFont (on ? semibold (14.0f) : regular (14.0f));
    g.drawText (effectRoutingNames[frame % 8], area.withTrimmedLeft (78.0f).withTrimmedRight (4.0f),
                juce::Justification::centred, false);
}

// Draws in the colour the caller has set, but changes the font of g, so a caller has to set its
// own font afterwards.
void drawFilterBox (juce::Graphics& g, Area box, const juce::String& number, bool dashed)
{
    if (dashed)
    {
        juce::Path outline;
        outline.addRoundedRectangle (box, 2.0f);
        const float dashes[] = { 2.5f, 2.0f };
        // The result is the outline of the dashes, 2.5 pixels long with 2 pixel gaps, so it is
        // filled and not stroked.
        juce::PathStrokeType (1.0f).createDashedStroke (outline, outline, dashes, 2);
        g.fillPath (outline);
    }
    else
    {
        g.drawRoundedRectangle (box, 2.0f, 1.4f);
    }
    g.setFont (semibold (10.0f));
    g.drawText (number, box, juce::Justification::centred, false);
}

void drawFilterRoutingButton (juce::Graphics& g, int frame, Area area)
{
    static const char* const names[] = { "Bypass",   "Single",     "Series",
                                         "Parallel", "Parallel 2", "Drum" };
    // Frames 0 to 5 are off and 6 to 11 on, so frame 8 is routing 2, Series, switched on.
    const bool on = frame >= 6;
    const int routing = frame % 6;
    const auto body = area.reduced (3.0f);

    if (on)
        g.setGradientFill (juce::ColourGradient (Palette::accentBlue.brighter (0.6f), 0.0f,
                                                 body.getY(), Palette::accentBlue, 0.0f,
                                                 body.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3a), 0.0f, body.getY(),
                                                 juce::Colour (0xff242424), 0.0f, body.getBottom(),
                                                 false));
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (on ? Palette::lightSkyBlue : Palette::controlGrey);
    g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, on ? 1.5f : 1.0f);

    const auto ink = on ? Palette::textBright : Palette::textDim;
    g.setColour (ink);

    // The signal path, in the upper part: input at the left, output arrow at the right.
    const auto x0 = body.getX() + 14.0f, x1 = body.getRight() - 14.0f;
    // Three heights carry the drawing: mid for a single path, top and bottom for two parallel
    // ones. In a 67 pixel high frame they are 10, 21 and 32, above the name, which starts at 42.
    const auto top = body.getY() + 7.0f, mid = body.getY() + 18.0f, bottom = body.getY() + 29.0f;
    const Area box1 (body.getCentreX() - 30.0f, mid - 6.0f, 20.0f, 12.0f);
    const Area box2 (body.getCentreX() + 10.0f, mid - 6.0f, 20.0f, 12.0f);
    const Area upper (body.getCentreX() - 10.0f, top - 5.0f, 20.0f, 10.0f);
    const Area lower (body.getCentreX() - 10.0f, bottom - 5.0f, 20.0f, 10.0f);

    auto arrowHead = [&g] (float x, float y)
    {
        g.drawLine (x - 4.0f, y - 3.0f, x, y, 1.4f);
        g.drawLine (x - 4.0f, y + 3.0f, x, y, 1.4f);
    };

    switch (routing)
    {
        case 0: // bypass: straight through, both filters unused
            // The line passes between the two dashed boxes, which end at y 15 and begin at y 27.
            g.drawLine (x0, mid, x1, mid, 1.4f);
            drawFilterBox (g, upper, "1", true);
            drawFilterBox (g, lower, "2", true);
            break;
        case 1: // single
            g.drawLine (x0, mid, box1.getX(), mid, 1.4f);
            drawFilterBox (g, box1.withX (body.getCentreX() - 10.0f), "1", false);
            g.drawLine (x0, mid, body.getCentreX() - 10.0f, mid, 1.4f);
            g.drawLine (body.getCentreX() + 10.0f, mid, x1, mid, 1.4f);
            break;
        case 2: // series
            g.drawLine (x0, mid, box1.getX(), mid, 1.4f);
            drawFilterBox (g, box1, "1", false);
            g.drawLine (box1.getRight(), mid, box2.getX(), mid, 1.4f);
            drawFilterBox (g, box2, "2", false);
            g.drawLine (box2.getRight(), mid, x1, mid, 1.4f);
            break;
        default: // the parallel forms: two branches between a split and a join
        {
            // split and join lie 10 pixels beside the boxes. The boxes, their short leads and the
            // join are common to routings 3 to 5; only the way in differs below.
            const auto split = upper.getX() - 10.0f, join = upper.getRight() + 10.0f;
            drawFilterBox (g, upper, "1", false);
            drawFilterBox (g, lower, "2", false);
            g.drawLine (split, top, upper.getX(), top, 1.4f);
            g.drawLine (split, bottom, lower.getX(), bottom, 1.4f);
            g.drawLine (upper.getRight(), top, join, top, 1.4f);
            g.drawLine (lower.getRight(), bottom, join, bottom, 1.4f);
            g.drawLine (join, top, join, bottom, 1.4f);
            g.drawLine (join, mid, x1, mid, 1.4f);

            if (routing == 3) // one input feeds both
            {
                g.drawLine (x0, mid, split, mid, 1.4f);
                g.drawLine (split, top, split, bottom, 1.4f);
            }
            else // two inputs; the drum form feeds the lower filter with noise
            {
                g.drawLine (x0, top, split, top, 1.4f);
                if (routing == 4)
                {
                    g.drawLine (x0, bottom, split, bottom, 1.4f);
                }
                else
                {
                    juce::Path noise;
                    noise.startNewSubPath (x0, bottom);
                    for (int i = 1; i <= 8; ++i)
                        noise.lineTo (x0 + (split - x0) * (float) i / 8.0f,
                                      bottom + ((i % 2) != 0 ? -2.5f : 2.5f));
                    g.strokePath (noise, juce::PathStrokeType (1.2f));
                }
            }
            break;
        }
    }
    // Every routing leaves through x1 at mid, so a single arrow head is enough.
    arrowHead (x1, mid);

    // Set only now because drawFilterBox leaves its own small font behind.
    g.setFont (on ? semibold (15.0f) : regular (15.0f));
    g.drawText (names[routing],
                Area (body.getX(), body.getBottom() - 22.0f, body.getWidth(), 18.0f),
                juce::Justification::centred, false);
}
} // namespace

// A light red, roughly 255, 123, 115, fully opaque. The oscillator, filter shape and tinted filter
// name frames take their colour from here, so a change shows in all three strips.
juce::Colour tintBaseColour()
{
    return juce::Colour::fromHSV (0.01f, 0.55f, 1.0f, 1.0f);
}

const std::vector<FilmStrip>& allFilmStrips()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<FilmStrip> strips = []
    {
        std::vector<FilmStrip> list;
        // An entry gives file name, frame width, frame height, frame count, whether the frames run
        // downwards, and the painter. The count must fit the tables its painter indexes: 14 filter
        // shapes, two banks of 14 names, 38 waveform names, 6 gator modes.
        list.push_back ({ "wave_source.png", 36, 31, 72, true, drawOscillatorWaveform });
        list.push_back ({ "filter_shapes.png", 95, 66, 14, true, drawFilterShape });
        list.push_back ({ "filter_type_names.png", 48, 13, 28, true, drawFilterTypeName });
        list.push_back ({ "lfo_wave_type.png", 83, 15, 38, true, drawLfoWaveName });
        list.push_back ({ "fx_gater_mode.png", 95, 90, 6, true, drawGatorMode });
        list.push_back ({ "lcd_text_21px_levels.png", 15, 21, 8, false, drawLcdLevel });
        list.push_back ({ "fx_gater_lcd.png", 282, 51, 1, true, drawGatorDisplay });

        // n is captured by value because the painter runs after the loop has ended.
        for (int n = 1; n <= 8; ++n)
            list.push_back ({ "animate_" + juce::String (n) + ".png", 86, 86, 3, true,
                              [n] (juce::Graphics& g, int frame, Area area)
                              { drawAnimatePad (g, n, frame, area); } });
        for (int n = 1; n <= 8; ++n)
            list.push_back ({ "arp_" + juce::String (n) + ".png", 56, 56, 2, true,
                              [n] (juce::Graphics& g, int frame, Area area)
                              { drawArpStep (g, n, frame, area); } });

        list.push_back ({ "fx_routing_buttons.png", 182, 35, 16, true, drawEffectRoutingButton });
        list.push_back (
            { "button_filter_routing.png", 125, 67, 12, false, drawFilterRoutingButton });
        list.push_back ({ "button.png", 27, 23, 2, true,
                          [] (juce::Graphics& g, int frame, Area area)
                          { drawToggle (g, frame, area, false); } });
        list.push_back ({ "button_gls.png", 27, 23, 2, true,
                          [] (juce::Graphics& g, int frame, Area area)
                          { drawToggle (g, frame, area, true); } });
        list.push_back ({ "kb.png", 40, 60, 1, true,
                          [] (juce::Graphics& g, int, Area area) { drawKeyboard (g, area); } });
        list.push_back ({ "kb_sml.png", 16, 23, 1, true,
                          [] (juce::Graphics& g, int, Area area) { drawKeyboard (g, area); } });
        return list;
    }();
    return strips;
}

juce::Image renderFilmStrip (const FilmStrip& strip)
{
    // Cleared to transparent, so whatever a painter leaves out stays see-through.
    juce::Image image (juce::Image::ARGB, strip.imageWidth(), strip.imageHeight(), true);
    juce::Graphics g (image);

    for (int frame = 0; frame < strip.numFrames; ++frame)
    {
        const auto origin = strip.vertical ? juce::Point<int> (0, frame * strip.frameHeight)
                                           : juce::Point<int> (frame * strip.frameWidth, 0);
        const juce::Rectangle<int> area (origin.x, origin.y, strip.frameWidth, strip.frameHeight);

        // Undoes the clip and the shift after each frame. Without it the offsets would add up:
        // with 31 pixel frames in a column, frame 2 would start at 31 + 62 = 93 instead of 62.
        juce::Graphics::ScopedSaveState state (g);
        // The clip comes before the shift because area is in image coordinates; it keeps a painter
        // from drawing into the neighbouring frames.
        g.reduceClipRegion (area);
        g.setOrigin (origin);
        strip.drawFrame (g, frame, area.withZeroOrigin().toFloat());
    }
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // juce::FileOutputStream appends to an existing file, so the old one has to go first, or the
    // new image would follow the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // The encoder runs only if the stream has opened; otherwise the result is false and nothing is
    // written.
    return out.openedOk() && png.writeImageToStream (image, out);
}
