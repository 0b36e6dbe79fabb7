/*
 * Ties the controls of an LfoControls panel to one LFO's parameters through a ControlBinder. The
 * table holds what is the same for each LFO, and bindLfo supplies the part that differs, the
 * number in the parameter name.
 */
#include "controls/LfoBinding.h"

#include "model/ParameterIds.h"

namespace
{
using Panel = LfoControls;

const ControlBinder::Row<Panel> lfoRows[] = {
    { &Panel::onWaveformChange, LfoKey::waveform, &Panel::setWaveform },
    { &Panel::onPhaseOffsetChange, LfoKey::phaseOffset, &Panel::setPhaseOffset },
    { &Panel::onSlewRateChange, LfoKey::slewRate, &Panel::setSlewRate },
    { &Panel::onDelayChange, LfoKey::delay, &Panel::setDelay },
    { &Panel::onDelaySyncChange, LfoKey::delaySync, &Panel::setDelaySync },
    { &Panel::onRateChange, LfoKey::rate, &Panel::setRate },
    { &Panel::onRateSyncChange, LfoKey::rateSync, &Panel::setRateSync },
    { &Panel::onOneShotChange, LfoKey::oneShot, &Panel::setOneShot },
    { &Panel::onKeySyncChange, LfoKey::keySync, &Panel::setKeySync },
    { &Panel::onCommonChange, LfoKey::common, &Panel::setCommon },
    { &Panel::onDelayTriggerChange, LfoKey::delayTrigger, &Panel::setDelayTrigger },
    { &Panel::onFadeTypeChange, LfoKey::fade, &Panel::setFadeType },
};
} // namespace

void bindLfo (LfoControls& panel, int lfo, ControlBinder& bind)
{
    // For LFO 2 the prefix is "Lfo2", and a row's key picks the suffix appended to it. The lambda
    // refers to this local, so it is usable only until bindLfo returns.
    const auto prefix = "Lfo" + juce::String (lfo);
    bind.group (panel, lfoRows,
                [&prefix] (int key) { return juce::Identifier (prefix + lfoSuffixes[key]); });
}
