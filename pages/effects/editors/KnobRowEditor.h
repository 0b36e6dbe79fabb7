#pragma once

#include "pages/effects/editors/LabeledKnobWithReadout.h"

#include <memory>
#include <vector>

/** The common frame of the effect editors: a row of captioned knobs with read-outs, laid out
    from the left at their layout widths, one column apart, 6 pixels in from each side. Paints
    nothing itself. */
class KnobRowEditor : public juce::Component
{
public:
    int getNumKnobs() const noexcept { return (int) knobs.size(); }
    LabeledKnobWithReadout& getKnob (int index) { return *knobs[(size_t) index].knob; }

    void resized() override;

protected:
    /** Adds the next knob; its user changes go to `callback` (an editor's member, which must
        outlive the knob). */
    LabeledKnobWithReadout& addKnob (const char* caption, int readoutWidth, int layoutWidth,
                                     std::function<void (float)>& callback);

private:
    struct Knob
    {
        std::unique_ptr<LabeledKnobWithReadout> knob;
        int layoutWidth;
    };
    std::vector<Knob> knobs;
};
