#pragma once

#include "widgets/SpriteImage.h"

/** A component that shows one frame of its own film strip, scaled to its bounds.

    A two-bank strip holds 2 x numStates frames: the normal bank and, shown while
    setAlternateFrames is on, the alternate bank. The index always stays below numStates, so
    it names a state in either bank. */
class SpriteIndicator : public juce::Component, public SpriteImage
{
public:
    SpriteIndicator (const void* data, int dataSize, float hueRotation, int numStates,
                     bool vertical, bool twoBanks);
    SpriteIndicator (juce::Image image, float hueRotation, int numStates, bool vertical,
                     bool twoBanks);

    /** Clamps into the states; false (and no repaint) when that is the current index. Never
        notifies. */
    bool setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    /** Stores the flag and repaints. */
    void setAlternateFrames (bool useAlternate);
    bool isShowingAlternateFrames() const noexcept { return useAlternateFrames; }

    int getNumStates() const noexcept { return numStates; }

    /** The frame paint() draws. */
    int getShownFrame() const noexcept { return index + (useAlternateFrames ? numStates : 0); }

    void paint (juce::Graphics&) override;

protected:
    /** The number of indices the strip offers: its states. */
    int getNumIndices() const noexcept { return twoBanks ? numStates : getNumFrames(); }

private:
    int numStates;
    bool twoBanks;
    int index = 0;
    bool useAlternateFrames = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpriteIndicator)
};
