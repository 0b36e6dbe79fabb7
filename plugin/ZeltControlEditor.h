#pragma once

#include "plugin/GUI.h"
#include "plugin/UserPreferences.h"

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

    void valueTreePropertyChanged (juce::ValueTree& changedTree,
                                   const juce::Identifier& property) override;

    /** Applies the stored zoom on "zoomFactor"; every other message is ignored. */
    void actionListenerCallback (const juce::String& message) override;

private:
    void applyStoredZoom();
    void updateSize();

    ZeltControlAudioProcessor& audioProcessor;
    juce::SharedResourcePointer<UserPreferences> preferences;
    juce::ValueTree tree;
    GUI gui;
    bool printValueTreeChanges = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeltControlEditor)
};
} // namespace quorlan
