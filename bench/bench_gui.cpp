// The whole editor window, headless, with the processor and editor on the real port library and
// the simulated synthesizer:
//   (a) a patch dump from its last byte to every page refreshed and the window drawn (the whole
//       window rendered into an image, as its repaint draws it), beside the 168 ms the dump
//       takes on a DIN cable: sent at DIN speed, timed from the moment its last byte is through
//       the cable; and sent as one burst (all of it in the port at once, as a fast link could
//       deliver it), timed from the moment it is in the port;
//   (c) a panel sweep: 10,000 controller messages a second for 5 seconds; every value must reach
//       the tree in order, and the message thread's busy share and longest stall are reported,
//       with the memory the process holds before and after.

#include "SynthBench.h"
#include "model/ProjectTree.h"
#include "platform/SimulatedTarvell.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace
{
using namespace tarvell::bench;
using tarvell::sim::SimulatedMachine;
using tarvell::sim::SimulatedTarvell;

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));
    return 0;
}

struct Bench : SynthBench
{
    Bench()
        : SynthBench ("bench-gui")
    {
    }

    /** Draws the whole window once, as its repaint after the dump draws it: the strip, the
        five tabs and the page that is shown. */
    void renderWindow()
    {
        auto& gui = shell().getGUI();
        juce::Image image (juce::Image::ARGB, gui.getWidth(), gui.getHeight(), true);
        juce::Graphics g (image);
        gui.paintEntireComponent (g, false);
    }
};

std::unique_ptr<Bench> running;

// (a) Every data byte changes between two dumps, so every control of every page moves. The
// first dump after start also draws the shown page for the first time (its pictures decoded,
// its glyphs made): it is timed apart, as first_dump_ms, and the mean is of the dumps after it.
void dumpToEveryPageDrawn (benchmark::State& state, bool atWireSpeed)
{
    auto& b = *running;
    b.synth->setDinPacing (atWireSpeed);
    LastValueWatch watch (b.tree(), ParameterIds::tweakSelect8);
    double total = 0.0, slowest = 0.0, applying = 0.0;

    const auto dumpAndDraw = [&]
    {
        for (int offset = SimulatedTarvell::firstProgramOffset;
             offset <= SimulatedTarvell::lastProgramOffset; ++offset)
            b.synth->setProgramByte (offset, (b.synth->programByte (offset) + 64) & 0x7F);
        const auto dump = b.synth->patchDump();

        watch.applied = false;
        b.synth->sendMessage (dump);
        // Unpaced, the whole dump is in the port as soon as this returns: its last byte.
        const auto lastByte = atWireSpeed ? b.synth->lastPacedByteAt() : Clock::now();
        runMessagesUntil ([&watch] { return watch.applied; });
        const auto applied = std::chrono::duration<double> (Clock::now() - lastByte).count();
        b.renderWindow();
        return std::pair (applied, std::chrono::duration<double> (Clock::now() - lastByte).count());
    };

    const auto first = dumpAndDraw();
    for (auto _ : state)
    {
        const auto [applied, seconds] = dumpAndDraw();
        applying += applied;
        total += seconds;
        slowest = std::max (slowest, seconds);
        state.SetIterationTime (seconds);
    }
    b.synth->setDinPacing (false);

    const auto mean = total / (double) state.iterations();
    state.counters["refresh_ms"] = mean * 1000.0;
    state.counters["applied_ms"] = applying / (double) state.iterations() * 1000.0;
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["first_dump_ms"] = first.second * 1000.0;
    state.counters["din_wire_ms"] = dinWireSeconds * 1000.0;
    state.counters["percent_of_wire"] = 100.0 * mean / dinWireSeconds;
}

BENCHMARK_CAPTURE (dumpToEveryPageDrawn, AtWireSpeed, true)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);
BENCHMARK_CAPTURE (dumpToEveryPageDrawn, InOneBurst, false)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);

// (c) The synthesizer's panel sends one controller message every 100 microseconds for 5 seconds
// ("Filter1 Frequency" swept up and down); the message thread runs the program's loop meanwhile.
void BM_PanelSweep (benchmark::State& state)
{
    auto& b = *running;
    constexpr int messages = 50000;
    const juce::Identifier swept ("Filter1 Frequency");
    auto section = b.tree().getChildWithName (ParameterIds::filter);

    struct Order : juce::ValueTree::Listener
    {
        explicit Order (juce::ValueTree t, juce::Identifier i)
            : tree (t)
            , id (i)
        {
            tree.addListener (this);
        }
        ~Order() override { tree.removeListener (this); }
        void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier& changed) override
        {
            if (changed == id)
                values.push_back (getParameterInt (t, id));
        }
        juce::ValueTree tree;
        juce::Identifier id;
        std::vector<int> values;
    };

    for (auto _ : state)
    {
        // Up and down between 0 and 126 without repeating a value, so every message changes the
        // tree; 127 never comes, so the sweep starts from a value it does not hold.
        const auto valueAt = [] (int i)
        {
            const auto p = i % 252;
            return p <= 126 ? p : 252 - p;
        };
        b.synth->movePanelControl ("Filter1 Frequency", 127);
        runMessagesUntil ([&] { return getParameterInt (section, swept) == 127; });
        Order order (section, swept);
        const auto memoryBefore = residentKilobytes();
        std::atomic<bool> done{ false };

        std::thread panel (
            [&]
            {
                auto next = Clock::now();
                for (int i = 0; i < messages; ++i)
                {
                    b.synth->movePanelControl ("Filter1 Frequency", valueAt (i));
                    next += std::chrono::microseconds (100);
                    std::this_thread::sleep_until (next);
                }
                done = true;
            });

        double busy = 0.0, longestStall = 0.0;
        long memoryPeak = memoryBefore;
        const auto start = Clock::now();
        auto lastPing = Clock::now();
        // A ping posted like a user's click: how long it waits behind the backlog is the stall.
        std::atomic<bool> pinged{ true };
        while (!done || order.values.size() < (size_t) messages)
        {
            if (pinged)
            {
                pinged = false;
                lastPing = Clock::now();
                juce::MessageManager::callAsync (
                    [&]
                    {
                        longestStall = std::max (
                            longestStall,
                            std::chrono::duration<double> (Clock::now() - lastPing).count());
                        pinged = true;
                    });
            }
            const auto before = Clock::now();
            runOneMessage();
            busy += std::chrono::duration<double> (Clock::now() - before).count();
            memoryPeak = std::max (memoryPeak, residentKilobytes());
            if (Clock::now() - start > std::chrono::seconds (30))
                break;
        }
        panel.join();
        const auto elapsed = std::chrono::duration<double> (Clock::now() - start).count();

        int outOfOrder = 0;
        for (size_t i = 0; i < order.values.size(); ++i)
            if (order.values[i] != valueAt ((int) i))
                ++outOfOrder;
        state.counters["received"] = (double) order.values.size();
        state.counters["sent"] = messages;
        state.counters["lost_or_reordered"] =
            (double) outOfOrder + (double) (messages - (int) order.values.size());
        state.counters["busy_percent"] = 100.0 * busy / elapsed;
        state.counters["longest_stall_ms"] = longestStall * 1000.0;
        state.counters["memory_growth_kb"] = (double) (memoryPeak - memoryBefore);
        state.SetIterationTime (elapsed);
    }
}
BENCHMARK (BM_PanelSweep)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksWith (argc, argv, running);
}
