// The KS-MIDI port library as the editor uses it, with the processor and editor running headless
// against the simulated synthesizer behind the stand-in's simulated driver:
//   (a) a whole patch dump sent at DIN MIDI speed, from the moment the synthesizer starts sending
//       its first byte to the last of its values written into the patch tree, beside the time
//       the dump takes on the wire;
//   (b) deleting an input port whose reader waits in a read for a synthesizer that says nothing.

#include "SynthBench.h"
#include "device/HidiLibrary.h"
#include "model/ProjectTree.h"
#include "platform/SimulatedTarvell.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace
{
using namespace tarvell::bench;
using tarvell::sim::SimulatedMachine;
using tarvell::sim::SimulatedTarvell;

/** The editor on the built library, with the synthesizer sending at DIN speed. */
struct Bench : SynthBench
{
    Bench()
        : SynthBench ("bench-ports")
    {
        synth->setDinPacing (true);
    }
};

// Made and ended in main, inside JUCE's lifetime.
std::unique_ptr<Bench> running;

// (a) The synthesizer's patch changes every data byte between two dumps, so every value of the
// tree changes every time, the last one (program offset 511) included.
void BM_PatchDumpThroughTheLibrary (benchmark::State& state)
{
    auto& b = *running;
    LastValueWatch watch (b.tree(), ParameterIds::tweakSelect8);
    double totalSeconds = 0.0;
    double slowest = 0.0;

    for (auto _ : state)
    {
        for (int offset = SimulatedTarvell::firstProgramOffset;
             offset <= SimulatedTarvell::lastProgramOffset; ++offset)
            b.synth->setProgramByte (offset, (b.synth->programByte (offset) + 64) & 0x7F);
        const auto dump = b.synth->patchDump();

        watch.applied = false;
        const auto start = Clock::now();
        b.synth->sendMessage (dump);
        runMessagesUntil ([&watch] { return watch.applied; });

        const auto seconds = std::chrono::duration<double> (watch.appliedAt - start).count();
        totalSeconds += seconds;
        slowest = std::max (slowest, seconds);
        state.SetIterationTime (seconds);
    }

    const auto mean = totalSeconds / static_cast<double> (state.iterations());
    state.counters["dump_ms"] = mean * 1000.0;
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["din_wire_ms"] = dinWireSeconds * 1000.0;
    state.counters["percent_over_wire"] = 100.0 * (mean - dinWireSeconds) / dinWireSeconds;
}
BENCHMARK (BM_PatchDumpThroughTheLibrary)->UseManualTime()->Unit (benchmark::kMillisecond);

// (b) A port of its own on a second synthesizer, which never says anything.
void BM_DeleteAnInputPortWaitingInARead (benchmark::State& state)
{
    constexpr const char* quietInterface = "\\\\?\\usb#vid_1235&pid_001e&mi_00#8&11aa22bb&0&0000#"
                                           "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
    const auto quiet =
        SimulatedMachine::plugIn (tarvell::sim::FilterSpec::midi (quietInterface, "Quiet"));
    SimulatedMachine::attach (quiet, std::make_shared<SimulatedTarvell>());

    // The library that the registry names, bound as the editor binds it.
    const auto library = quorlan::bindHidiLibrary();
    if (!library)
    {
        state.SkipWithError ("the port library could not be bound");
        return;
    }
    auto* connection = library->create (nullptr, nullptr);
    std::unique_ptr<QuorlanHiddenMIDI::Device> device;
    for (std::int32_t i = 0; i < connection->getNumDevices() && device == nullptr; ++i)
    {
        std::unique_ptr<QuorlanHiddenMIDI::Device> candidate (connection->getDevice (i));
        if (candidate != nullptr && std::string (candidate->getName()) == "Quiet")
            device = std::move (candidate);
    }
    if (device == nullptr)
    {
        state.SkipWithError ("the quiet synthesizer was not found");
        library->destroy (connection);
        return;
    }

    double slowest = 0.0;
    for (auto _ : state)
    {
        std::unique_ptr<QuorlanHiddenMIDI::Input> input (device->openInput (0));
        // The reader has its pin running and its read issued.
        while (SimulatedMachine::pinInstances (quiet, 2).empty()
               || SimulatedMachine::pinInstances (quiet, 2).front() != KSSTATE_RUN)
            std::this_thread::yield();

        const auto start = Clock::now();
        input.reset();
        const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
        slowest = std::max (slowest, seconds);
        state.SetIterationTime (seconds);
    }
    state.counters["slowest_ms"] = slowest * 1000.0;

    device.reset();
    library->destroy (connection);
    SimulatedMachine::unplug (quiet);
}
BENCHMARK (BM_DeleteAnInputPortWaitingInARead)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return tarvell::bench::runBenchmarksWith (argc, argv, running);
}
