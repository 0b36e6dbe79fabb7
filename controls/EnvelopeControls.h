#pragma once

#include "controls/Envelope.h"
#include "controls/EnvelopeShape.h"
#include "widgets/BarGraphControl.h"
#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NoteNumberControl.h"
#include "widgets/SimpleKnob.h"

#include <array>
#include <functional>

/** The panel of one envelope: the graphic editor, six bars for curves and tracking, three knobs,
    the trigger and touch-trigger choosers and the track note. It binds nothing itself: every
    user change goes out through one callback member, and the owner, which knows the envelope's
    parameters, refreshes the panel through the setters, none of which calls back. */
class EnvelopeControls : public juce::Component
{
public:
    /** envelopeIndex: 0 amp envelope, 1 filter envelope, 2 any of envelopes 3 to 6. The amp
        envelope has a velocity knob and nine touch triggers; the others a delay knob and all. */
    EnvelopeControls (juce::String title, int envelopeIndex);

    std::function<void (const EnvelopeShape&)> onShapeChange;
    std::function<void (float)> onAttackSlopeChange;
    std::function<void (float)> onDecaySlopeChange;
    std::function<void (float)> onSustainRateChange;
    std::function<void (float)> onAttackTrackChange;
    std::function<void (float)> onDecayTrackChange;
    std::function<void (float)> onSustainTimeChange;
    std::function<void (float)> onVelocityChange;
    std::function<void (float)> onRepeatsChange;
    std::function<void (float)> onLevelTrackChange;
    std::function<void (int)> onTriggerModeChange;
    std::function<void (int)> onTouchTriggerChange;
    std::function<void (int)> onTrackNoteChange;

    /** Sets one time or level field of the graphic (0 attack, 2 decay, 4 sustain level,
        6 release; any field 0..6 is accepted, others change nothing). */
    void setShapeValue (float x, int field);
    void setAttackSlope (float x);
    void setDecaySlope (float x);
    void setSustainRate (float x);
    void setSustainTime (float x);
    void setAttackTrack (float x);
    void setDecayTrack (float x);
    void setVelocity (float x);
    void setRepeats (float x);
    void setLevelTrack (float x);
    void setTriggerMode (int index);
    void setTouchTrigger (int index);
    void setTrackNote (int note);

    const juce::String& getTitle() const noexcept { return title; }
    int getEnvelopeIndex() const noexcept { return envelopeIndex; }

    enum Bar
    {
        attackSlopeBar = 0,
        decaySlopeBar,
        attackTrackBar,
        decayTrackBar,
        sustainRateBar,
        sustainTimeBar,
        numBars
    };

    enum Knob
    {
        velocityKnob = 0,
        repeatKnob,
        levelTrackKnob,
        numKnobs
    };

    // The children, for the owner's tests and layout checks.
    quorlan::Envelope& getGraphic() noexcept { return graphic; }
    BarGraphControl& getBar (Bar bar) noexcept { return *bars[(size_t) bar]; }
    FittedTextIndicator& getBarCaption (Bar bar) noexcept { return *barCaptions[(size_t) bar]; }
    SimpleKnob& getKnob (Knob knob) noexcept { return *knobs[(size_t) knob]; }
    FittedTextIndicator& getKnobCaption (Knob knob) noexcept
    {
        return *knobCaptions[(size_t) knob];
    }
    MultiTextControl& getTriggerChooser() noexcept { return triggerChooser; }
    MultiTextControl& getTouchTriggerChooser() noexcept { return touchTriggerChooser; }
    NoteNumberControl& getTrackNote() noexcept { return trackNote; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int graphicWidth = 194;
    static constexpr int barColumnWidth = 84;

private:
    /** Changes one field of the graphic's shape and gives the shape back. */
    void setGraphicField (int field, float value);

    juce::String title;
    int envelopeIndex;
    quorlan::Envelope graphic;
    std::array<std::unique_ptr<FittedTextIndicator>, numBars> barCaptions;
    std::array<std::unique_ptr<BarGraphControl>, numBars> bars;
    std::array<std::unique_ptr<SimpleKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<FittedTextIndicator>, numKnobs> knobCaptions;
    MultiTextControl triggerChooser;
    MultiTextControl touchTriggerChooser;
    NoteNumberControl trackNote;
    FittedTextIndicator triggerCaption;
    FittedTextIndicator monoCaption;
    FittedTextIndicator animateCaption;
    FittedTextIndicator trackNoteCaption;
    EnvelopeShape shapeCopy{ 1.0f, 0.0f, 1.0f, 0.0f, 0.35f, 0.5f, 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeControls)
};
