#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** One embedded picture: a film strip of equal frames (or a single picture) and how to draw
    each frame. The sizes and frame counts are those the editor's widgets cut the pictures by. */
struct FilmStrip
{
    juce::String fileName;
    int frameWidth = 0;
    int frameHeight = 0;
    int numFrames = 1;
    bool vertical = true;
    std::function<void (juce::Graphics&, int frame, juce::Rectangle<float> area)> drawFrame;

    int imageWidth() const { return vertical ? frameWidth : frameWidth * numFrames; }
    int imageHeight() const { return vertical ? frameHeight * numFrames : frameHeight; }
};

/** Every picture of the resource folder, in a fixed order. */
const std::vector<FilmStrip>& allFilmStrips();

/** Draws every frame of the strip into a new ARGB image of the strip's size. */
juce::Image renderFilmStrip (const FilmStrip& strip);

/** The colour of the strips that are tinted by a hue rotation per oscillator or filter: a
    light red, which the rotations of the pages turn into pink, green and blue. */
juce::Colour tintBaseColour();

/** Writes the image as a PNG file, replacing the file; false when it cannot be written. */
bool writePng (const juce::Image& image, const juce::File& file);
