#pragma once

#include "controls/ControlBinder.h"
#include "widgets/IconButton.h"
#include "widgets/LabelWithLine.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SpriteImage.h"
#include "widgets/TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The always-visible strip at the side of the window: the synthesizer's name, the current
    patch's name (or "Disconnected"), patch up and down, the two librarian buttons, the last
    parameter that changed with its value, and the settings button with the window-size menu.

    It listens to the whole patch tree: "PatchName" feeds the patch name, every other property
    but the performance controllers the last-parameter read-out, from the first change on.
    The window's zoom is its owner's: the strip's size menu shows and chooses it through
    `zoomInUse` and `onZoomChosen`. Designed for 290 x 199. */
class GlobalControls : public juce::Component
{
public:
    /** `projectTree` is the root of the patch tree ("Project"). */
    explicit GlobalControls (juce::ValueTree projectTree);
    ~GlobalControls() override;

    /** Steps the synthesizer to the next (true) or previous (false) patch; empty until the
        owner assigns it, and the patch buttons do nothing until then. */
    std::function<void (bool up)> onPatchStep;

    /** The window's scale in use (1 for 100 %), which the size menu's header shows; the header
        shows 100 % until the owner assigns it. */
    std::function<float()> zoomInUse;

    /** Stores the scale chosen in the size menu (0.75 for "75%"), which the window follows;
        empty until the owner assigns it, and a choice changes nothing until then. */
    std::function<void (double zoom)> onZoomChosen;

    /** Shows the tree's patch name while connected and "Disconnected" otherwise. */
    void setConnected (bool isConnected);
    bool isConnected() const noexcept { return connected; }

    /** Opens the window-size menu at the settings button (virtual so that a test, which cannot
        show a pop-up menu, can see the click arrive). */
    virtual void showZoomMenu();

    /** The window-size menu: a header with the stored size, then one item per size whose id is
        the size in percent. */
    juce::PopupMenu buildZoomMenu() const;

    /** What the menu does with its result: a size's id is handed to `onZoomChosen` as a
        scale; 0 (dismissed) and every id that is not a size change nothing. */
    void applyZoomMenuResult (int result);

    /** The menu's asynchronous callback; it does nothing once this strip is gone. */
    std::function<void (int result)> makeZoomMenuCallback();

    /** The stored zoom as a whole percentage for the menu header; a stored value that is not a
        finite number above 0, or too large to show, reads as 100. */
    static int zoomPercentFor (double storedZoom);

    /** The sizes the menu offers, in percent. */
    static constexpr std::array<int, 7> zoomPercentages{ 60, 75, 100, 125, 150, 175, 200 };

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================================
    // The children, for the owner's tests and layout checks.

    juce::Button& getSettingsButton() noexcept { return settingsButton; }
    juce::Label& getDeviceLabel() noexcept { return deviceLabel; }
    LabelWithLine& getPatchCaption() noexcept { return patchCaption; }
    juce::Label& getPatchNameLabel() noexcept { return patchNameLabel; }
    juce::Button& getPatchUpButton() noexcept { return patchUpButton; }
    juce::Button& getPatchDownButton() noexcept { return patchDownButton; }
    juce::Label& getSendLabel() noexcept { return sendLabel; }
    juce::Label& getLaunchLabel() noexcept { return launchLabel; }
    juce::Button& getSendButton() noexcept { return sendButton; }
    juce::Button& getLaunchButton() noexcept { return launchButton; }
    LabelWithLine& getLastParameterCaption() noexcept { return lastParameterCaption; }
    LabelWithLine& getValueCaption() noexcept { return valueCaption; }
    juce::Label& getParameterNameLabel() noexcept { return parameterNameLabel; }
    juce::Label& getParameterValueLabel() noexcept { return parameterValueLabel; }

private:
    void showPatchName();
    void showLastParameter (const juce::ValueTree& changedTree, const juce::Identifier& property);
    void stepPatch (bool up);

    SpriteImage buttonSprite;
    IconButton settingsButton;
    juce::Label deviceLabel;
    LabelWithLine patchCaption;
    juce::Label patchNameLabel;
    TextButton patchUpButton;
    TextButton patchDownButton;
    juce::Label sendLabel;
    juce::Label launchLabel;
    SharedSpriteButton sendButton;
    SharedSpriteButton launchButton;
    LabelWithLine lastParameterCaption;
    LabelWithLine valueCaption;
    juce::Label parameterNameLabel;
    juce::Label parameterValueLabel;
    // Performance controllers change all the time while playing; the read-out shows edits.
    const std::array<juce::Identifier, 5> excludedIdentifiers;
    juce::ValueTree tree;
    bool connected = false;
    // Last, so that it stops listening before any child goes.
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalControls)
};
