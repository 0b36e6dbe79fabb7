/*
 * Tests how the editor takes its size and scale from the stored zoom, follows zoom changes while
 * it is open, names top-level windows according to the wrapper type, and paints its background.
 * The tests build a Shell under a scoped home, then inspect the editor and the GUI that is its
 * first child. Changes to an open editor go through announceZoom, which stores the value, sends
 * the message and pumps the queue, so that the result can be checked right after it returns.
 */
#include "ShellFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "plugin/GUI.h"

using tarvell::test::ScopedHome;
using tarvell::test::Shell;

namespace
{
constexpr juce::uint32 editorBackground = 0xff0b0e15;

GUI& guiOf (juce::AudioProcessorEditor& editor)
{
    // Relies on the GUI being the editor's first child. Throwing ends the test with a message when
    // it is not, instead of handing out a reference to nothing.
    auto* gui = dynamic_cast<GUI*> (editor.getChildComponent (0));
    if (gui == nullptr)
        throw std::runtime_error ("the editor shows no GUI");
    return *gui;
}

// Stands in for the component's cached image so that a test sees every repaint request that
// reaches the component, with or without a window on screen.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Both overloads count and return true, which lets the request travel on to the parent as it
    // would without a cached image.
    bool invalidateAll() override { return ++requests > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++requests > 0; }
    void releaseResources() override {}

    int requests = 0;
};

void announceZoom (double zoom)
{
    juce::SharedResourcePointer<UserPreferences> preferences;
    // The value is stored before the message goes out, because the message carries only the name
    // of the setting. Pumping then lets the editor react before the caller checks it.
    preferences->propertiesFile->setValue ("zoomFactor", zoom);
    preferences->sendActionMessage ("zoomFactor");
    tarvell::test::pumpPending();
}

// Compares the full colour including alpha, without tolerance. An image without pixels also gives
// 0, so the size has to be checked separately.
int countPixelsNotOf (const juce::Image& image, juce::uint32 argb)
{
    int count = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getARGB() != argb)
                ++count;
    return count;
}

class Editor : public ::testing::Test
{
protected:
    // As a fixture member it outlives the shells, which are locals of the test bodies.
    ScopedHome home;
};
} // namespace

TEST_F (Editor, SizesItselfToTheDesignSizeTimesTheStoredZoom)
{
    struct Case
    {
        // No value means that no zoom is stored at all, which is a different case from the empty
        // string below.
        std::optional<juce::String> stored;
        int width, height;
        float scale;
    };
    // Sizes are 1067 by 600 times the zoom with fractions cut off: 0.5 gives 533.5 and so 533.
    // Both ends of the accepted range, 0.5 and 4, are listed next to the values just outside them,
    // 0.49 and 4.01, which read as 1.
    const Case cases[] = {
        { std::nullopt, 1067, 600, 1.0f },
        { "1.5", 1600, 900, 1.5f }, // 1600.5 is truncated
        { "0.6", 640, 360, 0.6f },
        { "2", 2134, 1200, 2.0f },
        { "1", 1067, 600, 1.0f },
        { "0.5", 533, 300, 0.5f },
        { "4", 4268, 2400, 4.0f },
        // Values that would leave no usable window read as 1: too small to reach the zoom
        // menu, or too large to draw (29 passed the framework's image limit, 20 to 28 took
        // gigabytes).
        { "0.002", 1067, 600, 1.0f },
        { "0.49", 1067, 600, 1.0f },
        { "4.01", 1067, 600, 1.0f },
        { "20", 1067, 600, 1.0f },
        { "28", 1067, 600, 1.0f },
        { "29", 1067, 600, 1.0f },
        { "0", 1067, 600, 1.0f },
        { "-1.5", 1067, 600, 1.0f },
        { "nan", 1067, 600, 1.0f },
        { "inf", 1067, 600, 1.0f },
        { "large", 1067, 600, 1.0f },
        { "", 1067, 600, 1.0f },
        { "1e-4", 1067, 600, 1.0f }, // less than one pixel
        { "3e6", 1067, 600, 1.0f },  // more pixels than a size can hold
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.value_or ("(none)"));
        // Removes what the preceding case stored, so that the case without a value really starts
        // without one. This has to happen before the shell is built, since the editor takes its
        // first size from the stored zoom.
        home.settingsFile().deleteFile();
        if (c.stored.has_value())
            home.storeZoom (*c.stored);

        Shell shell;
        auto& gui = guiOf (*shell.editor);
        EXPECT_EQ (shell.editor->getWidth(), c.width);
        EXPECT_EQ (shell.editor->getHeight(), c.height);
        EXPECT_EQ (gui.scale, c.scale);
        EXPECT_EQ (gui.getTransform(), juce::AffineTransform::scale (c.scale));
        // A scale of 1 yields the identity transform, which does not count as a transformation.
        EXPECT_EQ (gui.isTransformed(), c.scale != 1.0f);
        // The root keeps its design size; only its drawing is scaled.
        EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 1067, 600));
        EXPECT_TRUE (gui.isVisible());
    }
}

TEST_F (Editor, FollowsAnnouncedZoomChangesAndIgnoresOtherMessages)
{
    Shell shell;
    auto& editor = *shell.editor;
    auto& gui = guiOf (editor);

    announceZoom (1.25);
    // 1067 * 1.25 is 1333.75, cut to 1333.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1333, 750));
    EXPECT_EQ (gui.getTransform(), juce::AffineTransform::scale (1.25f));

    // A new value stored without its own message name is not picked up.
    for (const char* message : { "zoomfactor", "zoomFactor ", "", "PatchName" })
    {
        SCOPED_TRACE (message);
        juce::SharedResourcePointer<UserPreferences> preferences;
        // If one of these messages were taken for a zoom change, the editor would grow to 2134 by
        // 1200. The names differ from the real one in case, by a trailing space, by being empty or
        // altogether.
        preferences->propertiesFile->setValue ("zoomFactor", 2.0);
        preferences->sendActionMessage (message);
        tarvell::test::pumpPending();
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1333, 750));
        EXPECT_EQ (gui.scale, 1.25f);
    }

    announceZoom (1.0);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1067, 600));
    EXPECT_FALSE (gui.isTransformed());
}

TEST_F (Editor, ResizesToTheSameSizeWithoutRepaintingWhenTheZoomIsUnchanged)
{
    Shell shell;
    auto& editor = *shell.editor;
    announceZoom (1.5);

    // A size that matches no zoom makes the next announcement visible: the bounds return to 1600
    // by 900 only if the editor handles the message although the zoom is the same.
    editor.setSize (300, 200);
    auto* counter = new RepaintCounter();
    guiOf (editor).setCachedComponentImage (counter); // owned by the component
    // Drops any request made while the counter was being installed.
    counter->requests = 0;

    announceZoom (1.5);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1600, 900));
    EXPECT_EQ (counter->requests, 0);

    // The counter does see the repaint of a real change.
    announceZoom (1.75);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1867, 1050));
    EXPECT_GT (counter->requests, 0);
}

TEST_F (Editor, GivesEveryTopLevelWindowTheNativeTitleBarAndTheProductNameInTheStandaloneOnly)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool changed;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, true },
        { juce::AudioProcessor::wrapperType_Undefined, false },
        { juce::AudioProcessor::wrapperType_VST3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.wrapper);
        // Both windows exist before the shell is built, so they are there to be changed during its
        // construction. The second one shows that the change is not limited to a single window.
        juce::TopLevelWindow main ("main window", false);
        juce::TopLevelWindow other ("other window", false);

        // The type is picked up when the next processor is constructed, so it is set just before
        // the shell and put back right after, which keeps it from reaching processors made later.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        Shell shell;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        for (auto* window : { &main, &other })
        {
            EXPECT_EQ (window->isUsingNativeTitleBar(), c.changed);
            // Comparing with the flag tests both directions: outside the standalone the name must
            // not become the product name.
            EXPECT_EQ (window->getName() == "Tarvell Editor", c.changed);
        }
    }
}

TEST_F (Editor, IsDrawnAsOneAreaOfTheEditorBackgroundAtEveryZoom)
{
    struct Case
    {
        const char* stored;
        const char* snapshot;
        int width, height;
    };
    const Case cases[] = {
        { "1", "plugin-editor", 1067, 600 },
        { "1.5", "plugin-editor-zoom-150", 1600, 900 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.snapshot);
        // Stored before the shell is built, so the editor opens at this zoom without an
        // announcement.
        home.storeZoom (c.stored);
        Shell shell;

        // The picture is read back from the saved file, so the checks below apply to the file
        // itself.
        const auto file = tarvell::test::saveSnapshot (*shell.editor, c.snapshot);
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_EQ (countPixelsNotOf (image, editorBackground), 0);
    }
}
