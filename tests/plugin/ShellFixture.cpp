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
    // As the wrapper does when it deletes the window's content.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    processor.reset();
    pumpPending();
}
} // namespace tarvell::test
