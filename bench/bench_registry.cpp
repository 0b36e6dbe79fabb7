#include "platform/StandIn.h"
#include "platform/Win32.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A store of `megabytes` in one key: many short values, or one long text. Goal: 8 MB in well
// under a second, since the editor reads the store on its message thread at start-up.
void BM_ReadAStoreOfOneKey (benchmark::State& state)
{
    const auto megabytes = static_cast<std::size_t> (state.range (0));
    const bool manyValues = state.range (1) != 0;
    const auto file = std::filesystem::temp_directory_path()
                      / ("bench-registry-" + std::to_string (::getpid()) + ".reg");
    {
        std::ofstream out (file, std::ios::binary);
        out << "[HKEY_LOCAL_MACHINE\\Software\\Big]\n";
        if (manyValues)
            for (int i = 0; out.tellp() < static_cast<std::streamoff> (megabytes << 20); ++i)
                out << "\"Value" << i << "\"=sz:\"" << std::string (60, 'x') << "\"\n";
        else
            out << "\"Text\"=sz:\"" << std::string (megabytes << 20, 'y') << "\"\n";
    }
    state.SetLabel (manyValues ? "many values" : "one value");
    ::setenv ("TARVELL_REGISTRY", file.c_str(), 1);

    for (auto _ : state)
    {
        tarvell::platform::reloadRegistry();
        HKEY key = nullptr;
        if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Big", 0, KEY_READ, &key) != ERROR_SUCCESS)
        {
            state.SkipWithError ("the key was not read");
            break;
        }
        RegCloseKey (key);
    }
    std::filesystem::remove (file);
}
BENCHMARK (BM_ReadAStoreOfOneKey)
    ->Args ({ 8, 1 })
    ->Args ({ 8, 0 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace

BENCHMARK_MAIN();
