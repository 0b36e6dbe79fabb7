#include "controls/EnvelopeBinding.h"

#include "model/ParameterIds.h"

#include <array>

namespace
{
using Panel = EnvelopeControls;
using Row = ControlBinder::Row<Panel>;
using Scale = ControlBinder::Scale;

const Row envelopeRows[] = {
    { &Panel::onAttackSlopeChange, EnvelopeKey::attackSlope, &Panel::setAttackSlope },
    { &Panel::onDecaySlopeChange, EnvelopeKey::decaySlope, &Panel::setDecaySlope },
    { &Panel::onAttackTrackChange, EnvelopeKey::attackTrack, &Panel::setAttackTrack,
      Scale::bipolar },
    { &Panel::onDecayTrackChange, EnvelopeKey::decayTrack, &Panel::setDecayTrack, Scale::bipolar },
    { &Panel::onSustainRateChange, EnvelopeKey::sustainRate, &Panel::setSustainRate,
      Scale::bipolar },
    { &Panel::onSustainTimeChange, EnvelopeKey::sustainTime, &Panel::setSustainTime },
    { &Panel::onRepeatsChange, EnvelopeKey::repeats, &Panel::setRepeats },
    { &Panel::onLevelTrackChange, EnvelopeKey::levelTrack, &Panel::setLevelTrack },
    { &Panel::onTriggerModeChange, EnvelopeKey::triggerMode, &Panel::setTriggerMode },
    { &Panel::onTouchTriggerChange, EnvelopeKey::touchTrigger, &Panel::setTouchTrigger },
};

const Row trackNoteRows[] = {
    { &Panel::onTrackNoteChange, ParameterIds::envLevelTrackScaling, &Panel::setTrackNote },
};

// The panel's one knob: velocity for the amp and filter envelopes, delay for the others.
const Row velocityRows[] = {
    { &Panel::onVelocityChange, EnvelopeKey::velocity, &Panel::setVelocity },
};
const Row delayRows[] = {
    { &Panel::onVelocityChange, EnvelopeKey::delay, &Panel::setVelocity },
};
} // namespace

void bindEnvelope (EnvelopeControls& panel, const juce::String& prefix, ControlBinder& envelope,
                   ControlBinder& trackNote)
{
    auto* p = &panel;
    auto* bind = &envelope;
    const auto id = [&prefix] (int key)
    { return juce::Identifier (prefix + envelopeSuffixes[key]); };

    // The graphic reports its whole shape; only the times and the sustain level are its own
    // parameters (the curves follow the slope and sustain-rate bars). A drag moves one handle,
    // so most of the shape is what the tree already holds: writing it again would send those
    // controllers on every step of the drag (a millisecond each on a DIN cable).
    const std::array<juce::Identifier, 4> shapeIds{ id (EnvelopeKey::attack),
                                                    id (EnvelopeKey::decay),
                                                    id (EnvelopeKey::sustainLevel),
                                                    id (EnvelopeKey::release) };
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

    envelope.group (panel, envelopeRows, id);
    trackNote.group (panel, trackNoteRows);
    if (panel.getEnvelopeIndex() < 2)
        envelope.group (panel, velocityRows, id);
    else
        envelope.group (panel, delayRows, id);
}
