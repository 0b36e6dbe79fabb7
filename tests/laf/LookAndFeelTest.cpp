/*
 * Checks the look-and-feel from outside, by the colours it returns, the resources it loads, the
 * pixels it paints and the menu windows it counts. Each test builds its own look-and-feel, so no
 * state passes from one to the next. Drawing goes into off-screen images, which are either scanned
 * row by row or saved as a picture. Components that were given the look-and-feel get a null one at
 * the end of their test, because JUCE expects no component to hold on to a look-and-feel that is
 * being deleted.
 */
#include "MouseEvents.h"
#include "Snapshot.h"
#include "widgets/Palette.h"
#include "widgets/QuorlanLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using tarvell::test::mouseEvent;

/** The first and last rows in which any pixel differs from the background. */
std::pair<int, int> paintedRows (const juce::Image& image, juce::Colour background)
{
    // -1 stands for no painted row, so an image that is all background gives { -1, -1 }. Callers
    // have to rule that out before they work with the rows.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
            {
                // The first hit is kept, while last moves on with each painted row. With only rows
                // 3 and 7 painted the result is { 3, 7 }, whatever lies between them.
                if (first < 0)
                    first = y;
                last = y;
                // One differing pixel settles the row. The break leaves only the x loop, so the
                // scan goes on with the next row.
                break;
            }
    return { first, last };
}
} // namespace

TEST (MakerLookAndFeel, SetsItsColoursWithTheLastWriteOfAnIdentifierHolding)
{
    quorlan::LookAndFeel laf;
    struct Case
    {
        int id;
        juce::Colour colour;
    };
    // The table holds what findColour returns once construction is over. For an identifier that is
    // written more than once, only the final colour counts.
    const Case cases[] = {
        { juce::ScrollBar::thumbColourId, Palette::scrollbar },
        { juce::ScrollBar::trackColourId, juce::Colours::transparentWhite },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::orange },
        { juce::TextEditor::backgroundColourId, Palette::offWhite },
        { juce::TextEditor::textColourId, Palette::black },
        { juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite },
        { juce::ComboBox::focusedOutlineColourId, Palette::darkGrey },
        { juce::ProgressBar::foregroundColourId, juce::Colours::orange },
        { juce::TextButton::buttonColourId, Palette::darkGrey },
        { juce::Slider::thumbColourId, juce::Colours::orange },
        { juce::Slider::trackColourId, juce::Colour (0xff888888) },
    };
    for (auto& c : cases)
    {
        // Adds the numeric id to a failure message, which otherwise would not tell which row of
        // the table was wrong.
        SCOPED_TRACE (c.id);
        EXPECT_EQ (laf.findColour (c.id), c.colour);
    }

    const auto named = quorlan::namedColours();
    const char* order[] = { "windowBackground", "black", "darkGrey",
                            "lightGrey",        "grey",  "veryLightGrey",
                            "warning",          "error", "scrollbar",
                            "panelBackground" };
    // An assertion rather than an expectation: with more names than the ten listed, the loop would
    // read past the end of order.
    ASSERT_EQ (named.size(), std::size (order));
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_EQ (named[i].first, order[i]);
    // The loop compares names only. This ties one name to its colour, index 2 being the third
    // entry.
    EXPECT_EQ (named[2].second, Palette::darkGrey);
}

TEST (MakerLookAndFeel, RegistriesLoadEveryEmbeddedDrawingByName)
{
    const auto names = quorlan::getResourceNames();
    // The counts in this test are exact, so adding or removing an embedded resource means changing
    // them here as well.
    EXPECT_EQ (names.size(), 79);
    // Each name must be strictly smaller than the next. That proves the list sorted and also free
    // of duplicates, as two equal names compare as 0.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT (names[i - 1].compare (names[i]), 0);

    const auto [svgNames, drawables] = quorlan::loadSvgResources();
    EXPECT_EQ (svgNames.size(), 46);
    // Names and drawables are parallel lists matched by index, so their lengths must agree before
    // the loop pairs them up.
    ASSERT_EQ ((size_t) svgNames.size(), drawables.size());
    for (size_t i = 0; i < drawables.size(); ++i)
        EXPECT_NE (drawables[i], nullptr) << svgNames[(int) i];

    const auto [imageNames, images] = quorlan::loadImageResources();
    EXPECT_EQ (imageNames.size(), images.size());
    EXPECT_EQ (imageNames.size(), 29);
    // A name without frames gives an empty list, not a list filled with null images.
    EXPECT_TRUE (quorlan::loadFrameImageResources ("animate_1", 20).isEmpty());

    // An empty text, plain words, an XML declaration without a root element and a malformed tag:
    // each has to give a null drawable.
    for (auto* text : { "", "not xml", "<?xml version=\"1.0\"?>", "<<>" })
        EXPECT_EQ (quorlan::createDrawableFromSvgText (text), nullptr) << text;
    // A text that cannot be drawn keeps its place in the result as a null. Two texts in give two
    // entries out, so index 1 still belongs to the second text.
    const auto made = quorlan::createDrawablesFromSvgTexts (
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>", "" });
    ASSERT_EQ (made.size(), 2u);
    EXPECT_NE (made[0], nullptr);
    EXPECT_EQ (made[1], nullptr);
}

TEST (MakerLookAndFeel, StateAlphaAndDragGestureFollowTheirRules)
{
    struct Case
    {
        bool first, second, third;
        float alpha;
    };
    // The second flag outranks the others and gives 1.0. Without it the first gives 0.7 whatever
    // the third says, and the third alone lifts the base of 0.4 to 0.5.
    const Case cases[] = {
        { false, false, false, 0.4f }, { false, false, true, 0.5f }, { true, false, false, 0.7f },
        { true, false, true, 0.7f },   { false, true, false, 1.0f }, { true, true, true, 1.0f },
    };
    for (auto& c : cases)
        EXPECT_FLOAT_EQ (quorlan::getStateAlpha (c.first, c.second, c.third), c.alpha);

    juce::Component c;
    // A drag begins at a distance of 10: 9 is too short and 10 is enough. The last case ends at y
    // 14.4 but started at 5, so it has moved only 9.4; this shows that the distance counts and not
    // the position.
    EXPECT_FALSE (quorlan::isDragGesture (mouseEvent (c, { 0, 0 }, { 9, 0 })));
    EXPECT_TRUE (quorlan::isDragGesture (mouseEvent (c, { 0, 0 }, { 10, 0 })));
    EXPECT_FALSE (quorlan::isDragGesture (mouseEvent (c, { 5, 5 }, { 5, 14.4f })));
}

TEST (MakerLookAndFeel, DrawsALinearSliderOnItsOwnAxisAndAThumbOnlyWhereOneFits)
{
    quorlan::LookAndFeel laf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setRange (-1.0, 1.0);
    slider.setSize (200, 80);

    // The track of a slider drawn at y 20, 30 high runs along y 35, the middle of that area.
    juce::Image image (juce::Image::ARGB, 200, 80, true);
    {
        // The drawing context lives only in this block, so that drawing is finished before the
        // pixels are read.
        juce::Graphics g (image);
        laf.drawLinearSlider (g, 0, 20, 200, 30, 100.0f, 0.0f, 200.0f,
                              juce::Slider::LinearHorizontal, slider);
    }
    const auto [first, last] = paintedRows (image, juce::Colours::transparentBlack);
    // Nothing painted would give -1 for both rows, and their middle would then say nothing about
    // the track.
    ASSERT_GE (first, 0);
    // A track centred on all 80 rows of the slider would lie at 40 and fail. The tolerance of 1
    // allows for soft edges and for an even number of rows: 34 and 35 alone have their middle at
    // 34.5.
    EXPECT_NEAR ((first + last) / 2.0, 35.0, 1.0);

    // A slider 4 high has no room for a thumb and must report 0, while 30 high is enough for the
    // full radius.
    slider.setSize (200, 4);
    EXPECT_EQ (laf.getSliderThumbRadius (slider), 0);
    slider.setSize (200, 30);
    EXPECT_EQ (laf.getSliderThumbRadius (slider), 25);
    slider.setLookAndFeel (nullptr);
}

TEST (MakerLookAndFeel, LetsGoOfEveryMenuWindowItTracksWhenItGoes)
{
    // Declared outside the block so that the window outlives the look-and-feel, the harder of the
    // two orders of destruction.
    auto window = std::make_unique<juce::Component>();
    {
        quorlan::LookAndFeel laf;
        laf.preparePopupMenuWindow (*window);
        EXPECT_EQ (laf.getNumTrackedMenuWindows(), 0); // no key callback: nothing tracked

        int keys = 0;
        laf.onPopupMenuKeyPressed = [&keys] (const juce::KeyPress&)
        {
            ++keys;
            return true;
        };
        // The same window is prepared twice on purpose. It must be tracked once, or it would be
        // counted and listened to twice.
        laf.preparePopupMenuWindow (*window);
        laf.preparePopupMenuWindow (*window);
        EXPECT_EQ (laf.getNumTrackedMenuWindows(), 1);
        EXPECT_FALSE (window->isOpaque());
        // The key is sent first, and keys is read only if it came back unhandled. The line
        // therefore fails only when the callback ran and its true result was lost.
        EXPECT_TRUE (window->keyPressed (juce::KeyPress ('a')) || keys == 0);
    }
    // The look-and-feel is gone; a key or the window's deletion must not reach it.
    window->keyPressed (juce::KeyPress ('b'));
    window.reset();

    // Now the other order: the window goes first and the look-and-feel lives on. The window has to
    // drop out of the count, or a deleted component would still be tracked.
    quorlan::LookAndFeel laf;
    laf.onPopupMenuKeyPressed = [] (const juce::KeyPress&) { return true; };
    auto second = std::make_unique<juce::Component>();
    laf.preparePopupMenuWindow (*second);
    second.reset();
    EXPECT_EQ (laf.getNumTrackedMenuWindows(), 0);
}

TEST (MakerLookAndFeel, DrawsAGalleryOfTheFrameworksWidgets)
{
    quorlan::LookAndFeel laf;
    juce::Component gallery;
    // Child components without a look-and-feel of their own take their parent's, so setting it
    // here covers every widget added below.
    gallery.setLookAndFeel (&laf);
    gallery.setSize (640, 420);

    struct Background : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (Palette::windowBackground); }
    } background;
    background.setBounds (gallery.getLocalBounds());
    // Added before the widgets, since JUCE paints children in the order they were added and this
    // one has to lie behind them.
    gallery.addAndMakeVisible (background);

    juce::TextButton plain ("Button"), defaultButton ("Default"), on ("On");
    defaultButton.getProperties().set ("default-button", true);
    on.setClickingTogglesState (true);
    on.setToggleState (true, juce::dontSendNotification);
    juce::ToggleButton toggleOff ("Toggle"), toggleOn ("Ticked");
    toggleOn.setToggleState (true, juce::dontSendNotification);
    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
        centred (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
        rotary (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
        rotaryCentred (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    linear.setRange (0.0, 1.0);
    linear.setValue (0.3);
    // Both sliders marked as centred run from -1 to 1, which puts the middle at 0. The values 0.4
    // and -0.5 show one on each side of it.
    centred.setRange (-1.0, 1.0);
    centred.setValue (0.4);
    centred.getProperties().set ("draw-centred", true);
    rotary.setRange (0.0, 1.0);
    rotary.setValue (0.7);
    rotaryCentred.setRange (-1.0, 1.0);
    rotaryCentred.setValue (-0.5);
    rotaryCentred.getProperties().set ("draw-centred", true);
    juce::ComboBox combo;
    combo.addItemList ({ "First choice", "Second" }, 1);
    combo.setSelectedId (1);
    juce::TabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    // The final true makes the tabs own the new component and delete it.
    tabs.addTab ("One", Palette::panelBackground, new juce::Component(), true);
    tabs.addTab ("Two", Palette::panelBackground, new juce::Component(), true);
    // A ProgressBar keeps a reference to its double, so these two are declared before the bars and
    // outlive them.
    double progressValue = 0.6, roundProgress = 0.35;
    juce::ProgressBar progress (progressValue), round (roundProgress);
    progress.setTextToDisplay ("60%");
    juce::TextEditor editor;
    juce::Label label ({}, "A label"), rotated ({}, "Rotated");
    label.setColour (juce::Label::textColourId, Palette::offWhite);
    rotated.setColour (juce::Label::textColourId, Palette::offWhite);
    // A quarter turn, which is why this label gets bounds of 28 by 90 below.
    rotated.getProperties().set ("rotation", -juce::MathConstants<double>::halfPi);
    juce::ScrollBar scrollBar (false);
    scrollBar.setRangeLimits (0.0, 10.0);
    // The arguments are start and size: the thumb covers 2 to 5 of the range 0 to 10.
    scrollBar.setCurrentRange (2.0, 3.0);

    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &plain, { 10, 10, 100, 28 } },         { &defaultButton, { 120, 10, 100, 28 } },
        { &on, { 230, 10, 100, 28 } },           { &toggleOff, { 340, 10, 120, 28 } },
        { &toggleOn, { 470, 10, 120, 28 } },     { &linear, { 10, 60, 200, 30 } },
        { &centred, { 220, 60, 200, 30 } },      { &rotary, { 440, 50, 60, 60 } },
        { &rotaryCentred, { 520, 50, 60, 60 } }, { &combo, { 10, 120, 200, 28 } },
        { &editor, { 220, 120, 200, 28 } },      { &label, { 440, 120, 100, 28 } },
        { &rotated, { 560, 120, 28, 90 } },      { &tabs, { 10, 170, 300, 120 } },
        { &progress, { 330, 230, 200, 24 } },    { &round, { 330, 170, 50, 50 } },
        { &scrollBar, { 10, 310, 300, 12 } },
    };
    for (auto& [component, bounds] : placed)
    {
        component->setBounds (bounds);
        gallery.addAndMakeVisible (component);
    }

    // Text takes the editor's colours when it is set: after the look-and-feel is in place.
    editor.applyColourToAllText (laf.findColour (juce::TextEditor::textColourId));
    editor.setText ("Text editor");

    juce::PopupMenu menu;
    menu.addItem (1, "Menu item", true, true);
    menu.addSeparator();
    menu.addItem (2, "Disabled item", false);
    // A real popup menu opens in a window of its own and would not be in the gallery's snapshot.
    // This component calls the menu drawing methods directly instead.
    struct MenuPicture : juce::Component
    {
        quorlan::LookAndFeel& look;
        explicit MenuPicture (quorlan::LookAndFeel& l)
            : look (l)
        {
        }
        void paint (juce::Graphics& g) override
        {
            // The rows are stacked by hand: an item from y 4 to 26, a separator to 34 and a second
            // item to 56, inside a height of 60. The flags are separator, active, highlighted,
            // ticked and submenu, in that order.
            look.drawPopupMenuBackground (g, getWidth(), getHeight());
            look.drawPopupMenuItem (g, { 0, 4, getWidth(), 22 }, false, true, true, true, false,
                                    "Highlighted", "Ctrl + +", nullptr, nullptr);
            look.drawPopupMenuItem (g, { 0, 26, getWidth(), 8 }, true, true, false, false, false,
                                    {}, {}, nullptr, nullptr);
            look.drawPopupMenuItem (g, { 0, 34, getWidth(), 22 }, false, false, false, false, false,
                                    "Disabled", {}, nullptr, nullptr);
        }
    } menuPicture (laf);
    menuPicture.setBounds (330, 280, 200, 60);
    gallery.addAndMakeVisible (menuPicture);

    const auto file = tarvell::test::saveSnapshot (gallery, "laf_gallery");
    // Only the writing of the file is checked; the picture itself is for looking at.
    EXPECT_TRUE (file.existsAsFile());
    gallery.setLookAndFeel (nullptr);
}
