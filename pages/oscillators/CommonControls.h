/*
 * Declares a panel that holds no link to the patch: its owner assigns the callbacks to hear of
 * edits and calls the setters to show stored values. The getters expose the live child controls
 * themselves, so a change made through one bypasses the setters and can reach the callbacks.
 */
#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/NoteNumberControl.h"
#include "widgets/PhaseAngleTextControl.h"
#include "widgets/SimpleKnob.h"

#include <functional>

/** The settings that all three oscillators share: drift, start phase, fixed note and the mod
    wheel's vibrato (rate and depth). Binds nothing: callbacks out, silent setters in. */
class CommonControls : public juce::Component
{
public:
    CommonControls();

    /* The callbacks may be assigned or replaced at any time after construction, since they are
       looked up when a control changes. One left empty is skipped. */
    std::function<void (float)> onDriftChange;
    std::function<void (int)> onStartPhaseChange;
    std::function<void (int)> onFixedNoteChange;
    std::function<void (float)> onVibratoRateChange;
    std::function<void (float)> onVibratoDepthChange;

    void setDrift (float value);
    void setStartPhase (int value);
    void setFixedNote (int note);
    void setVibratoRate (float value);
    void setVibratoDepth (float value);

    SimpleKnob& getDriftKnob() noexcept { return driftKnob; }
    SimpleKnob& getVibratoRateKnob() noexcept { return vibratoRateKnob; }
    SimpleKnob& getVibratoDepthKnob() noexcept { return vibratoDepthKnob; }
    PhaseAngleTextControl& getStartPhaseControl() noexcept { return startPhase; }
    NoteNumberControl& getFixedNoteControl() noexcept { return fixedNote; }
    FittedTextIndicator& getDriftCaption() noexcept { return driftCaption; }
    FittedTextIndicator& getRateCaption() noexcept { return rateCaption; }
    FittedTextIndicator& getDepthCaption() noexcept { return depthCaption; }
    FittedTextIndicator& getVibratoCaption() noexcept { return vibratoCaption; }
    FittedTextIndicator& getPhaseCaption() noexcept { return phaseCaption; }
    FittedTextIndicator& getFixedNoteCaption() noexcept { return fixedNoteCaption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SimpleKnob driftKnob{ 0.0, 1.0 };
    SimpleKnob vibratoRateKnob{ 0.0, 1.0 };
    SimpleKnob vibratoDepthKnob{ 0.0, 1.0 };
    /* These have no initialiser here, so the constructor's list has to supply their ranges,
       colours and fonts, unlike the knobs above. */
    PhaseAngleTextControl startPhase;
    NoteNumberControl fixedNote;
    FittedTextIndicator driftCaption, rateCaption, depthCaption, vibratoCaption, phaseCaption,
        fixedNoteCaption;

    /* Copying must stay disabled: the lambdas in the child controls capture this panel's address. */
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommonControls)
};
