#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Fills `menu` with the 38 LFO waveforms in four sub-menus ("Basic", "Sequence", "Alternating",
    "Tuned"): item id = waveform index + 1, the `current` one ticked. */
void buildLfoWaveformMenu (juce::PopupMenu& menu, int current);

/** A picture of one LFO waveform. The four rate-dependent shapes (sine, triangle, sawtooth,
    square) show rate x 10 cycles; the other basic shapes are fixed curves, and the sequence,
    alternating and tuned groups each share one picture.

    A click opens the waveform menu when menuBuilder is set; a choice of another waveform calls
    onChange. The setters never call it unless asked to. */
class LfoWaveformControl : public juce::Component
{
public:
    LfoWaveformControl();

    /** False, and nothing happens, when `index` is the current waveform; otherwise stores it,
        recomputes the table, calls onChange when `notify` is set, and repaints. */
    bool setWaveform (int index, bool notify);
    int getWaveform() const noexcept { return waveform; }

    /** Clamps into 0 .. 1. A new rate recomputes the table only while a rate-dependent shape
        is shown; the others keep it for later. */
    void setRate (float newRate);
    float getRate() const noexcept { return rate; }

    /** Recomputes the display table for the current waveform and rate. Waveforms without a
        computed curve keep whatever the table holds. */
    void updateTable();

    const float* getTable() const noexcept { return table.get(); }
    int getTableSize() const noexcept { return tableSize; }

    /** The menu a click shows: the one menuBuilder fills (empty without a builder). */
    juce::PopupMenu buildMenu() const;

    /** Applies a menu result: 0 (dismissed), ids outside the waveforms and the current waveform
        change nothing; another waveform is shown and reported through onChange. */
    void handleMenuResult (int result);

    /** Where the tuned waveforms' keyboard picture and its note bars go in a display of
        `width` x `height`: the keyboard at its own size when the display is tall enough, else
        shrunk to fit, with the notes between the keyboard and the right inset. */
    struct TunedLayout
    {
        juce::Rectangle<float> keyboard;
        juce::Rectangle<float> notes; // note units 0 .. 10 across, 0 .. 7 up
    };
    static TunedLayout tunedLayout (int width, int height);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    std::function<void (juce::PopupMenu&, int current)> menuBuilder;
    std::function<void (int)> onChange;

private:
    void resizeTable (int newSize);
    void paintCurve (juce::Graphics&) const;
    void paintTuned (juce::Graphics&) const;

    int waveform = 0;
    float rate = 0.0f;
    juce::HeapBlock<float> table;
    int tableSize = 0;
    juce::Image keyboardImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveformControl)
};
