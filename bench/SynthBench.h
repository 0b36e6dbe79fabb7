#pragma once

// The processor and editor headless on the built port library, started as the program starts
// them, with the simulated synthesizer behind one Tarvell filter of the stand-in's machine.

#include "EditorBench.h"
#include "platform/SimulatedTarvell.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"

#include <memory>

namespace tarvell::bench
{
constexpr const char* synthInterface = "\\\\?\\usb#vid_1235&pid_001e&mi_00#7&2a3e9b1&0&0000#"
                                       "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";

struct SynthBench
{
    /** Settings and registry store of its own in `folderName`; returns once the first patch has
        arrived. */
    explicit SynthBench (const char* folderName)
    {
        useScratchSettings (folderName, TARVELL_HIDI_LIBRARY);

        tarvell::sim::SimulatedMachine::reset();
        filter = tarvell::sim::SimulatedMachine::plugIn (
            tarvell::sim::FilterSpec::midi (synthInterface, "Tarvell"));
        tarvell::sim::SimulatedMachine::attach (filter, synth);

        processor = std::make_unique<quorlan::ZeltControlAudioProcessor>();
        editor.reset (processor->createEditorIfNeeded());
        runMessagesUntil ([this]
                          { return tree()[ParameterIds::patchName].toString().isNotEmpty(); });
    }

    ~SynthBench()
    {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        processor.reset();
        tarvell::sim::SimulatedMachine::reset();
    }

    quorlan::ZeltControlEditor& shell()
    {
        return dynamic_cast<quorlan::ZeltControlEditor&> (*editor);
    }
    juce::ValueTree tree() { return shell().getProjectTree(); }

    std::shared_ptr<tarvell::sim::SimulatedTarvell> synth =
        std::make_shared<tarvell::sim::SimulatedTarvell>();
    tarvell::sim::FilterId filter = 0;
    std::unique_ptr<quorlan::ZeltControlAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace tarvell::bench
