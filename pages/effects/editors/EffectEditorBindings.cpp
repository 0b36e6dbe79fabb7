/*
 * Connects the effect editors to their parameters through a ControlBinder. Each overload lists
 * rows of callback, parameter and setter, then hands them to the binder's group call with the
 * editor. Effects with several instances use small keys, which a lambda turns into full names for
 * the editor's instance; equalizer, gator and pan rows hold the parameter ids directly. The
 * gator's 32 level cells have no rows and are connected one by one.
 */
#include "pages/effects/editors/EffectEditorBindings.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

namespace
{
// Users see instances counted from 1, so index 0 becomes "1". No separator is added, because the
// suffix brings its own leading space: "Delay" + "2" + " Width" gives "Delay2 Width".
juce::Identifier instanceName (const char* prefix, int instance, const SuffixMap& suffixes, int key)
{
    return juce::Identifier (juce::String (prefix) + juce::String (instance + 1) + suffixes[key]);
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

// Cell 15 is "L16", cell 16 is "R1" and cell 31 is "R16". The range is not checked here, so
// callers must stay within 0 to 31.
juce::Identifier gatorLevelParameterName (int cell)
{
    return juce::Identifier (
        "Gator Level "
        + (cell < 16 ? "L" + juce::String (cell + 1) : "R" + juce::String (cell - 15)));
}

void bindEffectEditor (ControlBinder& bind, ChorusPhaserControls& e)
{
    using E = ChorusPhaserControls;
    using Key = PhaserChorusKey::Key;
    // The table holds member pointers and keys but no editor, so one static copy serves all
    // instances. The callback and setter in a row must belong to the same knob, or turning one
    // knob would change the parameter shown by another.
    static const ControlBinder::Row<E> rows[] = {
        { &E::onModeChange, Key::type, &E::setMode },
        { &E::onRateChange, Key::rate, &E::setRate },
        { &E::onRateSyncChange, Key::rateSync, &E::setRateSync },
        { &E::onFeedbackChange, Key::feedback, &E::setFeedback },
        { &E::onModDepthChange, Key::modDepth, &E::setModDepth },
        { &E::onDelayChange, Key::delay, &E::setDelay },
    };
    // The lambda holds the editor by reference, so the editor must still exist whenever it is
    // called.
    bind.group (e, rows, [&e] (int key) { return chorusPhaserParameterName (e.instance, key); });
}

void bindEffectEditor (ControlBinder& bind, CompressorControls& e)
{
    using E = CompressorControls;
    using Key = CompressorKey::Key;
    static const ControlBinder::Row<E> rows[] = {
        { &E::onRatioChange, Key::ratio, &E::setRatio },
        { &E::onThresholdChange, Key::threshold, &E::setThreshold },
        { &E::onAttackChange, Key::attack, &E::setAttack },
        { &E::onReleaseChange, Key::release, &E::setRelease },
        { &E::onHoldChange, Key::hold, &E::setHold },
        { &E::onAutoGainChange, Key::autoGain, &E::setAutoGain },
    };
    bind.group (e, rows, [&e] (int key) { return compressorParameterName (e.instance, key); });
}

void bindEffectEditor (ControlBinder& bind, DelayControls& e)
{
    using E = DelayControls;
    using Key = DelayKey::Key;
    // The suffix map lists " Width" before " L/R Ratio"; the knobs show the ratio first.
    static const ControlBinder::Row<E> rows[] = {
        { &E::onTimeChange, Key::time, &E::setTime },
        { &E::onSyncTimeChange, Key::syncTime, &E::setSyncTime },
        { &E::onFeedbackChange, Key::feedback, &E::setFeedback },
        { &E::onRatioChange, Key::ratio, &E::setRatio },
        { &E::onWidthChange, Key::width, &E::setWidth },
        { &E::onSlewRateChange, Key::slewRate, &E::setSlewRate },
    };
    // The key in each row, not the row's position, selects the name, which is why the rows may
    // follow the knobs' order.
    bind.group (e, rows, [&e] (int key) { return delayParameterName (e.instance, key); });
}

void bindEffectEditor (ControlBinder& bind, DistortionControls& e)
{
    using E = DistortionControls;
    using Key = DistortionKey::Key;
    static const ControlBinder::Row<E> rows[] = {
        { &E::onTypeChange, Key::type, &E::setType },
        { &E::onCompensationChange, Key::compensation, &E::setCompensation },
    };
    bind.group (e, rows, [&e] (int key) { return distortionParameterName (e.instance, key); });
}

void bindEffectEditor (ControlBinder& bind, ReverbControls& e)
{
    using E = ReverbControls;
    using Key = ReverbKey::Key;
    static const ControlBinder::Row<E> rows[] = {
        { &E::onTypeChange, Key::type, &E::setType },
        { &E::onDecayChange, Key::decay, &E::setDecay },
    };
    bind.group (e, rows, [&e] (int key) { return reverbParameterName (e.instance, key); });
}

void bindEffectEditor (ControlBinder& bind, EqualizerControls& e)
{
    using E = EqualizerControls;
    namespace ids = ParameterIds;
    // The equalizer has no instance number, so the rows name their parameters outright and group
    // needs no naming lambda.
    static const ControlBinder::Row<E> rows[] = {
        { &E::onBassLevelChange, ids::bassEQLevel, &E::setBassLevel },
        { &E::onMidLevelChange, ids::midEQLevel, &E::setMidLevel },
        { &E::onTrebleLevelChange, ids::trebleEQLevel, &E::setTrebleLevel },
        { &E::onBassFreqChange, ids::bassEQFrequency, &E::setBassFreq },
        { &E::onMidFreqChange, ids::midEQFrequency, &E::setMidFreq },
        { &E::onTrebleFreqChange, ids::trebleEQFrequency, &E::setTrebleFreq },
    };
    bind.group (e, rows);
}

void bindEffectEditor (ControlBinder& bind, GatorControls& e)
{
    using E = GatorControls;
    namespace ids = ParameterIds;
    // The Hold knob works on the parameter gatorDecay; the other rows have matching names.
    static const ControlBinder::Row<E> rows[] = {
        { &E::onGatorOnChange, ids::gatorOn, &E::setGatorOn },
        { &E::onLatchChange, ids::gatorLatch, &E::setLatch },
        { &E::onKeySyncChange, ids::gatorKeySync, &E::setKeySync },
        { &E::onEdgeSlewChange, ids::gatorEdgeSlew, &E::setEdgeSlew },
        { &E::onHoldChange, ids::gatorDecay, &E::setHold },
        { &E::onDelayChange, ids::gatorDelay, &E::setDelay },
        { &E::onRateSyncChange, ids::gatorRateSync, &E::setRateSync },
        { &E::onModeChange, ids::gatorMode, &E::setMode },
    };
    bind.group (e, rows);

    // Looked up once and copied into each cell's lambda below. The levels are read from the
    // section that holds gatorOn, so they have to live there too.
    auto section = findSectionHolding (bind.getTree(), ParameterIds::gatorOn);
    auto& lcd = e.getLCD();
    lcd.onCellChange = [&bind] (int cell, int level)
    {
        // Keeps a cell number outside 0 to 31 from producing a parameter name such as "Gator Level
        // R17".
        if (juce::isPositiveAndBelow (cell, GatorLCD::numCells))
            bind.writeInt (gatorLevelParameterName (cell), level);
    };
    // Each cell gets its own display function, which reads the level afresh when it runs. The cell
    // number is captured by value because the loop variable changes; lcd is itself a reference, so
    // the capture reaches the display and stays valid after this function returns, for as long as
    // the editor lives.
    for (int cell = 0; cell < GatorLCD::numCells; ++cell)
        bind.show (
            gatorLevelParameterName (cell), [&lcd, section, cell]
            { lcd.setLevel (cell, getParameterInt (section, gatorLevelParameterName (cell))); });
}

void bindEffectEditor (ControlBinder& bind, PanControls& e)
{
    using E = PanControls;
    namespace ids = ParameterIds;
    static const ControlBinder::Row<E> rows[] = {
        { &E::onPositionChange, ids::panPosition, &E::setPosition },
        { &E::onRateChange, ids::panModRate, &E::setRate },
        { &E::onDepthChange, ids::panModDepth, &E::setDepth },
        { &E::onSyncRateChange, ids::panModRateSync, &E::setSyncRate },
    };
    bind.group (e, rows);
}
