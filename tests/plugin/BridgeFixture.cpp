/*
 * Builds what a test needs to run the processor and editor against a scripted synthesizer: a
 * registry store pointing at the fake library, patch dumps with known contents, and a shell
 * connected to both. PatchImage fills a dump and records the values it should produce;
 * differencesFrom later compares those with a tree. ConnectedShell prepares the registry and
 * synthesizer first. A test then scripts replies, calls startShell, and calls settle before it
 * reads the tree or sentSince, because input arrives on another thread and is applied through
 * posted calls.
 */
#include "BridgeFixture.h"

#include "MessagePump.h"
#include "model/ProjectTree.h"
#include "platform/StandIn.h"

#include <algorithm>

namespace tarvell::test
{
namespace
{
std::string registryFileIn (const juce::File& folder)
{
    return folder.getChildFile ("registry").getFullPathName().toStdString();
}

// Where a packed definition lies in its byte, as the synthesizer stores it.
struct BitField
{
    int first = 0;
    int width = 0;
};

// The two VocalTune parameters have fixed places: { 5, 2 } means bits 5 and 6. For the others the
// program's range serves as the bit width, capped at 8 so that a field never counts wider than its
// byte.
BitField bitFieldOf (const quorlan::Parameter& definition)
{
    const auto name = definition.getName();
    if (name == "VocalTune Insert")
        return { 5, 2 };
    if (name == "VocalTune Mode")
        return { 0, 2 };

    const auto& program = definition.getMidiProgram();
    return { program.start, std::min (program.range, 8) };
}
} // namespace

//==================================================================================================
ScopedHidiRegistry::ScopedHidiRegistry (const juce::File& folder, const std::string& libraryPath)
{
    // The variable must be set before the reload, so that the key below is written into the store
    // in the folder and not into the previous one.
    variable.emplace ("TARVELL_REGISTRY", registryFileIn (folder));
    tarvell::platform::reloadRegistry();

    HKEY key = nullptr;
    EXPECT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, nullptr, 0,
                                KEY_WRITE, nullptr, &key, nullptr),
               ERROR_SUCCESS);
    // The size counts the terminating null, which a REG_SZ value includes.
    EXPECT_EQ (RegSetValueExA (key, "Location", 0, REG_SZ,
                               reinterpret_cast<const BYTE*> (libraryPath.c_str()),
                               static_cast<DWORD> (libraryPath.size() + 1)),
               ERROR_SUCCESS);
    RegCloseKey (key);
}

ScopedHidiRegistry::~ScopedHidiRegistry()
{
    // Same order as in the constructor: the variable goes back first, so that the reload reads the
    // previous store.
    variable.reset();
    tarvell::platform::reloadRegistry();
}

//==================================================================================================
PatchImage::PatchImage (const std::string& patchName, int seed)
    : name (patchName)
    , dump (makePatchDump (patchName))
{
    const auto root = buildProjectTree();
    // Repeatable pseudo-random choice from 0 to choices - 1. The mask keeps the sum non-negative
    // before the modulo. Offset 21 with seed 1 and salt 0 gives 651 + 17 = 668, and 668 % 128 =
    // 28.
    const auto pick = [seed] (int offset, int salt, int choices)
    { return choices <= 0 ? 0 : ((offset * 31 + seed * 17 + salt * 7) & 0x7FFF) % choices; };

    for (int offset = 21; offset <= 511; ++offset)
    {
        ParameterList carried;
        for (const auto& definition : parameterDefinitions)
            if (definition->getMidiProgram().offset == offset)
                carried.push_back (definition);

        // Offset 21 lies at index 34 of the dump and offset 511 at index 524. A byte that no
        // definition claims keeps this filler.
        auto& byte = dump[static_cast<size_t> (34 + offset - 21)];
        byte = static_cast<std::uint8_t> (pick (offset, 0, 128));

        std::map<juce::String, int> chosen;
        if (carried.size() == 1)
        {
            // A byte inside the MIDI window, above its start, so the value is not the minimum.
            const auto& midi = carried.front()->getMidiParameter();
            // With midiStart 10 and midiRange 4, highest is 14 and steps is 4, so the value lands
            // between 11 and 14. Zero steps leaves midiStart itself.
            const auto highest = std::min (127, midi.midiStart + midi.midiRange);
            const auto steps = highest - midi.midiStart;
            const auto midiValue = midi.midiStart + (steps > 0 ? 1 + pick (offset, 1, steps) : 0);
            byte = static_cast<std::uint8_t> (midiValue);
            chosen[carried.front()->getName()] = midi.min + midiValue - midi.midiStart;
        }
        else if (carried.size() > 1)
        {
            byte = 0;
            int salt = 1;
            for (const auto& definition : carried)
            {
                const auto field = bitFieldOf (*definition);
                const auto& midi = definition->getMidiParameter();
                // This one parameter is stored one lower than its value, so a length of 1 is
                // packed as 0.
                const auto stored = definition->getName() == "Arpeggiator Length" ? 1 : 0;

                // Values above the minimum and inside the range that fit the field.
                std::vector<int> candidates;
                for (int value = midi.min + 1; value <= midi.min + midi.midiRange; ++value)
                    if (value - stored >= 0 && value - stored < (1 << field.width))
                        candidates.push_back (value);
                // A field without a candidate keeps its zero bits and gets no expected value.
                if (candidates.empty())
                    continue;

                const auto value = candidates[static_cast<size_t> (
                    pick (offset, salt++, static_cast<int> (candidates.size())))];
                byte = static_cast<std::uint8_t> (byte | ((value - stored) << field.first));
                chosen[definition->getName()] = value;
            }
        }

        // Parameters that the tree lacks still occupy their bits in the dump, but are not expected
        // to show up in a comparison.
        for (const auto& [parameterName, value] : chosen)
            if (sectionHolding (root, juce::Identifier (parameterName)).isValid())
                values[parameterName] = value;
    }
}

// Gives one line for each mismatch, such as "Lfo1 OneShot: 0 instead of 1", so a failing test
// names the parameters at fault.
juce::StringArray PatchImage::differencesFrom (juce::ValueTree root) const
{
    juce::StringArray differences;
    for (const auto& [parameterName, value] : values)
    {
        const juce::Identifier id (parameterName);
        auto section = sectionHolding (root, id);
        const auto actual = getParameterInt (section, id);
        if (actual != value)
            differences.add (parameterName + ": " + juce::String (actual) + " instead of "
                             + juce::String (value));
    }
    return differences;
}

// Looks at direct children only and returns the first match. A ValueTree refers to shared data, so
// writing through the result changes the tree under root.
juce::ValueTree sectionHolding (const juce::ValueTree& root, const juce::Identifier& id)
{
    for (const auto& section : root)
        if (section.hasProperty (id))
            return section;
    return {};
}

//==================================================================================================
ConnectedShell::ConnectedShell()
    : registry (home.folder, FAKE_HIDI_PATH)
    , synth (FAKE_HIDI_PATH)
{
    synth.reset();
    synthId = synth.addDevice (quorlan::BaseDevice::synthProductId);
}

ConnectedShell::~ConnectedShell()
{
    // The shell is a member and would otherwise outlive this body, so it is ended by hand before
    // the synthesizer it talks to is reset.
    shell.reset();
    synth.reset();
}

void ConnectedShell::startShell()
{
    shell.emplace();
    pumpPending();
}

void ConnectedShell::settle()
{
    // Everything the reader delivered has been posted once the library is idle; the marker of
    // pumpPending then runs behind the last posted call.
    EXPECT_TRUE (synth.waitForIdleInput());
    pumpPending();
}

Bytes ConnectedShell::sentSince (size_t mark)
{
    const auto all = synth.sentBytes (synthId);
    // A mark at the end means nothing new was sent; the check also keeps the iterator below within
    // the vector.
    if (mark >= all.size())
        return {};
    return Bytes (all.begin() + static_cast<std::ptrdiff_t> (mark), all.end());
}

quorlan::ZeltControlEditor& ConnectedShell::editor()
{
    return *dynamic_cast<quorlan::ZeltControlEditor*> (shell->editor.get());
}

void ConnectedShell::userWrite (const juce::Identifier& id, int value)
{
    auto section = sectionHolding (tree(), id);
    // A failed ASSERT leaves only this function: nothing is written, the failure is recorded and
    // the calling test runs on.
    ASSERT_TRUE (section.isValid()) << id.toString();
    setParameterInt (section, id, value);
}
} // namespace tarvell::test
