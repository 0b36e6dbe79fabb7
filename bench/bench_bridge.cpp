// The value bridge with the processor and editor running headless on the fake KS-MIDI port
// library (no pages listen to the patch tree):
//   (a) a whole patch dump, from its last byte handed to the library's reader thread to the last
//       of its values written into the patch tree, beside the time the dump takes on a DIN MIDI
//       cable; and the same dump's bytes, and one controller change for every definition, each
//       applied as its posted call applies it, without the message queue;
//   (b) one edit, from setParameterNormalised to its bytes handed to the output port.

#include "EditorBench.h"
#include "fake/FakeHidiControl.h"
#include "model/ProjectTree.h"
#include "platform/StandIn.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"
#include "support/SynthMessages.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using namespace tarvell::bench;
using tarvell::test::Bytes;

/** The fake library's controls, bound from the copy that the synth link loads. */
struct FakeSynthesizer
{
    FakeSynthesizer()
    {
        module = LoadLibraryA (FAKE_HIDI_PATH);
        if (module == nullptr)
            throw std::runtime_error ("cannot load " FAKE_HIDI_PATH);
        bind (reset, "FakeHidi_reset");
        bind (addDevice, "FakeHidi_addDevice");
        bind (feed, "FakeHidi_feedInput");
        bind (waitForIdleInput, "FakeHidi_waitForIdleInput");
        bind (sendCount, "FakeHidi_getSendCount");
    }

    template <typename Function>
    void bind (Function& function, const char* name)
    {
        const auto address = GetProcAddress (module, name);
        std::memcpy (&function, &address, sizeof (function));
        if (function == nullptr)
            throw std::runtime_error (std::string ("the fake library lacks ") + name);
    }

    void deliver (std::int32_t device, const std::uint8_t* bytes, size_t count, int deliverySize)
    {
        feed (device, bytes, static_cast<std::int32_t> (count), deliverySize);
    }

    HMODULE module = nullptr;
    FakeHidiResetFunction reset = nullptr;
    FakeHidiAddDeviceFunction addDevice = nullptr;
    FakeHidiFeedFunction feed = nullptr;
    FakeHidiWaitFunction waitForIdleInput = nullptr;
    FakeHidiSendCountFunction sendCount = nullptr;
};

/** The editor with a synthesizer on the fake library, started as the program starts it. */
struct Bench
{
    Bench()
    {
        useScratchSettings ("bench-bridge", FAKE_HIDI_PATH);

        synth.reset();
        device = synth.addDevice ("Tarvell", quorlan::BaseDevice::synthProductId, 1, 1);

        processor = std::make_unique<quorlan::ZeltControlAudioProcessor>();
        editor.reset (processor->createEditorIfNeeded());
        pumpPending();
        if (synth.sendCount (device) != 2)
            throw std::runtime_error ("the synth link did not start on the fake library");
    }

    ~Bench()
    {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        processor.reset();
        pumpPending();
    }

    juce::ValueTree tree()
    {
        return dynamic_cast<quorlan::ZeltControlEditor&> (*editor).getProjectTree();
    }

    FakeSynthesizer synth;
    std::int32_t device = 0;
    std::unique_ptr<quorlan::ZeltControlAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Made and ended in main, inside JUCE's lifetime.
std::unique_ptr<Bench> running;

Bench& bench()
{
    return *running;
}

/** Two dumps that differ in every data byte: taking turns, they change every value every time. */
std::array<Bytes, 2> makeAlternateDumps()
{
    std::array<Bytes, 2> dumps = { tarvell::test::makePatchDump ("Dump A"),
                                   tarvell::test::makePatchDump ("Dump B") };
    for (int j = 0; j < quorlan::BaseDevice::patchDataCount; ++j)
    {
        auto& byte = dumps[1][static_cast<size_t> (quorlan::BaseDevice::patchDataOffset + j)];
        byte = static_cast<std::uint8_t> ((byte + 64) & 0x7F);
    }
    return dumps;
}

// (a) The whole road of a dump, through the reader thread and the message queue.
void BM_PatchDumpToPatchTree (benchmark::State& state)
{
    auto& b = bench();
    const auto dumps = makeAlternateDumps();

    // Program offset 511, the last byte of the dump.
    LastValueWatch watch (b.tree(), ParameterIds::tweakSelect8);
    double totalSeconds = 0.0;
    // Kept across the runs of this benchmark: a dump equal to the tree's content would change
    // nothing, and nothing would be heard.
    static int turn = 0;

    for (auto _ : state)
    {
        const auto& dump = dumps[(size_t) (turn++ % 2)];
        b.synth.deliver (b.device, dump.data(), dump.size() - 1, 12);
        b.synth.waitForIdleInput (10000);

        watch.applied = false;
        const auto start = Clock::now();
        b.synth.deliver (b.device, &dump.back(), 1, 1);
        runMessagesUntil ([&watch] { return watch.applied; });

        const auto seconds = std::chrono::duration<double> (watch.appliedAt - start).count();
        totalSeconds += seconds;
        state.SetIterationTime (seconds);
    }

    const auto mean = totalSeconds / (double) state.iterations();
    state.counters["dump_ms"] = mean * 1000.0;
    state.counters["din_wire_ms"] = dinWireSeconds * 1000.0;
    state.counters["percent_of_wire"] = 100.0 * mean / dinWireSeconds;
}
BENCHMARK (BM_PatchDumpToPatchTree)->UseManualTime()->Unit (benchmark::kMillisecond);

// (a') The 491 data bytes of a dump applied on the message thread as their posted calls apply
// them: the look-ups and tree writes alone, without the trip through the message queue.
void BM_ProgramBytesToPatchTree (benchmark::State& state)
{
    auto& b = bench();
    const auto dumps = makeAlternateDumps();
    static int turn = 0;

    for (auto _ : state)
    {
        const auto& dump = dumps[(size_t) (turn++ % 2)];
        for (int j = 0; j < quorlan::BaseDevice::patchDataCount; ++j)
            b.processor->handleProgramByte (
                quorlan::BaseDevice::firstProgramOffset + j,
                dump[static_cast<size_t> (quorlan::BaseDevice::patchDataOffset + j)]);
    }
    // Seconds per byte.
    state.counters["per_byte"] =
        benchmark::Counter ((double) state.iterations() * quorlan::BaseDevice::patchDataCount,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProgramBytesToPatchTree)->Unit (benchmark::kMicrosecond);

// (a'') One controller change for every definition that has a controller, each at the two ends
// of its window in turn, applied on the message thread as its posted call applies it.
void BM_ControllerChangesToPatchTree (benchmark::State& state)
{
    auto& b = bench();
    std::vector<quorlan::BaseDevice::ParameterChangeMessage> messages[2];
    for (const auto& definition : b.processor->getParameterDefinitions())
    {
        const auto& midi = definition->getMidiParameter();
        if (isAbsent (midi.cc) || isAbsent (midi.midiStart) || isAbsent (midi.midiRange))
            continue;
        messages[0].push_back ({ 1, midi.cc, midi.midiStart, 127 });
        messages[1].push_back ({ 1, midi.cc, midi.midiStart + midi.midiRange, 127 });
    }
    static int turn = 0;

    for (auto _ : state)
        for (const auto& message : messages[turn++ % 2])
            b.processor->handleParameterChange (message);

    // Seconds per message.
    state.counters["per_message"] =
        benchmark::Counter ((double) state.iterations() * (double) messages[0].size(),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ControllerChangesToPatchTree)->Unit (benchmark::kMicrosecond);

// (b) The first definition (a Control Change), the 14-bit NRPN, and the last definition, whose
// name takes the longest lookup.
void BM_EditToOutputPort (benchmark::State& state, const char* name)
{
    auto& b = bench();
    const juce::Identifier id (name);
    juce::ValueTree section;
    for (const auto& child : b.tree())
        if (child.hasProperty (id))
            section = child;

    const auto sendsBefore = b.synth.sendCount (b.device);
    // Kept across runs, so that the first edit of a run changes the value too.
    static float value = 0.25f;
    for (auto _ : state)
    {
        value = 1.0f - value;
        setParameterNormalised (section, id, value);
    }

    if (b.synth.sendCount (b.device) - sendsBefore < (int) state.iterations())
        state.SkipWithError ("an edit did not reach the output port");
}
BENCHMARK_CAPTURE (BM_EditToOutputPort, ModWheel, "ModWheel")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_EditToOutputPort, ArpeggiatorTempo, "Arpeggiator Tempo")
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_EditToOutputPort, TouchHold, "Touch Hold")->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    return tarvell::bench::runBenchmarksWith (argc, argv, running);
}
