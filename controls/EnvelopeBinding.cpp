#include "controls/EnvelopeBinding.h"

#include "model/ParameterIds.h"

#include <array>

void bindEnvelope (EnvelopeControls& panel, const juce::String& prefix, ControlBinder& envelope,
                   ControlBinder& trackNote)
{
    using Scale = ControlBinder::Scale;
    auto* p = &panel;
    auto* bind = &envelope;
    const auto id = [&prefix] (int key)
    { return juce::Identifier (prefix + envelopeSuffixes[key]); };

    // The graphic reports its whole shape; only the times and the sustain level are its own
    // parameters (the curves follow the slope and sustain-rate bars). A drag moves one handle,
    // so most of the shape is what the tree already holds: writing it again would send those
    // controllers on every step of the drag (a millisecond each on a DIN cable).
    const std::array<juce::Identifier, 4> shapeIds{ id (0), id (1), id (2), id (3) };
    panel.onShapeChange = [bind, shapeIds] (const EnvelopeShape& s)
    {
        const std::array<float, 4> values{ s.attack, s.decay, s.sustainLevel, s.release };
        for (size_t k = 0; k < shapeIds.size(); ++k)
            if (values[k] != bind->readNormalised (shapeIds[k]))
                bind->writeNormalised (shapeIds[k], values[k]);
    };
    for (int k = 0; k < 4; ++k)
        envelope.show (shapeIds[(size_t) k],
                       [bind, p, shapeId = shapeIds[(size_t) k], field = 2 * k]
                       { p->setShapeValue (bind->readNormalised (shapeId), field); });

    envelope.delegated (panel.onAttackSlopeChange, id (4),
                        [p] (float x) { p->setAttackSlope (x); });
    envelope.delegated (panel.onDecaySlopeChange, id (5), [p] (float x) { p->setDecaySlope (x); });
    envelope.delegated (
        panel.onAttackTrackChange, id (6), [p] (float x) { p->setAttackTrack (x); },
        Scale::bipolar);
    envelope.delegated (
        panel.onDecayTrackChange, id (7), [p] (float x) { p->setDecayTrack (x); }, Scale::bipolar);
    envelope.delegated (
        panel.onSustainRateChange, id (8), [p] (float x) { p->setSustainRate (x); },
        Scale::bipolar);
    envelope.delegated (panel.onSustainTimeChange, id (9),
                        [p] (float x) { p->setSustainTime (x); });
    envelope.delegated (panel.onRepeatsChange, id (12), [p] (float x) { p->setRepeats (x); });
    envelope.delegated (panel.onLevelTrackChange, id (13), [p] (float x) { p->setLevelTrack (x); });
    envelope.delegated (panel.onTriggerModeChange, id (14), [p] (int v) { p->setTriggerMode (v); });
    envelope.delegated (panel.onTouchTriggerChange, id (15),
                        [p] (int v) { p->setTouchTrigger (v); });
    trackNote.delegated (panel.onTrackNoteChange, ParameterIds::envLevelTrackScaling,
                         [p] (int n) { p->setTrackNote (n); });
    envelope.delegated (panel.onVelocityChange, id (panel.getEnvelopeIndex() < 2 ? 10 : 11),
                        [p] (float x) { p->setVelocity (x); });
}
