// The film-strip widgets on the editor's own strips, in their usual states and tints, in one
// sheet.
#include "Snapshot.h"
#include "WidgetTestSupport.h"
#include "widgets/Fonts.h"
#include "widgets/OwnedSpriteButton.h"
#include "widgets/Palette.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SharedSpriteControl.h"
#include "widgets/SpriteControl.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
using namespace Palette;

// The constructor makes the widgets, picks their frames and places them, and paint() draws what
// lies beneath. The rectangle lists join the two: the black boxes, ellipses and routing backdrops
// are noted while their widgets are placed. The silver panel and the captions have fixed places in
// paint(), so they must be moved by hand when the widgets above them move.
class SpriteSheet : public tarvell::test::SheetComponent
{
public:
    SpriteSheet()
    {
        // Oscillator waveform selectors in their black boxes, one tint per oscillator.
        const float oscillatorHues[] = { -0.04f, 0.41f, 0.6f };
        // Indices count from 0, so 71 is the last of the strip's 72 frames.
        const int waveforms[] = { 2, 27, 71 };
        for (int i = 0; i < 3; ++i)
        {
            // After the bytes and their size come the hue turn as a fraction of the full circle
            // (0.41 is about 148 degrees), the number of states, whether the frames are stacked
            // vertically, and whether the strip holds a second bank.
            auto selector = std::make_unique<SpriteControl> (BinaryData::wave_source_png,
                                                             BinaryData::wave_source_pngSize,
                                                             oscillatorHues[i], 72, true, false);
            selector->setIndex (waveforms[i]);
            // The box reaches 10 pixels past the selector on each side: for i = 0 it spans x 10 to
            // 90 and the selector 20 to 80.
            blackBoxes.add ({ 10 + i * 90, 30, 80, 80 });
            add (std::move (selector), { 20 + i * 90, 40, 60, 60 });

            auto tabPicture = std::make_unique<SpriteIndicator> (
                BinaryData::wave_source_png, BinaryData::wave_source_pngSize, oscillatorHues[i], 72,
                true, false);
            tabPicture->setIndex (i * 12);
            add (std::move (tabPicture), { 10 + i * 90, 118, 36, 31 });
        }

        // Filter type pictures and their names (two banks, the alternate one shown).
        const float filterHues[] = { 0.6f, -0.04f };
        for (int i = 0; i < 2; ++i)
        {
            // The circle is 4 pixels wider than the picture on either side, 290 to 393 around 294
            // to 389 for the first.
            ellipses.add ({ 290.0f + (float) i * 115.0f, 26.0f, 103.0f, 103.0f });
            auto shape = std::make_unique<SpriteControl> (BinaryData::filter_shapes_png,
                                                          BinaryData::filter_shapes_pngSize,
                                                          filterHues[i], 14, true, false);
            shape->setIndex (i == 0 ? 3 : 8);
            add (std::move (shape), { 294 + i * 115, 32, 95, 66 });

            // The name takes the other picture's tint through 1 - i, so both tints are seen on
            // both strips.
            auto name = std::make_unique<SpriteControl> (BinaryData::filter_type_names_png,
                                                         BinaryData::filter_type_names_pngSize,
                                                         filterHues[1 - i], 14, true, true);
            // With 14 states to a bank, the alternate bank starts at frame 14: index 3 shows frame
            // 17 and index 8 shows frame 22.
            name->setAlternateFrames (true);
            name->setIndex (i == 0 ? 3 : 8);
            add (std::move (name), { 317 + i * 115, 102, 48, 13 });
        }

        // LFO waveform selector frames.
        for (int i = 0; i < 3; ++i)
        {
            auto lfo = std::make_unique<SpriteControl> (BinaryData::lfo_wave_type_png,
                                                        BinaryData::lfo_wave_type_pngSize, 0.0f, 38,
                                                        true, false);
            // Frames 0, 18 and 36 of 38, spread over nearly the whole strip.
            lfo->setIndex (i * 18);
            add (std::move (lfo), { 530, 40 + i * 22, 83, 15 });
        }

        // The gator: its mode picture and the level cells over the display.
        auto mode = std::make_unique<SpriteIndicator> (
            BinaryData::fx_gater_mode_png, BinaryData::fx_gater_mode_pngSize, 0.0f, 6, true, false);
        mode->setIndex (4);
        blackBoxes.add ({ 626, 26, 103, 98 });
        add (std::move (mode), { 630, 30, 95, 90 });

        lcd = juce::ImageCache::getFromMemory (BinaryData::fx_gater_lcd_png,
                                               BinaryData::fx_gater_lcd_pngSize);
        // Set before the loop, which places the cells relative to it.
        lcdBounds = { 10, 170, 282, 51 };
        for (int cell = 0; cell < 32; ++cell)
        {
            auto level = std::make_unique<SharedSpriteControl> (&levels);
            // Stepping by 5 through 8 levels visits them all in any eight neighbouring cells of a
            // row. The second row needs its extra 3: 16 * 5 = 80 is a multiple of 8, so without it
            // cell 16 would start the same sequence as cell 0. With it, cell 16 shows 83 % 8 = 3.
            level->setIndex ((cell * 5 + cell / 16 * 3) % 8);
            // Two rows of 16 cells, each 15 pixels wide with a gap of 2. The last cell of a row
            // ends at x 10 + 6 + 17 * 15 + 15 = 286, inside the display's right edge at 292.
            add (std::move (level), { lcdBounds.getX() + 6 + 17 * (cell % 16),
                                      lcdBounds.getY() + (cell < 16 ? 3 : 27), 15, 21 });
        }

        // Animate pads: not assigned, touched, assigned.
        for (int state = 0; state < 3; ++state)
        {
            auto pad = std::make_unique<SpriteIndicator> (
                BinaryData::animate_3_png, BinaryData::animate_3_pngSize, 0.0f, 3, true, false);
            pad->setIndex (state);
            add (std::move (pad), { 310 + state * 92, 150, 86, 86 });
        }

        // Arpeggiator steps, overlapping by 8 pixels as on the page, every other one on.
        const void* const steps[] = { BinaryData::arp_1_png, BinaryData::arp_2_png,
                                      BinaryData::arp_3_png, BinaryData::arp_4_png };
        // Kept in the same order as the pictures above, since the loop pairs them by index.
        const int stepSizes[] = { BinaryData::arp_1_pngSize, BinaryData::arp_2_pngSize,
                                  BinaryData::arp_3_pngSize, BinaryData::arp_4_pngSize };
        for (int n = 0; n < 4; ++n)
        {
            auto step = std::make_unique<OwnedSpriteButton> (steps[n], stepSizes[n], 0, 1, true);
            step->setToggleState (n % 2 == 1, juce::dontSendNotification);
            add (std::move (step), { 10 + n * 48, 250, 56, 56 });
        }

        // Toggle buttons: toggling off and on, momentary released and pressed.
        for (int i = 0; i < 4; ++i)
        {
            // The last argument makes the first two buttons toggling and the other two momentary;
            // a momentary button shows its on frame by being pressed, not by its toggle state.
            auto button = std::make_unique<SharedSpriteButton> (&toggles, 0, 1, i < 2);
            if (i == 1)
                button->setToggleState (true, juce::dontSendNotification);
            // The move below empties the unique_ptr, so the button is reached through this pointer
            // afterwards.
            auto* raw = button.get();
            add (std::move (button), { 220 + i * 34, 254, 27, 23 });
            if (i == 3) // after adding: joining a parent resets a button's state
                raw->setState (juce::Button::buttonDown);
            // This row starts at y 284, just below the silver panel that paint() ends at 281, so
            // the same two frames are also seen on the dark background.
            auto onPanel = std::make_unique<SharedSpriteButton> (&toggles, 0, 1, true);
            onPanel->setToggleState (i % 2 == 1, juce::dontSendNotification);
            add (std::move (onPanel), { 220 + i * 34, 284, 27, 23 });
        }

        // Effect routing buttons over the backgrounds their group paints, and filter routing
        // buttons.
        for (int i = 0; i < 3; ++i)
        {
            // The on frames lie 8 after the off frames in a strip of 16, giving the pairs 0/8,
            // 3/11 and 6/14.
            auto routing =
                std::make_unique<SharedSpriteButton> (&effectRoutings, i * 3, i * 3 + 8, true);
            routing->setToggleState (i == 1, juce::dontSendNotification);
            // One rectangle per pass keeps the list index equal to i. paint() relies on that to
            // light the backdrop of button 1, the one toggled on here.
            routingBounds.add ({ 370, 250 + i * 39, 182, 35 });
            add (std::move (routing), routingBounds.getReference (i));
        }
        for (int i = 0; i < 3; ++i)
        {
            // The same scheme with the on frames 6 further along a strip of 12: 0/6, 2/8 and 4/10.
            auto filterRouting =
                std::make_unique<SharedSpriteButton> (&filterRoutings, i * 2, i * 2 + 6, true);
            filterRouting->setToggleState (i == 0, juce::dontSendNotification);
            // Two columns, so the third button wraps to a second row at x 560, y 320.
            add (std::move (filterRouting), { 560 + (i % 2) * 128, 250 + (i / 2) * 70, 125, 67 });
        }

        // Leaves a small margin: the rightmost button ends at x 813 and the lowest at y 387.
        setSize (820, 392);
    }

    // A component is painted before its children, so all of this ends up behind the widgets.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (accentBlueDark);
        g.setColour (sectionBackground);
        g.fillRect (0, 0, 286, 160);
        g.setColour (pureBlack);
        for (auto& box : blackBoxes)
            g.fillRect (box);
        for (auto& e : ellipses)
        {
            // The gradient's points are in sheet coordinates, so each ellipse needs its own. The
            // fade ends 60 pixels down, and the rest of the 103 pixel height stays black.
            g.setGradientFill (juce::ColourGradient (gradientGrey, e.getCentreX(), e.getY(),
                                                     pureBlack, e.getCentreX(), e.getY() + 60.0f,
                                                     false));
            g.fillEllipse (e);
        }
        // Stretched to the exact rectangle whatever the picture's proportions, because the level
        // cells are placed by offsets from that rectangle.
        g.drawImage (lcd, lcdBounds.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (silver);
        g.fillRect (214, 248, 140, 33);
        for (int i = 0; i < routingBounds.size(); ++i)
        {
            const auto& b = routingBounds.getReference (i);
            g.setColour (accentBlueDark);
            g.fillRect (b);
            // The backdrop of the button that is on gets a lighter area, which starts 75 pixels in
            // and covers the remaining 107.
            if (i == 1)
            {
                g.setColour (accentBlue.brighter (0.3f));
                g.fillRect (b.withTrimmedLeft (75));
            }
        }

        g.setColour (textBright);
        g.setFont (getRegularFont10());
        g.drawText ("oscillator selectors and tab pictures, three tints", 10, 10, 280, 12,
                    juce::Justification::left);
        g.drawText ("filter shapes and names", 290, 10, 230, 12, juce::Justification::left);
        g.drawText ("LFO selector", 530, 10, 90, 12, juce::Justification::left);
        g.drawText ("gator mode", 630, 10, 90, 12, juce::Justification::left);
        g.drawText ("gator levels", 10, 156, 200, 12, juce::Justification::left);
        g.drawText ("animate: free, touched, assigned", 310, 140, 280, 12,
                    juce::Justification::left);
        g.drawText ("arp steps, toggles: off, on, momentary, pressed; routing buttons", 10, 236,
                    300, 12, juce::Justification::left);
    }

private:
    // The shared strips are initialised before the constructor body runs, which hands their
    // addresses to the widgets. One strip serves all 32 cells.
    const SpriteImage levels{ BinaryData::lcd_text_21px_levels_png,
                              BinaryData::lcd_text_21px_levels_pngSize, 0.0f, 8, false };
    const SpriteImage toggles{ BinaryData::button_png, BinaryData::button_pngSize, 0.0f, 2, true };
    const SpriteImage effectRoutings{ BinaryData::fx_routing_buttons_png,
                                      BinaryData::fx_routing_buttons_pngSize, 0.0f, 16, true };
    const SpriteImage filterRoutings{ BinaryData::button_filter_routing_png,
                                      BinaryData::button_filter_routing_pngSize, 0.0f, 12, false };
    juce::Image lcd;
    juce::Rectangle<int> lcdBounds;
    juce::Array<juce::Rectangle<int>> blackBoxes, routingBounds;
    juce::Array<juce::Rectangle<float>> ellipses;
};

TEST (SpriteWidgetsSheet, RendersTheFilmStripWidgetsOnTheEditorsStrips)
{
    SpriteSheet sheet;
    // The test passes once the picture file exists; whether the widgets look right is judged by
    // viewing it.
    const auto file = tarvell::test::saveSnapshot (sheet, "widgets_film_strip_widgets", 1.5f);
    EXPECT_TRUE (file.existsAsFile());
}
} // namespace
