#pragma once

#include "widgets/SharedSpriteControl.h"

#include <functional>

/** The gator's 32 level steps on their display: cells 0 to 15 are the left channel's steps 1 to
    16 (top row), cells 16 to 31 the right channel's (bottom row). */
class GatorLCD : public juce::Component
{
public:
    static constexpr int numCells = 32;

    GatorLCD();

    /** Cell `cell` shows `level` (clamped to the strip's levels); no callback. */
    void setLevel (int cell, int level);
    SharedSpriteControl& getCell (int cell) { return *cells[cell]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The cell and its new level, after every change by the user. */
    std::function<void (int, int)> onCellChange;

private:
    juce::Image background;
    SpriteImage levels;
    juce::OwnedArray<SharedSpriteControl> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GatorLCD)
};
