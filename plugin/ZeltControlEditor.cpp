#include "plugin/ZeltControlEditor.h"

#include "model/ProjectTree.h"
#include "plugin/DiagnosticSwitch.h"
#include "plugin/MidiValueConversion.h"
#include "plugin/ZeltControlAudioProcessor.h"

namespace quorlan
{
// The class declares tree before gui, so the tree is already built when gui takes it.
ZeltControlEditor::ZeltControlEditor (ZeltControlAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , audioProcessor (owner)
    , tree (buildProjectTree())
    , gui (tree)
    , printValueTreeChanges (isDiagnosticSwitchOn ("TARVELL_PRINT_VALUE_TREE_CHANGES"))
{
    applyStoredZoom();

    gui.onPatchStep = [&owner] (bool up) { owner.stepPatch (up); };

    addAndMakeVisible (gui);
    updateSize();

    if (owner.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        // The wrapper's main window is being constructed at this point and already counts.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        {
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i))
            {
                window->setUsingNativeTitleBar (true);
                window->setName ("Tarvell Editor");
            }
        }
    }

    // Listening starts last, so that tree changes made while the window is being built send
    // nothing to the synthesizer.
    tree.addListener (this);
    preferences->addActionListener (this);
}

ZeltControlEditor::DefaultLook::DefaultLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

ZeltControlEditor::DefaultLook::~DefaultLook()
{
    // Another editor made later may have made its own the default meanwhile.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

ZeltControlEditor::~ZeltControlEditor()
{
    audioProcessor.editorDestroyed (*this);
    // The preferences are a shared object that can outlive this editor; a registration left behind
    // would call into a destroyed one.
    preferences->removeActionListener (this);
    tree.removeListener (this);
}

void ZeltControlEditor::paint (juce::Graphics& g)
{
    // The wrapper may replace its window without telling its content (a change of title bar
    // does): the window being drawn is the one to follow.
    windowEvents.followWindow();
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void ZeltControlEditor::parentHierarchyChanged()
{
    windowEvents.followWindow();
}

// The tree reports changes of its children here as well, so the value is read from changedTree and
// not from the root. A property that belongs to no parameter ends in a log line and sends nothing.
void ZeltControlEditor::valueTreePropertyChanged (juce::ValueTree& changedTree,
                                                  const juce::Identifier& property)
{
    const auto name = property.toString();
    const auto definition = audioProcessor.findParameterByName (name);
    if (definition == nullptr)
    {
        juce::Logger::outputDebugString ("Trying to output parameter with name " + name
                                         + " which doesnt exist");
        return;
    }

    const auto& midi = definition->getMidiParameter();
    const auto value = getParameterInt (changedTree, property);
    printParameterWrite (name, value, midi.cc);

    // Checked after printing, so the diagnostic output also shows the parameters that are not
    // sent.
    if (!canBeSent (midi))
        return;

    const auto midiValue = parameterValueToMidiValue (midi, value);
    if (isNrpn (midi))
        audioProcessor.sendNrpn (*definition, midiValue);
    else
        audioProcessor.sendControlChange (*definition, midiValue);
}

void ZeltControlEditor::setPatchNameProperty (const juce::String& name)
{
    // The null undo manager keeps the name out of any undo history.
    tree.setPropertyExcludingListener (this, ParameterIds::patchName, name, nullptr);
}

void ZeltControlEditor::setTreeValueFromParameter (const Parameter& definition, int value)
{
    setParameterIntDeep (tree, audioProcessor.getParameterIndex().getIdentifier (definition), value,
                         this);
}

void ZeltControlEditor::setTreeValueFromMessage (const Parameter& definition,
                                                 const BaseDevice::ParameterChangeMessage& message)
{
    setTreeValueFromParameter (definition, message.value);
}

void ZeltControlEditor::printParameterWrite (const juce::String& name, int value, int cc) const
{
    if (printValueTreeChanges)
        juce::Logger::outputDebugString ("Writing parameter " + name + " which has value = "
                                         + juce::String (value) + " and cc = " + juce::String (cc));
}

void ZeltControlEditor::actionListenerCallback (const juce::String& message)
{
    if (message != UserPreferences::zoomFactorKey)
        return;

    applyStoredZoom();
    // Also when the scale is unchanged, so that the window always ends at the zoomed size.
    updateSize();
}

void ZeltControlEditor::applyStoredZoom()
{
    // The stored zoom is kept to a range in which the window always fits its image.
    const auto zoom = preferences->getZoomFactor();

    if (zoom == gui.scale)
        return;

    gui.scale = zoom;
    gui.setTransform (juce::AffineTransform::scale (zoom));
    gui.repaint();
}

void ZeltControlEditor::updateSize()
{
    // The casts drop fractions: a design width of 1001 at scale 0.75 gives 750.75 and a window 750
    // wide.
    setSize ((int) ((float) gui.designWidth * gui.scale),
             (int) ((float) gui.designHeight * gui.scale));
}
} // namespace quorlan
