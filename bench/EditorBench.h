#pragma once

// What the benchmarks that run the processor and editor headless share: stepping JUCE's message
// loop as the program's own loop does, a settings folder and registry store of their own with the
// port library to bind, and a watch on the value that a patch dump writes last.

#include "platform/StandIn.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#if JUCE_LINUX
namespace juce
{
// JUCE's own loop step on Linux (juce_LinuxMessageThread.h declares it for the plug-in
// wrappers): waits for the next message without the naps of runDispatchLoopUntil, as the
// program's own message loop does.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace tarvell::bench
{
using Clock = std::chrono::steady_clock;

// A patch dump of 526 bytes, 10 bits each (start, 8 data, stop) at 31,250 baud.
constexpr double dinWireSeconds = 526.0 * 10.0 / 31250.0;

inline void runOneMessage()
{
#if JUCE_LINUX
    juce::dispatchNextMessageOnSystemQueue (false);
#else
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
#endif
}

/** Runs messages until `condition` holds; gives up with an exception after ten seconds. */
template <typename Condition>
void runMessagesUntil (Condition condition)
{
    const auto deadline = Clock::now() + std::chrono::seconds (10);
    while (!condition())
    {
        if (Clock::now() > deadline)
            throw std::runtime_error ("the editor did not get there in time");
        runOneMessage();
    }
}

/** Runs everything that is queued now. */
inline void pumpPending()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    runMessagesUntil ([&reached] { return reached; });
}

/** Points HOME and the registry store at a new temporary folder, so that neither the user's
    settings nor the user's store are touched, and registers `libraryPath` as the port library. */
inline void useScratchSettings (const char* folderName, const std::string& libraryPath)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile (folderName, {});
    folder.createDirectory();
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    ::setenv ("TARVELL_REGISTRY", folder.getChildFile ("registry").getFullPathName().toRawUTF8(),
              1);
    tarvell::platform::reloadRegistry();

    HKEY key = nullptr;
    RegCreateKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, nullptr, 0, KEY_WRITE,
                     nullptr, &key, nullptr);
    RegSetValueExA (key, "Location", 0, REG_SZ, reinterpret_cast<const BYTE*> (libraryPath.c_str()),
                    static_cast<DWORD> (libraryPath.size() + 1));
    RegCloseKey (key);
}

/** Notes when the property that a patch dump writes last changes. */
class LastValueWatch : public juce::ValueTree::Listener
{
public:
    LastValueWatch (juce::ValueTree treeToWatch, juce::Identifier idToWatch)
        : tree (std::move (treeToWatch))
        , id (std::move (idToWatch))
    {
        tree.addListener (this);
    }

    ~LastValueWatch() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changed) override
    {
        if (changed == id)
        {
            appliedAt = Clock::now();
            applied = true;
        }
    }

    juce::ValueTree tree;
    const juce::Identifier id;
    bool applied = false;
    Clock::time_point appliedAt;
};

/** Runs the benchmarks inside JUCE's lifetime: `running` is made before the first and ended after
    the last. */
template <typename Fixture>
int runBenchmarksWith (int argc, char** argv, std::unique_ptr<Fixture>& running)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    running = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    running.reset();
    benchmark::Shutdown();
    return 0;
}
} // namespace tarvell::bench
