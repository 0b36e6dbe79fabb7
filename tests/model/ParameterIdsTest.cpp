/*
 * Checks the parameter name tables against each other and against the tree from buildProjectTree.
 * The constants from ParameterIds.def are compared with their texts and the definitions, the tweak
 * targets are written into a tree, and the suffix maps are joined to family prefixes to see which
 * results name a real property. A deep write that returns true is the proof that a name exists in
 * the tree.
 */
#include "Printing.h"

#include "model/ProjectTree.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct Constant
{
    // Held by reference, so filling this table at start-up does not read the identifier; a copy
    // would need the constant to be constructed first.
    const juce::Identifier& id;
    const char* text;
};

// Each entry of the .def file expands to one row here, with the section argument dropped, so a new
// parameter is covered without editing this test.
const Constant parameterConstants[] = {
#define TARVELL_PARAMETER(section, constant, text) { ParameterIds::constant, text },
#include "model/ParameterIds.def"
#undef TARVELL_PARAMETER
};

const SuffixMap* const allSuffixMaps[] = { &phaserChorusSuffixes, &compressorSuffixes,
                                           &delaySuffixes,        &distortionSuffixes,
                                           &envelopeSuffixes,     &lfoSuffixes,
                                           &modMatrixSuffixes,    &reverbSuffixes };
} // namespace

TEST (ParameterIds, SpellEveryConstantAsItsParameterNameAndMatchIdentifiersBuiltAtRunTime)
{
    // Gathers the parameter names first and the structural names later, so one set shows that no
    // text occurs twice, even across the two groups.
    std::set<juce::String> texts;
    for (const auto& c : parameterConstants)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.id.toString(), c.text);
        EXPECT_EQ (c.id, juce::Identifier (juce::String (c.text)));
        // insert() reports false in second when the text is already there, which makes a duplicate
        // fail under its own trace.
        EXPECT_TRUE (texts.insert (c.text).second);
        EXPECT_NE (findDefinitionByName (parameterDefinitions, c.text), nullptr);
    }
    EXPECT_EQ (texts.size(), 487u);

    // Names are also joined from a prefix and a suffix at run time; such an identifier must equal
    // the constant just as one made from a literal does.
    EXPECT_EQ (juce::Identifier ("Env4 " + juce::String ("Sustain Level")),
               ParameterIds::env4SustainLevel);

    const juce::Identifier* structural[] = { &ParameterIds::project,    &ParameterIds::patchName,
                                             &ParameterIds::oscillator, &ParameterIds::filter,
                                             &ParameterIds::modulation, &ParameterIds::fx,
                                             &ParameterIds::perform,    &ParameterIds::global,
                                             &ParameterIds::fxSlot };
    // Runs parallel to structural: the loop takes its length from that array, so both need the
    // same order and number of entries.
    const char* structuralTexts[] = { "Project", "PatchName", "Oscillator", "Filter", "Modulation",
                                      "FX",      "Perform",   "Global",     "Fx Slot" };
    for (size_t i = 0; i < std::size (structural); ++i)
    {
        EXPECT_EQ (structural[i]->toString(), structuralTexts[i]);
        EXPECT_TRUE (texts.insert (structuralTexts[i]).second);
    }
}

TEST (TweakTargets, ListsThe125DrivableParametersAfterTheNullIdentifier)
{
    // Asserted rather than expected, because the cases below index up to 125 and would read past
    // the end of a shorter list.
    ASSERT_EQ (tweakTargets.size(), 126u);
    EXPECT_TRUE (tweakTargets[0].isNull());

    const struct
    {
        size_t index;
        const char* name;
    } cases[] = { { 1, "Portamento Rate" },
                  { 5, "Unison Detune" },
                  { 6, "Osc1 Wavetable Interpolate" },
                  { 13, "Osc1 Cents Offset" },
                  { 14, "Osc2 Wavetable Interpolate" },
                  { 29, "Osc3 Cents Offset" },
                  { 30, "Osc1 Mix Level" },
                  { 46, "FiltEnv>Filter2 Freq" },
                  { 55, "Env3 Delay" },
                  { 68, "Lfo3 Slew Rate" },
                  { 73, "FxSlot5 Level" },
                  { 76, "Distort2 Output Level" },
                  { 81, "Delay2 Time" },
                  { 84, "Delay2 Slew Rate" },
                  { 85, "Phaser/Chorus1 Rate" },
                  { 100, "Phaser/Chorus4 Delay" },
                  { 101, "Gator Edge Slew" },
                  { 105, "Arpeggiator Swing" },
                  { 106, "ModMatrix1 Depth" },
                  { 125, "ModMatrix20 Depth" } };
    for (const auto& c : cases)
        EXPECT_EQ (tweakTargets[c.index].toString(), c.name) << c.index;

    // Every target is a property of the patch tree.
    auto tree = buildProjectTree();
    std::set<juce::String> seen;
    // Starts at 1 because entry 0 is the null identifier, which names no property.
    for (size_t i = 1; i < tweakTargets.size(); ++i)
    {
        SCOPED_TRACE (tweakTargets[i].toString());
        EXPECT_TRUE (seen.insert (tweakTargets[i].toString()).second);
        // True means that the search found the property in some section, so a misspelt target
        // fails here.
        EXPECT_TRUE (setParameterNormalisedDeep (tree, tweakTargets[i], 0.5f));
    }
}

TEST (SuffixMaps, HoldTheSuffixesOfEveryNumberedFamily)
{
    EXPECT_EQ (phaserChorusSuffixes.size(), 6u);
    EXPECT_EQ (compressorSuffixes.size(), 6u);
    EXPECT_EQ (delaySuffixes.size(), 6u);
    EXPECT_EQ (distortionSuffixes.size(), 3u);
    EXPECT_EQ (envelopeSuffixes.size(), 16u);
    EXPECT_EQ (lfoSuffixes.size(), 13u);
    EXPECT_EQ (modMatrixSuffixes.size(), 5u);
    EXPECT_EQ (reverbSuffixes.size(), 3u);

    EXPECT_EQ (modMatrixSuffixes[ModMatrixKey::touchEnable], " Touch Enable");
    EXPECT_EQ (modMatrixSuffixes[ModMatrixKey::destination], " Destination");
    EXPECT_EQ (envelopeSuffixes[EnvelopeKey::touchTrigger], " Touch Trigger");
    EXPECT_EQ (lfoSuffixes[LfoKey::shape], " Shape");
    EXPECT_EQ (reverbSuffixes[ReverbKey::damping], " Damping");

    // Keys have to run 0, 1, 2 and so on without gaps, since the next test takes size() as the
    // first unknown key. The leading space belongs to the suffix because prefixes are joined
    // without a separator: "Lfo1" and " Shape" give "Lfo1 Shape".
    for (const auto* map : allSuffixMaps)
    {
        int expectedKey = 0;
        for (const auto& [key, suffix] : *map)
        {
            EXPECT_EQ (key, expectedKey++);
            EXPECT_TRUE (suffix.startsWith (" ")) << suffix;
        }
    }
}

TEST (SuffixMaps, GiveAnEmptySuffixForAnUnknownKeyWithoutGrowing)
{
    for (const auto* map : allSuffixMaps)
    {
        const auto size = map->size();
        // A std::map would insert an entry when operator[] misses. Here the lookup must leave the
        // map as it was, so the size is compared and the key just asked for must still be absent.
        EXPECT_EQ ((*map)[-1], "");
        EXPECT_EQ ((*map)[(int) size], "");
        EXPECT_EQ ((*map)[1000], "");
        EXPECT_EQ (map->size(), size);
        EXPECT_EQ (map->count ((int) size), 0u);
    }
}

TEST (SuffixMaps, BuildTreePropertiesOrNamesThatReadAsZeroAndIgnoreWrites)
{
    auto tree = buildProjectTree();
    const auto build = [] (const juce::String& prefix, const SuffixMap& map, int key)
    { return juce::Identifier (prefix + map[key]); };

    // Names the families build that are properties of the tree.
    EXPECT_EQ (build ("Phaser/Chorus3", phaserChorusSuffixes, 1), ParameterIds::phaserChorus3Rate);
    EXPECT_EQ (build ("ModMatrix12", modMatrixSuffixes, 2), ParameterIds::modMatrix12TouchEnable);
    EXPECT_EQ (build ("Compress2", compressorSuffixes, 5), ParameterIds::compress2AutoGain);
    EXPECT_EQ (build ("Delay1", delaySuffixes, 4), ParameterIds::delay1LRRatio);
    EXPECT_EQ (build ("Distort2", distortionSuffixes, 2), ParameterIds::distort2OutputLevel);
    EXPECT_EQ (build ("Lfo2", lfoSuffixes, 12), ParameterIds::lfo2Fade);

    const struct
    {
        const char* prefix;
        const SuffixMap& map;
        int firstKey, lastKey;
        // Keys whose joined name is no property of the tree. The 16 envelope suffixes less one
        // leave 15 properties, which matches AmpEnv at indices 31 to 45 of its section; 13 LFO
        // suffixes less one leave 12.
        std::set<int> missing;
    } families[] = {
        { "AmpEnv", envelopeSuffixes, 0, 15, { 11 } },
        { "FiltEnv", envelopeSuffixes, 0, 15, { 11 } },
        { "Env3", envelopeSuffixes, 0, 15, { 10 } },
        { "Env6", envelopeSuffixes, 0, 15, { 10 } },
        { "Lfo1", lfoSuffixes, 0, 12, { 3 } },
        { "Lfo3", lfoSuffixes, 0, 12, { 3 } },
        { "Reverb1", reverbSuffixes, 0, 2, { 2 } },
        { "Reverb2", reverbSuffixes, 0, 2, { 2 } },
    };

    for (const auto& family : families)
    {
        for (int key = family.firstKey; key <= family.lastKey; ++key)
        {
            const auto id = build (family.prefix, family.map, key);
            SCOPED_TRACE (id.toString());
            // A fresh copy for each key, so that an earlier write cannot make the comparison with
            // the untouched tree differ.
            auto copy = tree.createCopy();
            const bool isProperty = family.missing.count (key) == 0;
            // The value 1 must not clamp back to the starting minimum of a real parameter, or the
            // copy would stay equivalent to the tree and the next check would fail.
            EXPECT_EQ (setParameterIntDeep (copy, id, 1, nullptr), isProperty);
            EXPECT_EQ (!copy.isEquivalentTo (tree), isProperty);
        }
    }
}
