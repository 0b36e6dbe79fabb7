/*
 * Gets the editor from the processor and reports its deletion back, so that the processor is not
 * left with a dangling pointer.
 */
#include "ShellFixture.h"

#include "MessagePump.h"

namespace tarvell::test
{
Shell::Shell()
    : processor (std::make_unique<quorlan::ZeltControlAudioProcessor>())
    , editor (processor->createEditorIfNeeded())
{
}

Shell::~Shell()
{
    destroyEditor();
    processor.reset();
    pumpPending();
}

void Shell::destroyEditor()
{
    // The editor is null after the first call, so the destructor can follow an earlier
    // destroyEditor.
    if (processor != nullptr && editor != nullptr)
        processor->editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace tarvell::test
