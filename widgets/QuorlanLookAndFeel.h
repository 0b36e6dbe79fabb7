#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorlan
{
/** The maker library's look for the framework's standard widgets, with its named colours and
    the registries that load every embedded drawing and picture. The editor does not install it:
    its own widgets paint themselves and the framework's widgets keep the framework's look.

    Widgets opt in to a few variations through component properties: "default-button"
    (buttons), "hide-ellipsis" and "rotation" (labels), "draw-centred" (rotary and linear
    sliders) and "draw-zero-pos" (linear sliders). */
class LookAndFeel : public juce::LookAndFeel_V4,
                    private juce::ComponentListener,
                    private juce::KeyListener
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    /** Keys pressed in a pop-up menu go here while it is set; while it is empty, menu windows
        are not tracked. */
    std::function<bool (const juce::KeyPress&)> onPopupMenuKeyPressed;

    void setAlertSoundEnabled (bool enabled) { alertSoundEnabled = enabled; }
    int getNumTrackedMenuWindows() const noexcept { return (int) trackedMenuWindows.size(); }

    //==============================================================================================
    juce::Path getTickShape (float height) override;
    void playAlertSound() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height,
                                   juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                    int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex,
                               const juce::String& itemText) override;
    void preparePopupMenuWindow (juce::Component& newWindow) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&,
                                                             juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                           juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    //==============================================================================================
    // The steps of the rotary slider and of the progress bar, drawn as they draw them.

    void fillRotaryBody (juce::Graphics&, int x, int y, int width, int height, float position,
                         juce::Slider&);
    void drawRotaryTrack (juce::Graphics&, int x, int y, int width, int height, float position,
                          juce::Slider&);
    void drawRotaryValueArc (juce::Graphics&, int x, int y, int width, int height, float position,
                             juce::Slider&);
    void drawRotaryPointer (juce::Graphics&, int x, int y, int width, int height, float position,
                            juce::Slider&);
    void drawCircularProgress (juce::Graphics&, juce::ProgressBar&, int width, int height,
                               double progress, const juce::String& text);
    void drawLinearProgress (juce::Graphics&, juce::ProgressBar&, int width, int height,
                             double progress, const juce::String& text);
    void drawProgressText (juce::Graphics&, juce::ProgressBar&, int width, int height,
                           const juce::String& text);
    void drawFrameworkProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                                   double progress, const juce::String& text);

private:
    void componentBeingDeleted (juce::Component&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    void untrack (juce::Component&);

    bool alertSoundEnabled = true;
    std::vector<juce::Component::SafePointer<juce::Component>> trackedMenuWindows;
    std::unique_ptr<juce::Path> tickShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

/** The maker library's named colours, in their order. */
std::vector<std::pair<juce::String, juce::Colour>> namedColours();

/** The names of all embedded resources, empty ones left out, in ascending text order. */
juce::StringArray getResourceNames();

/** Every embedded SVG drawing by name (null where a text is empty or does not parse). */
std::pair<juce::StringArray, std::vector<std::shared_ptr<juce::Drawable>>> loadSvgResources();

/** Every embedded PNG or JPEG picture by name, decoded through the framework's image cache. */
std::pair<juce::StringArray, juce::Array<juce::Image>> loadImageResources();

/** The pictures baseName_frame_00_png, _01_ ... up to count - 1 that exist, in order. */
juce::Array<juce::Image> loadFrameImageResources (const juce::String& baseName, int count);

std::shared_ptr<juce::Drawable> createDrawableFromSvgText (const juce::String& text);
std::vector<std::shared_ptr<juce::Drawable>>
createDrawablesFromSvgTexts (const juce::StringArray& texts);

juce::DropShadow makeMenuShadow (juce::Colour colour);
void drawMenuShadow (juce::Graphics& g, const juce::Path& path);

/** 1.0 when the second flag is set, else 0.7 with the first, else 0.5 with the third, else 0.4. */
float getStateAlpha (bool first, bool second, bool third);
/** Whether the mouse has moved more than 9 pixels from where its button went down. */
bool isDragGesture (const juce::MouseEvent& event);

juce::Rectangle<float> getRotaryArcBounds (float x, float y, float width, float height);
juce::PathStrokeType getRotaryStroke (float size);
float getFontStyleHeight (int style);
} // namespace quorlan
