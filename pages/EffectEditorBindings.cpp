/*
 * Connects the effect editors to the parameters in both directions. Each bindEffectEditor overload
 * pairs a callback of its editor with a parameter name and a setter, and leaves the transport to
 * the ControlBinder. Effects with several instances build their names from a prefix, the instance
 * number and a suffix; the equalizer, gator and pan use fixed identifiers. The gator's level cells
 * are the exception to the pairing: one shared callback writes them and a separate display
 * function per cell reads them back.
 */
#include "pages/EffectEditorBindings.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

namespace
{
// The suffix brings its own leading space, so none is added here: "Delay", instance 0 and the
// suffix " Width" give "Delay1 Width".
juce::Identifier instanceName (const char* prefix, int instance, const SuffixMap& suffixes, int key)
{
    return juce::Identifier (juce::String (prefix) + juce::String (instance + 1) + suffixes[key]);
}

/** A knob whose read-out names the parameter's value: its setter takes the normalised position
    and the integer value. */
template <class Editor>
void bindNamedKnob (ControlBinder& bind, std::function<void (float)>& callback,
                    const juce::Identifier& id, Editor& editor, void (Editor::*setter) (float, int))
{
    // Looked up once while binding and captured by value, so the setter below has the section at
    // hand for each update.
    auto section = findSectionHolding (bind.getTree(), id);
    // The binder delivers the position alone, so the integer is read from the section at the
    // moment of the update. The editor is captured by reference and has to outlive the binding.
    bind.delegated (callback, id,
                    [&editor, setter, section, id] (float x)
                    { (editor.*setter) (x, getParameterInt (section, id)); });
}

template <class Editor>
void bindKnob (ControlBinder& bind, std::function<void (float)>& callback,
               const juce::Identifier& id, Editor& editor, void (Editor::*setter) (float))
{
    // The member pointer lets one template serve every editor class; as above, the editor is held
    // by reference.
    bind.delegated (callback, id, [&editor, setter] (float x) { (editor.*setter) (x); });
}
} // namespace

juce::Identifier chorusPhaserParameterName (int instance, int key)
{
    return instanceName ("Phaser/Chorus", instance, phaserChorusSuffixes, key);
}

juce::Identifier compressorParameterName (int instance, int key)
{
    return instanceName ("Compress", instance, compressorSuffixes, key);
}

juce::Identifier delayParameterName (int instance, int key)
{
    return instanceName ("Delay", instance, delaySuffixes, key);
}

juce::Identifier distortionParameterName (int instance, int key)
{
    return instanceName ("Distort", instance, distortionSuffixes, key);
}

juce::Identifier reverbParameterName (int instance, int key)
{
    return instanceName ("Reverb", instance, reverbSuffixes, key);
}

juce::Identifier gatorLevelParameterName (int cell)
{
    // Does not check its range, so callers keep the cell below GatorLCD::numCells. Subtracting 15
    // restarts the count on the right side: cell 15 is "L16" and cell 16 is "R1".
    return juce::Identifier (
        "Gator Level "
        + (cell < 16 ? "L" + juce::String (cell + 1) : "R" + juce::String (cell - 15)));
}

void bindEffectEditor (ControlBinder& bind, ChorusPhaserControls& e)
{
    using E = ChorusPhaserControls;
    // The keys passed to this helper are positions in the suffix map, so a change in the map's
    // order would silently bind knobs to other parameters. Capturing the editor by reference is
    // enough, as the helper is used just within this call.
    const auto name = [&e] (int key) { return chorusPhaserParameterName (e.instance, key); };
    bindNamedKnob (bind, e.onModeChange, name (0), e, &E::setMode);
    bindKnob (bind, e.onRateChange, name (1), e, &E::setRate);
    bindNamedKnob (bind, e.onRateSyncChange, name (2), e, &E::setRateSync);
    bindKnob (bind, e.onFeedbackChange, name (3), e, &E::setFeedback);
    bindKnob (bind, e.onModDepthChange, name (4), e, &E::setModDepth);
    bindKnob (bind, e.onDelayChange, name (5), e, &E::setDelay);
}

void bindEffectEditor (ControlBinder& bind, CompressorControls& e)
{
    using E = CompressorControls;
    const auto name = [&e] (int key) { return compressorParameterName (e.instance, key); };
    // The ratio needs the named form because its text is worked out from the integer value; the
    // other five setters take the position alone.
    bindNamedKnob (bind, e.onRatioChange, name (0), e, &E::setRatio);
    bindKnob (bind, e.onThresholdChange, name (1), e, &E::setThreshold);
    bindKnob (bind, e.onAttackChange, name (2), e, &E::setAttack);
    bindKnob (bind, e.onReleaseChange, name (3), e, &E::setRelease);
    bindKnob (bind, e.onHoldChange, name (4), e, &E::setHold);
    bindKnob (bind, e.onAutoGainChange, name (5), e, &E::setAutoGain);
}

void bindEffectEditor (ControlBinder& bind, DelayControls& e)
{
    using E = DelayControls;
    const auto name = [&e] (int key) { return delayParameterName (e.instance, key); };
    // The suffix map lists " Width" before " L/R Ratio"; the knobs show the ratio first.
    bindKnob (bind, e.onTimeChange, name (0), e, &E::setTime);
    bindNamedKnob (bind, e.onSyncTimeChange, name (1), e, &E::setSyncTime);
    bindKnob (bind, e.onFeedbackChange, name (2), e, &E::setFeedback);
    bindNamedKnob (bind, e.onRatioChange, name (4), e, &E::setRatio);
    bindKnob (bind, e.onWidthChange, name (3), e, &E::setWidth);
    bindKnob (bind, e.onSlewRateChange, name (5), e, &E::setSlewRate);
}

void bindEffectEditor (ControlBinder& bind, DistortionControls& e)
{
    using E = DistortionControls;
    // Two parameters do not justify a naming helper, so the full names are built in place: key 0
    // is the type, key 1 the compensation.
    bindNamedKnob (bind, e.onTypeChange, distortionParameterName (e.instance, 0), e, &E::setType);
    bindKnob (bind, e.onCompensationChange, distortionParameterName (e.instance, 1), e,
              &E::setCompensation);
}

void bindEffectEditor (ControlBinder& bind, ReverbControls& e)
{
    using E = ReverbControls;
    bindNamedKnob (bind, e.onTypeChange, reverbParameterName (e.instance, 0), e, &E::setType);
    bindKnob (bind, e.onDecayChange, reverbParameterName (e.instance, 1), e, &E::setDecay);
}

void bindEffectEditor (ControlBinder& bind, EqualizerControls& e)
{
    using E = EqualizerControls;
    // No instance number enters these names, so a second equalizer editor bound here would control
    // the same six parameters.
    bindKnob (bind, e.onBassLevelChange, ParameterIds::bassEQLevel, e, &E::setBassLevel);
    bindKnob (bind, e.onMidLevelChange, ParameterIds::midEQLevel, e, &E::setMidLevel);
    bindKnob (bind, e.onTrebleLevelChange, ParameterIds::trebleEQLevel, e, &E::setTrebleLevel);
    bindKnob (bind, e.onBassFreqChange, ParameterIds::bassEQFrequency, e, &E::setBassFreq);
    bindKnob (bind, e.onMidFreqChange, ParameterIds::midEQFrequency, e, &E::setMidFreq);
    bindKnob (bind, e.onTrebleFreqChange, ParameterIds::trebleEQFrequency, e, &E::setTrebleFreq);
}

void bindEffectEditor (ControlBinder& bind, GatorControls& e)
{
    // The lambda's argument follows the kind of control: bool for switches, float for knobs and
    // int for choices. The choices need no section lookup, since the index arrives directly.
    bind.delegated (e.onGatorOnChange, ParameterIds::gatorOn,
                    [&e] (bool on) { e.setGatorOn (on); });
    bind.delegated (e.onLatchChange, ParameterIds::gatorLatch, [&e] (bool on) { e.setLatch (on); });
    bind.delegated (e.onKeySyncChange, ParameterIds::gatorKeySync,
                    [&e] (bool on) { e.setKeySync (on); });
    bind.delegated (e.onEdgeSlewChange, ParameterIds::gatorEdgeSlew,
                    [&e] (float x) { e.setEdgeSlew (x); });
    bind.delegated (e.onHoldChange, ParameterIds::gatorDecay, [&e] (float x) { e.setHold (x); });
    bind.delegated (e.onDelayChange, ParameterIds::gatorDelay, [&e] (float x) { e.setDelay (x); });
    bind.delegated (e.onRateSyncChange, ParameterIds::gatorRateSync,
                    [&e] (int i) { e.setRateSync (i); });
    bind.delegated (e.onModeChange, ParameterIds::gatorMode, [&e] (int i) { e.setMode (i); });

    auto section = findSectionHolding (bind.getTree(), ParameterIds::gatorOn);
    auto& lcd = e.getLCD();
    // One callback serves all cells and receives the cell number, so the parameter name is built
    // on each change. The lambda is mutable because its captured copy of the section would
    // otherwise be const and could not be passed on for writing.
    lcd.onCellChange = [section] (int cell, int level) mutable
    {
        // Without this test cell 32 would yield "Gator Level R17", a name outside the two sets of
        // sixteen.
        if (juce::isPositiveAndBelow (cell, GatorLCD::numCells))
            setParameterInt (section, gatorLevelParameterName (cell), level);
    };
    for (int cell = 0; cell < GatorLCD::numCells; ++cell)
        bind.show (
            gatorLevelParameterName (cell), [&lcd, section, cell]
            { lcd.setLevel (cell, getParameterInt (section, gatorLevelParameterName (cell))); });
}

void bindEffectEditor (ControlBinder& bind, PanControls& e)
{
    // There is one pan effect, so its identifiers are fixed, and its synchronised rate is a choice
    // passed as an int.
    bind.delegated (e.onPositionChange, ParameterIds::panPosition,
                    [&e] (float x) { e.setPosition (x); });
    bind.delegated (e.onRateChange, ParameterIds::panModRate, [&e] (float x) { e.setRate (x); });
    bind.delegated (e.onDepthChange, ParameterIds::panModDepth, [&e] (float x) { e.setDepth (x); });
    bind.delegated (e.onSyncRateChange, ParameterIds::panModRateSync,
                    [&e] (int i) { e.setSyncRate (i); });
}
