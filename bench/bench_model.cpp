#include "model/ProjectTree.h"

#include <benchmark/benchmark.h>

// Building the whole patch tree: what the editor does once when it opens.
static void BM_BuildProjectTree (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto tree = buildProjectTree();
        benchmark::DoNotOptimize (tree);
    }
}
BENCHMARK (BM_BuildProjectTree)->Unit (benchmark::kMillisecond);

// One lookup by name, as for every value the editor sends: the first and the last definition.
static void BM_FindDefinitionByName (benchmark::State& state)
{
    const auto& definition = *parameterDefinitions[(size_t) state.range (0)];
    const auto name = definition.getName();
    state.SetLabel (name.toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize (findDefinitionByName (parameterDefinitions, name));
}
BENCHMARK (BM_FindDefinitionByName)->Arg (0)->Arg ((int64_t) parameterDefinitions.size() - 1);

// One lookup by controller number and value window, as for every value the synthesizer sends.
static void BM_FindDefinitionByController (benchmark::State& state)
{
    const auto& definition = *parameterDefinitions[(size_t) state.range (0)];
    const auto& midi = definition.getMidiParameter();
    state.SetLabel (definition.getName().toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize (findDefinitionByController (parameterDefinitions, midi.cc,
                                                              midi.midiStart + midi.midiRange));
}
BENCHMARK (BM_FindDefinitionByController)->Arg (0)->Arg ((int64_t) parameterDefinitions.size() - 1);

BENCHMARK_MAIN();
