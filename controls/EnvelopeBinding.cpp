#include "controls/EnvelopeBinding.h"

#include "model/ParameterIds.h"

void bindEnvelopeControls (EnvelopeControls& panel, const juce::String& prefix, ControlBinder& bind,
                           ControlBinder& globalBind)
{
    using Scale = ControlBinder::Scale;
    const auto id = [&prefix] (int suffix)
    { return juce::Identifier (prefix + envelopeSuffixes[suffix]); };

    // The graphic's time and level fields, with the shape field each one sets.
    const std::pair<juce::Identifier, int> shapeFields[] = {
        { id (0), 0 }, // attack
        { id (1), 2 }, // decay
        { id (2), 4 }, // sustain level
        { id (3), 6 }, // release
    };
    panel.onShapeChange = [&bind, shapeFields] (const EnvelopeShape& shape)
    {
        const float values[] = { shape.attack, shape.decay, shape.sustainLevel, shape.release };
        for (size_t i = 0; i < std::size (shapeFields); ++i)
            bind.writeNormalised (shapeFields[i].first, values[i]);
    };
    for (const auto& [parameter, field] : shapeFields)
        bind.show (parameter, [&bind, &panel, parameter = parameter, field = field]
                   { panel.setShapeValue (bind.readNormalised (parameter), field); });

    auto& env = panel;
    bind.delegated (env.onAttackSlopeChange, id (4), [&env] (float x) { env.setAttackSlope (x); });
    bind.delegated (env.onDecaySlopeChange, id (5), [&env] (float x) { env.setDecaySlope (x); });
    bind.delegated (
        env.onAttackTrackChange, id (6), [&env] (float x) { env.setAttackTrack (x); },
        Scale::bipolar);
    bind.delegated (
        env.onDecayTrackChange, id (7), [&env] (float x) { env.setDecayTrack (x); },
        Scale::bipolar);
    bind.delegated (
        env.onSustainRateChange, id (8), [&env] (float x) { env.setSustainRate (x); },
        Scale::bipolar);
    bind.delegated (env.onSustainTimeChange, id (9), [&env] (float x) { env.setSustainTime (x); });
    // The amp and filter envelopes scale by velocity; envelopes 3 to 6 start after a delay.
    bind.delegated (env.onVelocityChange, id (env.getEnvelopeIndex() < 2 ? 10 : 11),
                    [&env] (float x) { env.setVelocity (x); });
    bind.delegated (env.onRepeatsChange, id (12), [&env] (float x) { env.setRepeats (x); });
    bind.delegated (env.onLevelTrackChange, id (13), [&env] (float x) { env.setLevelTrack (x); });
    bind.delegated (env.onTriggerModeChange, id (14), [&env] (int i) { env.setTriggerMode (i); });
    bind.delegated (env.onTouchTriggerChange, id (15), [&env] (int i) { env.setTouchTrigger (i); });
    globalBind.delegated (env.onTrackNoteChange, ParameterIds::envLevelTrackScaling,
                          [&env] (int note) { env.setTrackNote (note); });
}
