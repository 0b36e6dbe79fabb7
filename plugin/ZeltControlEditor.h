#pragma once

#include "device/BaseDevice.h"
#include "model/Parameter.h"
#include "plugin/GUI.h"
#include "plugin/QueuedWindowEvents.h"
#include "plugin/UserPreferences.h"
#include "widgets/EmbeddedTypeface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorlan
{
class ZeltControlAudioProcessor;

/** The whole user interface: it owns the patch tree and the root component, scales the window
    by the stored zoom and follows changes of it. */
class ZeltControlEditor : public juce::AudioProcessorEditor,
                          public juce::ValueTree::Listener,
                          public juce::ActionListener
{
public:
    explicit ZeltControlEditor (ZeltControlAudioProcessor& owner);
    ~ZeltControlEditor() override;

    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    void valueTreePropertyChanged (juce::ValueTree& changedTree,
                                   const juce::Identifier& property) override;

    /** Applies the stored zoom on "zoomFactor"; every other message is ignored. */
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================================
    // Writes of values that came from the synthesizer. Every listener of the patch tree hears
    // them except this editor, so they are not sent back.

    void setPatchNameProperty (const juce::String& name);
    void setTreeValueFromParameter (const Parameter& definition, int value);
    void setTreeValueFromMessage (const Parameter& definition,
                                  const BaseDevice::ParameterChangeMessage& message);

    /** The synthesizer's connection as the window shows it (see GUI). */
    void showConnected() { gui.showConnected(); }
    void showDisconnected() { gui.showDisconnected(); }

    GUI& getGUI() noexcept { return gui; }

    /** The root of the patch tree (the tree itself, shared, not a copy of its data). */
    juce::ValueTree getProjectTree() const { return tree; }

private:
    void printParameterWrite (const juce::String& name, int value, int cc) const;
    void applyStoredZoom();
    void updateSize();

    ZeltControlAudioProcessor& audioProcessor;
    juce::SharedResourcePointer<UserPreferences> preferences;

    // The framework's default look for as long as the editor lives, made so before the pages
    // measure their first text.
    struct DefaultLook
    {
        DefaultLook();
        ~DefaultLook();
        QuickDefaultFontLookAndFeel look;
    };
    DefaultLook defaultLook;

    juce::ValueTree tree;
    GUI gui;
    bool printValueTreeChanges = false;
    QueuedWindowEvents windowEvents{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeltControlEditor)
};
} // namespace quorlan
