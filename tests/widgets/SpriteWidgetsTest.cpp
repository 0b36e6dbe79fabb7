/*
 * Checks how a film strip is cut into frames, tinted and decoded, and how indicators, controls and
 * buttons choose the frame to show. Strips are mostly built with a known colour per frame, so
 * drawing a widget and comparing its centre pixel with frameColour() tells which frame it drew.
 * pngOf() turns such a strip into bytes for the classes that decode embedded pictures.
 * ControlUnderTest records what a control reports, and checkGestures() runs one sequence of
 * gestures on both the owning and the sharing control, so the two are held to the same behaviour.
 */
#include "WidgetTestSupport.h"
#include "widgets/OwnedSpriteButton.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SharedSpriteControl.h"
#include "widgets/SpriteControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace tarvell::test;

// PNG bytes of a solid strip. The framework caches decoded pictures by the bytes' address, so
// these stay alive for the whole run (as embedded resources do).
const juce::MemoryBlock& pngOf (const juce::Image& image)
{
    // The blocks are held by pointer so that growing the vector moves only the pointers;
    // references and byte addresses handed out earlier stay valid.
    static std::vector<std::unique_ptr<juce::MemoryBlock>> kept;
    kept.push_back (std::make_unique<juce::MemoryBlock>());
    juce::MemoryOutputStream out (*kept.back(), false);
    juce::PNGImageFormat().writeImageToStream (image, out);
    // While writing, the stream may make the block larger than its contents. Flushing trims it to
    // the bytes written, so getSize() gives the true length of the PNG.
    out.flush();
    return *kept.back();
}

// An exact match of all four channels, alpha included, so a frame drawn half transparent or
// blended with its neighbour does not pass.
bool sameColour (juce::Colour a, juce::Colour b)
{
    return a.getARGB() == b.getARGB();
}

TEST (SpriteImage, CutsFramesByDividingTheStrip)
{
    const SpriteImage vertical (solidStrip (38, true, 83, 15), 0.0f, 38, true);
    EXPECT_EQ (vertical.getFrameWidth(), 83);
    EXPECT_EQ (vertical.getFrameHeight(), 15);
    // Frame 37 starts 37 * 15 = 555 pixels down; in the horizontal strip below, frame 7 starts 7 *
    // 15 = 105 pixels across.
    EXPECT_EQ (vertical.getFrameBounds (37), juce::Rectangle<int> (0, 555, 83, 15));

    const SpriteImage horizontal (solidStrip (8, false, 15, 21), 0.0f, 8, false);
    EXPECT_EQ (horizontal.getFrameBounds (7), juce::Rectangle<int> (105, 0, 15, 21));

    // Remainder pixels are lost.
    const SpriteImage uneven (juce::Image (juce::Image::ARGB, 10, 31, true), 0.0f, 3, true);
    // 31 / 3 gives 10, and the one row left over belongs to no frame.
    EXPECT_EQ (uneven.getFrameHeight(), 10);
}

TEST (SpriteImage, StripsWithoutFramesOrPixelsDrawNothing)
{
    // Each case lacks either a usable frame count or a picture. The 13 in the last one is the
    // length of its text, so the decoder gets real bytes that are no image.
    const struct
    {
        const char* name;
        SpriteImage sprite;
    } cases[] = {
        { "no frames", SpriteImage (solidStrip (2, true, 10, 10), 0.0f, 0, true) },
        { "negative frame count", SpriteImage (solidStrip (2, true, 10, 10), 0.0f, -4, true) },
        { "no picture", SpriteImage (nullptr, 0, 0.0f, 2, true) },
        { "undecodable bytes", SpriteImage ("not a picture", 13, 0.3f, 2, true) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Image canvas (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (canvas);
        // Frames 0 and 1 would be valid in a strip of two, while -1 and 2 lie just outside it;
        // none of them may draw here.
        for (int frame : { -1, 0, 1, 2 })
            c.sprite.drawFrame (frame, g, canvas.getBounds());
        EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0);
    }

    // Without states there is no last frame to limit an index to, so it stays at 0 and setIndex()
    // reports no change.
    SpriteIndicator empty (solidStrip (2, true, 10, 10), 0.0f, 0, true, false);
    EXPECT_FALSE (empty.setIndex (3));
    EXPECT_EQ (empty.getIndex(), 0);
}

TEST (SpriteImage, HueRotationTurnsEveryHueAndKeepsAlpha)
{
    const auto source = solidStrip (1, true, 4, 4);
    const SpriteImage unturned (source, 0.0f, 1, true);
    // Compares the pixel storage itself, not the colours: a turn of zero must share the source
    // picture and not make a copy.
    EXPECT_EQ (unturned.getImage().getPixelData(), source.getPixelData());

    juce::Image translucent (juce::Image::ARGB, 2, 1, true);
    const auto red = juce::Colour::fromHSV (0.05f, 0.8f, 0.9f, 0.5f);
    const auto green = juce::Colour::fromHSV (0.3f, 0.6f, 0.7f, 1.0f);
    translucent.setPixelAt (0, 0, red);
    translucent.setPixelAt (1, 0, green);
    // Read back from the picture because its pixels are stored as 8-bit values multiplied by
    // alpha, which rounds the half transparent red. Comparing with the colour as written would
    // count that rounding as an error of the turn.
    const auto before0 = translucent.getPixelAt (0, 0), before1 = translucent.getPixelAt (1, 0);

    const SpriteImage turned (translucent, 0.5f, 1, true);
    for (auto [x, before] : { std::pair (0, before0), std::pair (1, before1) })
    {
        SCOPED_TRACE (x);
        const auto after = turned.getImage().getPixelAt (x, 0);
        EXPECT_EQ (after.getAlpha(), before.getAlpha());
        // Hue is a circle from 0 to 1, so adding 1 and taking the remainder keeps the difference
        // positive: a hue that went from 0.8 round to 0.3 gives -0.5 + 1 = 0.5.
        EXPECT_NEAR (std::fmod (after.getHue() - before.getHue() + 1.0f, 1.0f), 0.5f, 0.02f);
        EXPECT_NEAR (after.getSaturation(), before.getSaturation(), 0.03f);
        EXPECT_NEAR (after.getBrightness(), before.getBrightness(), 0.03f);
    }
    EXPECT_TRUE (sameColour (translucent.getPixelAt (0, 0), before0)); // the source is left alone
}

// An embedded PNG is decoded when it is first drawn or asked for; its header alone sizes the
// frames, and the turned picture is the one an eager turn gives.
TEST (SpriteImage, EmbeddedPictureSizedByItsHeaderAndDecodedOnUse)
{
    juce::Image strip (juce::Image::ARGB, 6, 12, true);
    // One opaque pixel in the first frame (rows 0 to 3) and a half transparent one in the second
    // (rows 4 to 7), so the comparison below covers alpha as well as hue.
    strip.setPixelAt (1, 1, juce::Colour::fromHSV (0.1f, 0.9f, 0.8f, 1.0f));
    strip.setPixelAt (2, 7, juce::Colour::fromHSV (0.6f, 0.5f, 0.6f, 0.5f));
    const auto& png = pngOf (strip);

    const SpriteImage lazy (png.getData(), (int) png.getSize(), 0.25f, 3, true);
    // The sizes are asked for before getImage(), so they are checked while the picture has not
    // been requested yet: 12 rows over 3 frames give a height of 4.
    EXPECT_EQ (lazy.getFrameWidth(), 6);
    EXPECT_EQ (lazy.getFrameHeight(), 4);

    const auto eager = SpriteImage::rotateHue (
        juce::ImageCache::getFromMemory (png.getData(), (int) png.getSize()), 0.25f);
    const auto& decoded = lazy.getImage();
    // Stops the test on a mismatch, since the loop below reads both pictures at the same
    // positions.
    ASSERT_EQ (decoded.getBounds(), eager.getBounds());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE (sameColour (decoded.getPixelAt (x, y), eager.getPixelAt (x, y)));
}

// Bytes that start like a PNG but break off before the size or give a size of nothing or of
// more than any picture: no frames and nothing drawn, and nothing read past the bytes.
TEST (SpriteImage, BrokenPngHeadersDrawNothing)
{
    const auto& good = pngOf (solidStrip (2, true, 10, 10));
    // Copies the first count bytes of the good PNG; count must not exceed its size.
    const auto bytes = [&good] (int count)
    { return juce::MemoryBlock (good.getData(), (size_t) count); };
    auto zeroWidth = bytes ((int) good.getSize());
    // A PNG keeps its width in bytes 16 to 19 and its height in 20 to 23, highest byte first. That
    // is why the 23 byte block below breaks off one byte short of a full size, and the 8 byte
    // block holds nothing but the signature.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    auto huge = bytes ((int) good.getSize());
    // Turns the width of 10 into 0x7f00000a, over two thousand million, which still fits a signed
    // int and so is not caught as a negative number.
    huge[16] = 0x7f;

    static std::vector<juce::MemoryBlock> kept; // the image cache keys on the address
    kept = { bytes (8), bytes (23), zeroWidth, huge };
    for (const auto& block : kept)
    {
        SCOPED_TRACE ((int) block.getSize());
        const SpriteImage sprite (block.getData(), (int) block.getSize(), 0.5f, 2, true);
        juce::Image canvas (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (canvas);
        // Drawn before getImage() is called, so drawing is itself the first use of the broken
        // bytes.
        sprite.drawFrame (0, g, canvas.getBounds());
        EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0);
        EXPECT_FALSE (sprite.getImage().isValid());
        EXPECT_EQ (sprite.getFrameWidth() * sprite.getFrameHeight(), 0);
    }
}

// The index is limited to the states first, and the bank is added afterwards. With 3 states in the
// alternate bank, index 5 becomes 2 and shows frame 2 + 3 = 5; in the normal bank, index 4 becomes
// 2 and shows frame 2. Limiting to all six frames instead would let the normal bank run into the
// alternate one.
TEST (SpriteIndicator, ShowsTheFrameOfItsIndex)
{
    const struct
    {
        const char* name;
        bool vertical;
        int states;
        bool twoBanks;
        bool alternate;
        int index;
        int frame;
    } cases[] = {
        { "vertical, first", true, 38, false, false, 0, 0 },
        { "vertical, last", true, 38, false, false, 37, 37 },
        { "vertical, clamped below", true, 38, false, false, -3, 0 },
        { "vertical, clamped above", true, 38, false, false, 1000, 37 },
        { "horizontal, first", false, 8, false, false, 0, 0 },
        { "horizontal, last", false, 8, false, false, 7, 7 },
        { "two banks, normal", true, 3, true, false, 1, 1 },
        { "two banks, alternate", true, 3, true, true, 1, 4 },
        { "two banks, alternate last", true, 3, true, true, 2, 5 },
        { "two banks, index limited to the states", true, 3, true, true, 5, 5 },
        { "two banks, normal bank limited too", true, 3, true, false, 4, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The constructor takes the states of one bank, so a strip with two banks has to hold
        // twice as many frames.
        const auto frames = c.twoBanks ? c.states * 2 : c.states;
        SpriteIndicator indicator (solidStrip (frames, c.vertical, 12, 10), 0.0f, c.states,
                                   c.vertical, c.twoBanks);
        // Twice the size of a frame, so the frame must also be scaled to fill the widget.
        indicator.setSize (24, 20);
        indicator.setAlternateFrames (c.alternate);
        indicator.setIndex (c.index);
        EXPECT_EQ (indicator.getShownFrame(), c.frame);
        EXPECT_TRUE (sameColour (centreColour (indicator), frameColour (c.frame)));
    }
}

// The comparison is made after limiting: at 37 of 38 frames, asking for 50 means 37 again and
// counts as no change, while -3 means 0 and does.
TEST (SpriteIndicator, SetIndexReportsWhetherItChanged)
{
    SpriteIndicator indicator (solidStrip (38, true, 8, 4), 0.0f, 38, true, false);
    EXPECT_FALSE (indicator.setIndex (0));
    EXPECT_TRUE (indicator.setIndex (1000));
    EXPECT_EQ (indicator.getIndex(), 37);
    EXPECT_FALSE (indicator.setIndex (37));
    EXPECT_FALSE (indicator.setIndex (50));
    EXPECT_TRUE (indicator.setIndex (-3));
    EXPECT_EQ (indicator.getIndex(), 0);
}

TEST (SharedSpriteIndicator, ShowsFramesOfAStripItDoesNotOwn)
{
    const SpriteImage strip (solidStrip (8, false, 15, 21), 0.0f, 8, false);
    // Both draw from one strip but keep their own index and size.
    SharedSpriteIndicator first (&strip), second (&strip);
    first.setSize (15, 21);
    second.setSize (30, 42);
    first.setIndex (-1);
    second.setIndex (99);
    EXPECT_TRUE (sameColour (centreColour (first), frameColour (0)));
    EXPECT_TRUE (sameColour (centreColour (second), frameColour (7)));
    // Already at 7, as the 99 above was stored limited and not as given.
    EXPECT_FALSE (second.setIndex (7));

    // Without a strip the indicator accepts no index and leaves its area transparent.
    SharedSpriteIndicator none (nullptr);
    none.setSize (10, 10);
    EXPECT_FALSE (none.setIndex (3));
    EXPECT_EQ (centreColour (none).getAlpha(), 0);
}

// The same gestures drive both film-strip controls.
template <class Control>
struct ControlUnderTest
{
    std::unique_ptr<Control> control;
    // The indices passed to onChange, oldest first. Changes made by setters must not appear here.
    std::vector<int> reported;

    explicit ControlUnderTest (std::unique_ptr<Control> c)
        : control (std::move (c))
    {
        control->setSize (20, 20);
        // The callback holds the address of this object, so the object must stay where it was
        // built; moved elsewhere, it would leave the callback writing to the old place.
        control->onChange = [this] (int i) { reported.push_back (i); };
    }
};

std::unique_ptr<SpriteControl> ownedControl (int states, bool twoBanks = false)
{
    return std::make_unique<SpriteControl> (solidStrip (twoBanks ? states * 2 : states, true, 8, 4),
                                            0.0f, states, true, twoBanks);
}

// Static, so the strip outlives the controls that are given its address in several tests.
const SpriteImage& sharedStrip38()
{
    static const SpriteImage strip (solidStrip (38, true, 8, 4), 0.0f, 38, true);
    return strip;
}

// The steps build on each other: each starts from the index the last one left, and the reports add
// up over the whole run. A step inserted in the middle changes the counts expected after it.
template <class Control>
void checkGestures (std::unique_ptr<Control> made, int frames)
{
    ControlUnderTest<Control> t (std::move (made));
    auto& c = *t.control;

    // One below the last frame, so a single drag shows both a step and the limit. The positions
    // past the first step ask for frames beyond the end, change nothing and so add no report.
    c.setIndex (frames - 2);
    pressAndDrag (c, { -5, -6, -18, -60 }); // 5 px: nothing; 6 px: next; beyond the last: clamped
    EXPECT_EQ (c.getIndex(), frames - 1);
    EXPECT_EQ (t.reported, std::vector<int>{ frames - 1 });

    turnWheel (c, 1.0f); // beyond the last frame
    // Moves to the other end without a report, so the count below still stands for the drag alone.
    c.setIndex (0);
    turnWheel (c, -1.0f); // below the first
    turnWheel (c, 0.0f);
    EXPECT_EQ (t.reported.size(), 1u);
    // Half a notch moves a whole frame, the same as a full one.
    turnWheel (c, 0.5f);
    EXPECT_EQ (t.reported.back(), 1);

    for (int result : { 0, -2, 2 }) // dismissed, invalid, the current frame (id = index + 1)
        c.handleMenuResult (result);
    EXPECT_EQ (t.reported.size(), 2u);
    c.handleMenuResult (1000); // clamped to the last frame
    EXPECT_EQ (t.reported.back(), frames - 1);

    c.setEnabled (false);
    // Dragging down and turning the wheel back lead away from the last frame, so they would lower
    // the index if the disabled control reacted. Upward gestures would be stopped by the limit
    // anyway and prove nothing.
    pressAndDrag (c, { 30 });
    turnWheel (c, -1.0f);
    EXPECT_EQ (c.getIndex(), frames - 1);
    c.setEnabled (true);

    // No index is ever -1, so the value also shows whether the builder was called at all.
    int builtWith = -1;
    c.menuBuilder = [&builtWith] (juce::PopupMenu& menu, int current)
    {
        builtWith = current;
        menu.addItem (1, "First");
    };
    // A single item means that the builder's entries stand alone, without a list of the 38 frames.
    EXPECT_EQ (itemsOf (c.buildMenu()).size(), 1u);
    EXPECT_EQ (builtWith, frames - 1);
    c.mouseDrag (mouseAt (c, { 0, 80 }, { 0, 50 })); // a control with a menu ignores drags
    EXPECT_EQ (c.getIndex(), frames - 1);
    turnWheel (c, -1.0f); // but not the wheel
    EXPECT_EQ (t.reported.back(), frames - 2);
}

TEST (SpriteControl, StepsByDragWheelAndMenuWithinItsFrames)
{
    checkGestures (ownedControl (38), 38);
}

TEST (SharedSpriteControl, StepsByDragWheelAndMenuWithinItsFrames)
{
    checkGestures (std::make_unique<SharedSpriteControl> (&sharedStrip38()), 38);
}

TEST (SpriteControl, DraggingUpEighteenPixelsAtIndex36Reports37)
{
    ControlUnderTest<SpriteControl> t (ownedControl (38));
    t.control->setIndex (36);
    // Far more than the 6 pixels that make one step, yet with one frame left the result is a
    // single report of 37, not a frame past the end.
    pressAndDrag (*t.control, { -18 });
    EXPECT_EQ (t.reported, std::vector<int>{ 37 });
}

// The strip has 28 frames but 14 states, so the last index is 13. The drag reports it once; the
// wheel, the menu result 28 (index 27) and setIndex (27) are then all limited to 13 and change
// nothing. The alternate bank shows that index as frame 13 + 14 = 27.
TEST (SpriteControl, ATwoBankControlNeverReportsAnIndexBeyondItsStates)
{
    ControlUnderTest<SpriteControl> t (ownedControl (14, true));
    t.control->setAlternateFrames (true);
    pressAndDrag (*t.control, { -600 });
    turnWheel (*t.control, 1.0f);
    t.control->handleMenuResult (28);
    t.control->setIndex (27);
    EXPECT_EQ (t.reported, std::vector<int>{ 13 });
    EXPECT_EQ (t.control->getIndex(), 13);
    EXPECT_EQ (t.control->getShownFrame(), 27);
}

TEST (SpriteControl, SettersNeverCallBack)
{
    ControlUnderTest<SpriteControl> owned (ownedControl (38));
    ControlUnderTest<SharedSpriteControl> shared (
        std::make_unique<SharedSpriteControl> (&sharedStrip38()));
    // A real change from 0, so the missing report is due to the setter and not to an unchanged
    // index.
    owned.control->setIndex (12);
    owned.control->setAlternateFrames (true);
    shared.control->setIndex (12);
    EXPECT_TRUE (owned.reported.empty());
    EXPECT_TRUE (shared.reported.empty());

    // And a change without a callback is still stored.
    SharedSpriteControl silent (&sharedStrip38());
    turnWheel (silent, 1.0f);
    EXPECT_EQ (silent.getIndex(), 1);
}

TEST (SpriteButtons, ShowTheirOnFrameByToggleStateOrWhilePressed)
{
    // Off and on are frames 3 and 9 of 12, so a button that assumed the first two frames would
    // show the wrong colours.
    const SpriteImage strip (solidStrip (12, false, 10, 10), 0.0f, 12, false);
    const auto& twoFrames = pngOf (solidStrip (2, true, 10, 10));

    // A toggling button follows its toggle state alone and a momentary one the press alone; the
    // cases with the other input set check that it is ignored.
    const struct
    {
        const char* name;
        bool toggles, toggleOn, pressed;
        bool showsOn;
    } cases[] = {
        { "toggling, off", true, false, false, false },
        { "toggling, off while pressed", true, false, true, false },
        { "toggling, on", true, true, false, true },
        { "toggling, on while pressed", true, true, true, true },
        { "momentary, released", false, false, false, false },
        { "momentary, toggle state ignored", false, true, false, false },
        { "momentary, pressed", false, false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SharedSpriteButton shared (&strip, 3, 9, c.toggles);
        OwnedSpriteButton owned (twoFrames.getData(), (int) twoFrames.getSize(), 0, 1, c.toggles);
        // The casts give both buttons the common base type that the braced list needs.
        for (juce::Button* button : { (juce::Button*) &shared, (juce::Button*) &owned })
        {
            button->setSize (20, 20);
            button->setToggleState (c.toggleOn, juce::dontSendNotification);
            button->setState (c.pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
        }
        EXPECT_TRUE (sameColour (centreColour (shared), frameColour (c.showsOn ? 9 : 3)));
        EXPECT_TRUE (sameColour (centreColour (owned), frameColour (c.showsOn ? 1 : 0)));

        // Hovering also ends the press, so a momentary button that was down goes back to frame 3;
        // only a toggling button that is on keeps frame 9.
        shared.setState (juce::Button::buttonOver); // hovering changes nothing
        EXPECT_TRUE (
            sameColour (centreColour (shared), frameColour (c.toggles && c.toggleOn ? 9 : 3)));
    }

    SharedSpriteButton none (nullptr, 0, 1, true);
    none.setSize (10, 10);
    EXPECT_EQ (centreColour (none).getAlpha(), 0);
}

TEST (SpriteButtons, OwnedButtonsDecodeTheirPictureAsTwoVerticalFrames)
{
    const auto& twoFrames = pngOf (solidStrip (2, true, 27, 23));
    // The constructor gets the off and on frames but no frame count or direction, so the checks
    // below pin the fixed layout: two frames, one above the other, which makes a 27 by 46 picture
    // into frames of 27 by 23.
    OwnedSpriteButton button (twoFrames.getData(), (int) twoFrames.getSize(), 0, 1, true);
    EXPECT_EQ (button.getSprite().getNumFrames(), 2);
    EXPECT_TRUE (button.getSprite().isVertical());
    EXPECT_EQ (button.getSprite().getFrameWidth(), 27);
    EXPECT_EQ (button.getSprite().getFrameHeight(), 23);
    EXPECT_EQ (button.getButtonText(), "");
}
} // namespace
