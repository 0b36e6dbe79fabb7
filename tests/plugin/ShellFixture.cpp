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
    editor.reset();
    processor.reset();
    pumpPending();
}
} // namespace tarvell::test
