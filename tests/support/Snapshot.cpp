/*
 * Renders components into images and stores images as PNG files. saveSnapshot chains the two:
 * renderComponent draws, then saveImage writes into screenshotFolder.
 */
#include "Snapshot.h"

namespace tarvell::test
{
juce::File screenshotFolder()
{
    juce::File folder (TARVELL_SCREENSHOT_DIR);
    folder.createDirectory();
    return folder;
}

juce::Image renderComponent (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::File saveImage (const juce::Image& image, const juce::String& name)
{
    auto file = screenshotFolder().getChildFile (name + ".png");
    // A FileOutputStream on an existing file appends, so without this the new PNG would land
    // behind the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
    }
    return file;
}

juce::File saveSnapshot (juce::Component& component, const juce::String& name, float scale)
{
    return saveImage (renderComponent (component, scale), name);
}
} // namespace tarvell::test
