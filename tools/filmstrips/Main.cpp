// Draws the editor's film strips and pictures with the embedded typefaces.
//
//   tarvell_filmstrips <folder>          writes every PNG into the folder
//   tarvell_filmstrips --check <folder>  exits 1 when a PNG in the folder differs from what
//                                        this program draws (so the pictures cannot drift from
//                                        their source)
#include "FilmStrips.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Font rasterisation may differ slightly between library versions: allow faint differences in
// a few pixels, but not a different picture.
bool imagesMatch (const juce::Image& expected, const juce::Image& actual, juce::String& why)
{
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight())
    {
        why = "size " + juce::String (actual.getWidth()) + " x " + juce::String (actual.getHeight())
              + ", expected " + juce::String (expected.getWidth()) + " x "
              + juce::String (expected.getHeight());
        return false;
    }

    int differing = 0;
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
        {
            const auto a = expected.getPixelAt (x, y), b = actual.getPixelAt (x, y);
            const auto distance = std::max (
                { std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                  std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
            if (distance > 24)
                ++differing;
        }

    const auto allowed = expected.getWidth() * expected.getHeight() / 100;
    if (differing > allowed)
    {
        why = juce::String (differing) + " pixels differ";
        return false;
    }
    return true;
}

} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const bool check = argc == 3 && juce::String (argv[1]) == "--check";
    if (!(argc == 2 || check))
    {
        std::cerr << "usage: tarvell_filmstrips [--check] <folder>\n";
        return 2;
    }

    const juce::File folder (
        juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    if (!check && !folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    for (const auto& strip : allFilmStrips())
    {
        const auto image = renderFilmStrip (strip);
        const auto file = folder.getChildFile (strip.fileName);

        if (check)
        {
            juce::String why = "cannot be read";
            const auto stored = juce::ImageFileFormat::loadFrom (file);
            if (stored.isNull() || !imagesMatch (stored, image, why))
            {
                std::cerr << strip.fileName << ": " << why
                          << " (run tarvell_filmstrips on the resources folder)\n";
                ++failures;
            }
        }
        else if (!writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
