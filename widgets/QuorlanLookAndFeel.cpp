/*
 * Draws the program's widgets in one orange-accented style on top of JUCE's LookAndFeel_V4, and
 * turns embedded resources into names, images and drawables. The constructor sets default colours;
 * many drawing methods ask the component for them, so a colour set on a component wins, while
 * other parts use Palette directly. Components pick variants through named properties, read by
 * isOn and hasProperty. Popup windows are also tracked: preparePopupMenuWindow registers
 * listeners, keyPressed hands keys to onPopupMenuKeyPressed, and untrack or the destructor undoes
 * the registration. The resource loaders share one sorted name list, which gives their results a
 * fixed order.
 */
#include "widgets/QuorlanLookAndFeel.h"

#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

namespace quorlan
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Tests presence alone: a property stored as false or zero still counts. drawLabel relies on this
// for "rotation", where an angle of 0 is a valid setting.
bool hasProperty (const juce::Component& c, const char* name)
{
    return c.getProperties().contains (juce::Identifier (name));
}

// A missing property and one stored as false both read as off, so components need to set a flag
// only to turn a variant on.
bool isOn (const juce::Component& c, const char* name)
{
    return hasProperty (c, name) && (bool) c.getProperties()[juce::Identifier (name)];
}

/** The shortcut text as the menus show it: the first of several key descriptions, the plus and
    minus keys spelled out, and the three digit and letter shortcuts alone. */
juce::String menuShortcutText (juce::String shortcut)
{
    // This test has to come before the cut at the first comma: in "ctrl + ," the comma is the key
    // itself, and cutting there would leave "ctrl +".
    if (shortcut.endsWith (","))
        return shortcut;
    // With several keys for one command, "ctrl + Z, ctrl + Y" becomes "ctrl + Z".
    if (shortcut.contains (","))
        shortcut = shortcut.upToFirstOccurrenceOf (",", false, false).trim();
    // A trailing plus or minus key is hard to tell from the joining plus, so "ctrl + -" becomes
    // "ctrl + Minus (-)".
    shortcut = shortcut.replace ("+ +", " + Plus (+)").replace ("+ -", "+ Minus (-)");
    // JUCE describes a single-character key as "shortcut: 'R'"; for these three keys the wrapper
    // is dropped and the bare "R" is returned. Other single keys keep the wrapper.
    for (auto* key : { "1", "2", "R" })
        if (shortcut.contains ("shortcut: '" + juce::String (key) + "'"))
            return key;
    return shortcut;
}
} // namespace

// These are defaults for components that set no colour of their own. Colour ids not listed here
// keep the values LookAndFeel_V4 gave them, and derived lookups such as findColour in
// drawButtonBackground depend on the ids being set here.
LookAndFeel::LookAndFeel()
{
    using namespace Palette;
    setColour (juce::ScrollBar::thumbColourId, scrollbar);
    setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentWhite);
    setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentWhite);
    setColour (juce::PopupMenu::textColourId, offWhite);
    setColour (juce::PopupMenu::headerTextColourId, offWhite);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::orange);
    setColour (juce::PopupMenu::highlightedTextColourId, offWhite);
    setColour (juce::TextEditor::backgroundColourId, offWhite);
    setColour (juce::TextEditor::textColourId, black);
    setColour (juce::TextEditor::outlineColourId, grey);
    setColour (juce::TextEditor::highlightColourId, juce::Colours::orange);
    setColour (juce::TextEditor::highlightedTextColourId, black);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite);
    setColour (juce::TextEditor::shadowColourId, black);
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentWhite);
    setColour (juce::ComboBox::outlineColourId, offWhite);
    setColour (juce::ComboBox::arrowColourId, offWhite);
    setColour (juce::ComboBox::focusedOutlineColourId, darkGrey);
    setColour (juce::ProgressBar::backgroundColourId, darkGrey);
    setColour (juce::ProgressBar::foregroundColourId, juce::Colours::orange);
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
    setColour (juce::TextButton::buttonColourId, darkGrey);
    // The thumb is written twice; orange is the one that holds.
    setColour (juce::Slider::thumbColourId, offWhite);
    setColour (juce::Slider::thumbColourId, juce::Colours::orange);
    setColour (juce::Slider::rotarySliderFillColourId, darkGrey);
    setColour (juce::Slider::trackColourId, grey.darker (0.5f));
}

LookAndFeel::~LookAndFeel()
{
    // No menu window may keep listening to a look-and-feel that is gone.
    for (auto& window : trackedMenuWindows)
        if (auto* w = window.getComponent())
        {
            // Both registrations made in preparePopupMenuWindow are undone, since the window would
            // otherwise call into a destroyed object at its next key press or at its own deletion.
            w->removeComponentListener (this);
            w->removeKeyListener (this);
        }
}

// Builds the path on the first call and returns a copy of it from then on. The requested height is
// ignored, so the caller has to scale the result, as drawToggleButton does.
juce::Path LookAndFeel::getTickShape (float)
{
    if (tickShape == nullptr)
    {
        // The empty path is stored before the drawable is asked for. If there is no drawable, the
        // empty path stays cached and callers must test isEmpty().
        tickShape = std::make_unique<juce::Path>();
        if (auto drawable = getCheckMarkDrawable())
            *tickShape = drawable->getOutlineAsPath();
    }
    return *tickShape;
}

void LookAndFeel::playAlertSound()
{
    if (alertSoundEnabled)
        juce::LookAndFeel_V4::playAlertSound();
}

void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                 int height, bool isScrollbarVertical, int thumbStartPosition,
                                 int thumbSize, bool isMouseOver, bool isMouseDown)
{
    juce::ignoreUnused (bar);
    // The thumb position and size run along the bar's length, so they replace y and height on a
    // vertical bar and x and width on a horizontal one.
    auto thumb = isScrollbarVertical
                     ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                     : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    // A one-pixel margin on each side keeps the thumb off the bar's edges: a bar 8 wide gets a
    // thumb 6 wide. A thumb under 2 pixels is held at zero size instead of going negative.
    const auto inset =
        juce::Rectangle<float> ((float) thumb.getX() + 1.0f, (float) thumb.getY() + 1.0f,
                                (float) juce::jmax (0, thumb.getWidth() - 2),
                                (float) juce::jmax (0, thumb.getHeight() - 2));
    // Pressed outranks hovered, so a thumb being dragged stays fully opaque even when the mouse
    // has left it.
    g.setColour (Palette::offWhite.withAlpha (isMouseDown ? 1.0f : (isMouseOver ? 0.7f : 0.4f)));
    g.fillRoundedRectangle (inset, 4.0f);
}

int LookAndFeel::getDefaultScrollbarWidth()
{
    return 8;
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                        const juce::Colour&, bool highlighted, bool down)
{
    // A button that toggles on click shows its toggle state and ignores the momentary press, so it
    // doesn't flash while held. Other buttons follow the press, and also use the "on" colour when
    // their toggle state was set from code.
    const auto isDown = button.getClickingTogglesState() ? button.getToggleState() : down;
    auto colour = findColour (isDown || button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                : juce::TextButton::buttonColourId);
    if (highlighted)
        colour = colour.brighter (0.25f);

    const auto b = button.getLocalBounds().toFloat();
    // The half-pixel inset leaves room for smooth edges inside the button; jmax keeps a button
    // less than one pixel wide or high from getting a negative size.
    const auto area = juce::Rectangle<float> (b.getX() + 0.5f, b.getY() + 0.5f,
                                              juce::jmax (0.0f, b.getWidth() - 1.0f),
                                              juce::jmax (0.0f, b.getHeight() - 1.0f));
    // Buttons joined in a row must meet without gaps, so corners on a connected side stay square.
    // A button connected on its left gets rounded corners on the right, and one in the middle
    // becomes a plain rectangle.
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    juce::Path shape;
    if (left && right)
        shape.addRectangle (area);
    else
        shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                   1.0f, 1.0f, !left, !right, !left, !right);
    g.setColour (colour);
    g.fillPath (shape);

    // The default button gets an orange wash over its normal colour. It is left out while the
    // button counts as down, because the base fill is orange already.
    if (isOn (button, "default-button") && !isDown)
    {
        g.setColour (juce::Colours::orange.withAlpha (highlighted ? 0.65f : 0.4f));
        g.fillPath (shape);
    }
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    return isOn (button, "default-button") ? getSemiboldFont14() : getRegularFont14();
}

int LookAndFeel::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
{
    // Widens the framework's result by a quarter: 80 pixels become 100.
    return juce::roundToInt (
        juce::LookAndFeel_V4::getTextButtonWidthToFitText (button, buttonHeight) * 1.25);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The box fills the button's whole area and no text is drawn, so a caption has to come from
    // another component and the box is as square as the button's bounds are.
    const auto box = button.getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (button.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (box, 1.0f, 1.0f);
    if (!button.getToggleState())
        return;
    const auto tick = getTickShape (box.getHeight());
    // getTickShape yields an empty path when there was no check mark drawable; the button then
    // shows its box without a tick.
    if (tick.isEmpty())
        return;
    g.setColour (button.isMouseOver() ? juce::Colours::orange
                                      : button.findColour (juce::ToggleButton::tickColourId));
    // The shared path comes in its own size, so it is scaled to fit 4 pixels inside the box.
    // Passing true keeps its proportions when the box isn't square.
    g.fillPath (tick, tick.getTransformToScaleToFit (box.reduced (4.0f), true));
}

void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                            juce::TextEditor& editor)
{
    const auto colour = editor.findColour (juce::TextEditor::backgroundColourId);
    g.setColour (colour);
    g.fillRect (0, 0, width, height);
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                         juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child of the editor. The constructor makes the
    // focused outline transparent, so by default the outline vanishes while typing; a read-only
    // editor keeps its normal outline.
    auto colour = editor.findColour (editor.hasKeyboardFocus (true) && !editor.isReadOnly()
                                         ? juce::TextEditor::focusedOutlineColourId
                                         : juce::TextEditor::outlineColourId);
    if (!editor.isEnabled())
        colour = colour.withAlpha (0.3f);
    g.setColour (colour);
    // The line is 2 pixels thick and centred on the edge of the area, so one pixel of it lies
    // inside.
    g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), 1.0f, 2.0f);
}

int LookAndFeel::getAlertWindowButtonHeight()
{
    return 25;
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return getBoldFont28();
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return getRegularFont14();
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return getRegularFont14();
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 1.0f);
    // The shadow goes first so that the panel covers the part of it under the menu. The rounded
    // corners can show what lies behind because preparePopupMenuWindow makes the window
    // non-opaque.
    drawMenuShadow (g, shape);
    g.setColour (Palette::panelBackground);
    g.fillPath (shape);
    g.setColour (Palette::darkGrey);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     bool isSeparator, bool isActive, bool isHighlighted,
                                     bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (Palette::darkGrey);
        // Draws a one-pixel line at mid height, 5 pixels in from both sides. A row 9 high starting
        // at y 0 gives round(4.5 - 0.5) = 4, its middle pixel row; a row narrower than 10 gives a
        // line of zero width.
        g.fillRect (area.getX() + 5,
                    area.getY() + juce::roundToInt (area.getHeight() / 2.0f - 0.5f),
                    juce::jmax (0, area.getWidth() - 10), 1);
        return;
    }
    // Separators have returned by now, hence the fixed false. The base class does the drawing; the
    // one change is the shortened shortcut text.
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, false, isActive, isHighlighted, isTicked,
                                             hasSubMenu, text, menuShortcutText (shortcutKeyText),
                                             icon, textColour);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return getRegularFont14();
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                             int standardMenuItemHeight, int& idealWidth,
                                             int& idealHeight)
{
    if (isSeparator)
    {
        juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, true, standardMenuItemHeight,
                                                         idealWidth, idealHeight);
        return;
    }
    const auto font = getPopupMenuFont();
    // JUCE measures an item with its shortcut text appended. Cutting at the first ", " leaves out
    // further key descriptions, which menuShortcutText drops when the item is drawn; without the
    // cut, menus would be wider than their contents. Text without ", " is measured whole.
    const auto shown = text.upToFirstOccurrenceOf (", ", false, false);
    // A standard height of zero or less means none was set, so one and a half times the font
    // height is used. A font 20 high gives rows of 30.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (font.getHeight() * 1.5f);
    // Two row heights are added as room beside the text: 100 pixels of text in a row 24 high ask
    // for 148.
    idealWidth = font.getStringWidth (shown) + idealHeight * 2;
}

void LookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool,
                                         juce::MenuBarComponent&)
{
    const auto base = Palette::panelBackground.darker (0.4f);
    // The gradient runs straight down, because both its points have x 0, and ends slightly darker
    // than it starts.
    g.setGradientFill (
        juce::ColourGradient (base, 0.0f, 0.0f, base.darker (0.2f), 0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);
    g.setColour (base.contrasting (0.15f));
    // One-pixel lines along the top and bottom edges set the bar off from its surroundings.
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, height - 1, width, 1);
}

juce::Font LookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return getRegularFont14();
}

// Called by JUCE for a new menu window. Key tracking starts only if onPopupMenuKeyPressed is set
// at this moment; a callback set later doesn't reach windows that are already open.
void LookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // This has to happen even without a key callback, since the background drawn by
    // drawPopupMenuBackground doesn't cover the corners.
    window.setOpaque (false);
    if (!onPopupMenuKeyPressed)
        return;
    // A window prepared twice must not get a second entry, because untrack erases a single one and
    // would leave the other behind.
    for (auto& tracked : trackedMenuWindows)
        if (tracked.getComponent() == &window)
            return;
    window.addComponentListener (this);
    window.addKeyListener (this);
    trackedMenuWindows.emplace_back (&window);
}

// Undoes preparePopupMenuWindow for one window and does nothing for a component that isn't in the
// list.
void LookAndFeel::untrack (juce::Component& component)
{
    const auto it = std::find_if (trackedMenuWindows.begin(), trackedMenuWindows.end(),
                                  [&component] (const auto& tracked)
                                  { return tracked.getComponent() == &component; });
    if (it == trackedMenuWindows.end())
        return;
    // The listeners go before the entry does: once it is erased, the destructor can no longer find
    // this window to detach from it.
    component.removeComponentListener (this);
    component.removeKeyListener (this);
    trackedMenuWindows.erase (it);
}

// JUCE sends this while the component still exists, so its listeners can still be removed and its
// entry still matches by address.
void LookAndFeel::componentBeingDeleted (juce::Component& component)
{
    untrack (component);
}

// Hands a key to the callback if it arrived through a tracked menu window. The callback's result
// decides whether the key is used up; false lets JUCE pass it on, so ordinary menu navigation
// keeps working.
bool LookAndFeel::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (!onPopupMenuKeyPressed || origin == nullptr)
        return false;
    for (auto& tracked : trackedMenuWindows)
        if (tracked.getComponent() == origin)
            return onPopupMenuKeyPressed (key);
    return false;
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    // Passing true counts the mouse over child components too, which matters because the text
    // label covers much of the box. A disabled box shows no hover fill.
    g.setColour (box.isMouseOver (true) && box.isEnabled()
                     ? box.findColour (juce::ComboBox::outlineColourId).withAlpha (0.25f)
                     : box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 1.0f, 1.0f);

    // The arrow is m wide and m / 2 high, centred vertically since ym equals height / 2 for boxes
    // at least 20 high. For a height of 30, m is 10 and ym is 15: the line runs from (width - 24,
    // 12.5) down to (width - 19, 17.5) and up to (width - 14, 12.5). At 20 or less m is 0 and the
    // three points coincide.
    const auto m = (float) juce::jmax (0, height - 20);
    const auto x0 = (float) (width - height + 6);
    const auto ym = m / 2.0f + 10.0f;
    juce::Path arrow;
    arrow.startNewSubPath (x0, ym - m / 4.0f);
    arrow.lineTo (x0 + m / 2.0f, ym + m / 4.0f);
    arrow.lineTo (x0 + m, ym - m / 4.0f);
    g.setColour (
        box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 1.0f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getRegularFont14();
}

// The label is handed over as a raw pointer, as JUCE expects here; the combo box takes ownership
// and deletes it.
juce::Label* LookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = new juce::Label ({}, {});
    label->setFont (getRegularFont14());
    label->setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
    label->setJustificationType (juce::Justification::centredLeft);
    // A scale of 1 forbids squeezing the letters. drawLabel passes it on to drawFittedText, so a
    // long entry is shortened rather than condensed.
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Ends the label 10 pixels before the arrow drawn by drawComboBox. A box of 150 by 30 gives a
    // label from 10 to 116, with the arrow starting at 126. Change these numbers together with the
    // arrow's; a box too narrow gets a label of zero width.
    label.setBounds (10, 0, juce::jmax (0, box.getWidth() - box.getHeight() - 14), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                                      juce::Label&)
{
    // The menu is attached to the box, is at least as wide as it, and opens with the selected item
    // in view. A long list scrolls in one column instead of spreading sideways.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1);
}

// Fills the background, then draws the text in one of three ways: cut off without dots, rotated,
// or fitted over several lines. "hide-ellipsis" is tested first, so a label with both properties
// isn't rotated.
void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    auto outline = label.findColour (juce::Label::outlineColourId);

    // While the label is being edited its text editor shows the text, and drawing it here as well
    // would show it twice.
    if (!label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto textColour = label.findColour (juce::Label::textColourId);
        g.setColour (textColour.withMultipliedAlpha (alpha));
        g.setFont (font);
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        if (isOn (label, "hide-ellipsis"))
        {
            // The final false turns off the dots that would otherwise mark text cut at the area's
            // edge.
            g.drawText (label.getText(), area, label.getJustificationType(), false);
        }
        else if (hasProperty (label, "rotation"))
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, label.getText(), 0.0f, 0.0f);
            // The count of -1 takes in the glyphs up to the end of the line. The box is needed for
            // its centre, because the line was laid out from (0, 0) and not where the label is.
            const auto box = glyphs.getBoundingBox (0, -1, true);
            // The angle is in radians, clockwise on screen, as AffineTransform expects.
            const auto angle = (float) (double) label.getProperties()["rotation"];
            juce::Path text;
            glyphs.createPath (text);
            // Turns the text about its own centre, then moves that centre onto the area's. With
            // centres at (20, -5) and (50, 10) the move is (30, 15). Rotating first keeps the text
            // centred at whatever angle; the label's justification plays no part here.
            text.applyTransform (
                juce::AffineTransform::rotation (angle, box.getCentreX(), box.getCentreY())
                    .translated (area.toFloat().getCentre() - box.getCentre()));
            g.fillPath (text);
        }
        else
        {
            // Allows as many whole lines as fit: an area 40 high with a font 14 high gives 2. The
            // minimum of 1 keeps text visible in a label lower than its font.
            g.drawFittedText (label.getText(), area, label.getJustificationType(),
                              juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                              label.getMinimumHorizontalScale());
        }
        outline = outline.withMultipliedAlpha (alpha);
    }
    else if (label.isEnabled())
    {
        outline = label.findColour (juce::Label::outlineColourId);
    }
    g.setColour (outline);
    g.drawRect (label.getLocalBounds());
}

// Paints from back to front: track, filled part, marker, thumb. sliderPos is already a pixel
// coordinate along the slider's axis, not a value or a fraction.
void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float, float, const juce::Slider::SliderStyle,
                                    juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    // The line is an eighth of the slider's thickness, at most 4 pixels: a horizontal slider 24
    // high gets 3, and from 32 upwards it stays at 4.
    const auto t = juce::jmin (4.0f, (horizontal ? (float) height : (float) width) / 8.0f);
    const juce::PathStrokeType stroke (t, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
    // The track runs along the middle of the slider's own area.
    const auto midX = (float) x + (float) width / 2.0f;
    const auto midY = (float) y + (float) height / 2.0f;
    // A vertical slider starts at the bottom, so the filled part grows upwards with the value.
    const auto start = horizontal ? juce::Point<float> ((float) x, midY)
                                  : juce::Point<float> (midX, (float) (y + height));
    const auto end = horizontal ? juce::Point<float> ((float) (x + width), midY)
                                : juce::Point<float> (midX, (float) y);
    const auto position =
        horizontal ? juce::Point<float> (sliderPos, midY) : juce::Point<float> (midX, sliderPos);

    juce::Path track;
    track.startNewSubPath (start);
    track.lineTo (end);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (track, stroke);

    const bool centred = isOn (slider, "draw-centred");
    juce::Path value;
    // A centred slider fills from its middle towards the thumb, to either side; otherwise the fill
    // begins at the track's start.
    value.startNewSubPath (centred ? juce::Point<float> (midX, midY) : start);
    value.lineTo (position);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (value, stroke);

    const bool zeroPosition = isOn (slider, "draw-zero-pos");
    if (zeroPosition || centred)
    {
        // The marker sits on the slider's own axis, at value 0 or at its middle.
        auto marker = juce::Point<float> (midX, midY);
        // With both flags set the value 0 decides the marker's place, though the filled part still
        // starts in the middle.
        if (zeroPosition)
        {
            const auto zero = (float) slider.getPositionOfValue (0.0);
            marker = horizontal ? juce::Point<float> (zero, midY) : juce::Point<float> (midX, zero);
        }
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        // A disc with a smaller one in the window's colour on top makes a ring. For t = 4 the
        // discs are 8 and 5 across, leaving a rim 1.5 wide.
        g.fillEllipse (juce::Rectangle<float> (t + 4.0f, t + 4.0f).withCentre (marker));
        g.setColour (Palette::windowBackground);
        g.fillEllipse (juce::Rectangle<float> (t + 1.0f, t + 1.0f).withCentre (marker));
    }

    auto thumb = slider.findColour (juce::Slider::thumbColourId);
    if (slider.isMouseOverOrDragging())
        thumb = thumb.brighter (0.4f);
    // The result of getSliderThumbRadius serves as the thumb's full width here, not as half of it;
    // getSliderLayout allows for that.
    const auto diameter = (float) juce::jmax (0, getSliderThumbRadius (slider));
    g.setColour (thumb);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (position));
}

// Takes the slider's thickness less 5 pixels, so one 25 high gives 20. JUCE also uses this number
// to shorten the track at both ends, so a change here moves the track as well as the thumb.
int LookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // A slider too small for its thumb draws none.
    return juce::jmax (0, (slider.isHorizontal() ? slider.getHeight() : slider.getWidth()) - 5);
}

// The body must come first, as it would cover the rest, and the pointer last. position runs from 0
// to 1. The start and end angles passed in are ignored: the steps below share a fixed sweep of 270
// degrees, open at the bottom.
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float position, float, float, juce::Slider& slider)
{
    fillRotaryBody (g, x, y, width, height, position, slider);
    drawRotaryTrack (g, x, y, width, height, position, slider);
    drawRotaryValueArc (g, x, y, width, height, position, slider);
    drawRotaryPointer (g, x, y, width, height, position, slider);
}

void LookAndFeel::fillRotaryBody (juce::Graphics& g, int x, int y, int width, int height, float,
                                  juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.fillEllipse ((float) x, (float) y, (float) width, (float) height);
}

void LookAndFeel::drawRotaryTrack (juce::Graphics& g, int x, int y, int width, int height, float,
                                   juce::Slider& slider)
{
    const auto arc = getRotaryArcBounds ((float) x, (float) y, (float) width, (float) height);
    juce::Path track;
    // JUCE measures arc angles clockwise from the top. The limits are 1.25 pi and 2.75 pi, the
    // same range drawRotaryValueArc and drawRotaryPointer compute from position; all three must
    // change together.
    track.addCentredArc (arc.getCentreX(), arc.getCentreY(), arc.getWidth() / 2.0f,
                         arc.getHeight() / 2.0f, 0.0f, 3.926991f, 8.639380f, true);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (track, getRotaryStroke ((float) width));
}

void LookAndFeel::drawRotaryValueArc (juce::Graphics& g, int x, int y, int width, int height,
                                      float position, juce::Slider& slider)
{
    const auto arc = getRotaryArcBounds ((float) x, (float) y, (float) width, (float) height);
    // Position 0 gives 1.25 pi, lower left; 0.5 gives 2 pi, straight up; 1 gives 2.75 pi, lower
    // right.
    float from = 1.25f * pi, to = 1.25f * pi + 1.5f * pi * position;
    // A centred knob measures from the top instead: position 0.25 gives -0.375 pi, to the left,
    // and 0.75 gives 0.375 pi, to the right. At exactly 0.5 the arc would have no length, so
    // nothing is drawn.
    if (isOn (slider, "draw-centred"))
    {
        if (position == 0.5f)
            return;
        from = 0.0f;
        to = position < 0.5f ? -0.75f * pi * (1.0f - 2.0f * position)
                             : 0.75f * pi * (2.0f * position - 1.0f);
    }
    juce::Path value;
    value.addCentredArc (arc.getCentreX(), arc.getCentreY(), arc.getWidth() / 2.0f,
                         arc.getHeight() / 2.0f, 0.0f, from, to, true);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.strokePath (value, getRotaryStroke ((float) width));
}

void LookAndFeel::drawRotaryPointer (juce::Graphics& g, int x, int y, int width, int height,
                                     float position, juce::Slider&)
{
    const auto arc = getRotaryArcBounds ((float) x, (float) y, (float) width, (float) height);
    // Same formula as the value arc, so the pointer's tip meets the arc's end.
    const auto angle = 1.25f * pi + 1.5f * pi * position;
    const auto centre = arc.getCentre();
    const auto length = arc.getWidth() / 2.0f;
    juce::Path pointer;
    pointer.startNewSubPath (centre);
    pointer.lineTo (centre.getPointOnCircumference (length, angle));
    g.setColour (Palette::offWhite);
    g.strokePath (pointer, getRotaryStroke ((float) width));
}

juce::Slider::SliderLayout LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The base class shortens the track at both ends by the whole of getSliderThumbRadius, while
    // the thumb is drawn with that number as its width.
    auto layout = juce::LookAndFeel_V4::getSliderLayout (slider);
    if (slider.isBar() || slider.isRotary() || slider.isTwoValue() || slider.isThreeValue())
        return layout;
    // The track reaches to half the thumb's radius from each end, not the whole radius.
    const auto radius = getSliderThumbRadius (slider);
    // Rounds the part that stays upwards. With 20 the track gets 10 back and keeps an indent of
    // 10, half the thumb; with 21 it also gets 10 back and keeps 11, so the thumb still fits at
    // both ends.
    const auto giveBack = radius - (radius + 1) / 2;
    if (slider.isHorizontal())
        layout.sliderBounds = layout.sliderBounds.expanded (giveBack, 0);
    else
        layout.sliderBounds = layout.sliderBounds.expanded (0, giveBack);
    return layout;
}

void LookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                            const juce::Path& path, juce::Image& cachedImage)
{
    // Rendering a blurred shadow is costly, so it is drawn once into the caller's image and reused
    // for as long as that image isn't null. The size is at least 1 by 1, since an image needs a
    // positive size.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()),
                                   juce::jmax (1, box.getHeight()), true);
        juce::Graphics shadow (cachedImage);
        drawMenuShadow (shadow, path);
    }
    // drawImageAt uses the opacity of the current colour, so an opaque one is set to show the
    // shadow at full strength.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (Palette::panelBackground);
    g.fillPath (path);
    g.setColour (Palette::panelBackground.brighter (0.4f));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

float LookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return 1.0f;
}

void LookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                   double progress, const juce::String& text)
{
    // A square bar is shown as a ring. There a negative progress, JUCE's sign for an unknown
    // amount, goes to the framework's own animation. Other shapes go to drawLinearProgress, which
    // handles negative values itself.
    if (width == height)
    {
        if (progress < 0.0)
            drawFrameworkProgressBar (g, bar, width, height, progress, text);
        else
            drawCircularProgress (g, bar, width, height, progress, text);
        return;
    }
    drawLinearProgress (g, bar, width, height, progress, text);
}

void LookAndFeel::drawCircularProgress (juce::Graphics& g, juce::ProgressBar& bar, int width,
                                        int height, double progress, const juce::String& text)
{
    // Half of the 4-pixel line falls outside the ellipse, so reducing by 2 keeps the ring inside
    // the bar.
    const auto circle = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.drawEllipse (circle, 4.0f);
    juce::Path arc;
    // Starts at the top and runs clockwise: 0.25 gives pi / 2, a quarter of the ring. Values above
    // 1 are limited to a full circle.
    arc.addCentredArc (circle.getCentreX(), circle.getCentreY(), circle.getWidth() / 2.0f,
                       circle.getHeight() / 2.0f, 0.0f, 0.0f,
                       (float) juce::jlimit (0.0, 1.0, progress) * 2.0f * pi, true);
    g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
    g.strokePath (arc, juce::PathStrokeType (4.0f));
    drawProgressText (g, bar, width, height, text);
}

void LookAndFeel::drawLinearProgress (juce::Graphics& g, juce::ProgressBar& bar, int width,
                                      int height, double progress, const juce::String& text)
{
    const auto bounds = juce::Rectangle<float> ((float) width, (float) height);
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (bounds, 1.0f);
    // Outside 0 to 1, including the negative "unknown" value, the bar shows its background and
    // text with no filled part.
    if (progress >= 0.0 && progress <= 1.0)
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds, 1.0f);
        // The clip keeps a narrow fill within the bar's rounded ends. It is restored at the end of
        // this block, before the text is drawn.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        // A bar 200 wide at 0.3 is filled for 60 pixels.
        g.fillRoundedRectangle (bounds.withWidth ((float) (progress * width)), 1.0f);
    }
    drawProgressText (g, bar, width, height, text);
}

void LookAndFeel::drawProgressText (juce::Graphics& g, juce::ProgressBar& bar, int width,
                                    int height, const juce::String& text)
{
    if (text.isEmpty())
        return;
    g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
    g.setFont (getRegularFont14());
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
}

// Names the base class outright. A plain call to drawProgressBar would reach the override above,
// which sends a square bar with negative progress straight back here, without end.
void LookAndFeel::drawFrameworkProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width,
                                            int height, double progress, const juce::String& text)
{
    juce::LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, text);
}

//==================================================================================================

std::vector<std::pair<juce::String, juce::Colour>> namedColours()
{
    using namespace Palette;
    // The names are typed by hand next to the constants, so a renamed or added Palette colour has
    // to be entered here too.
    return { { "windowBackground", windowBackground },
             { "black", black },
             { "darkGrey", darkGrey },
             { "lightGrey", lightGrey },
             { "grey", grey },
             { "veryLightGrey", veryLightGrey },
             { "warning", warning },
             { "error", error },
             { "scrollbar", scrollbar },
             { "panelBackground", panelBackground } };
}

namespace
{
/** The embedded resources' own name pointers, empty names left out, in ascending text order.
    The original-file-name look-up knows a name only by the list's own pointer. */
std::vector<const char*> sortedResourceNames()
{
    std::vector<const char*> names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (BinaryData::namedResourceList[i] != nullptr && *BinaryData::namedResourceList[i] != 0)
            names.push_back (BinaryData::namedResourceList[i]);
    // Comparing as strings orders the names by text; sorting the bare pointers would order them by
    // address.
    std::sort (names.begin(), names.end(),
               [] (const char* a, const char* b) { return juce::String (a).compare (b) < 0; });
    return names;
}
} // namespace

juce::StringArray getResourceNames()
{
    juce::StringArray names;
    for (auto* name : sortedResourceNames())
        names.add (name);
    return names;
}

// Returns names and drawables side by side: entry i of one belongs to entry i of the other.
std::pair<juce::StringArray, std::vector<std::shared_ptr<juce::Drawable>>> loadSvgResources()
{
    std::pair<juce::StringArray, std::vector<std::shared_ptr<juce::Drawable>>> result;
    for (auto* name : sortedResourceNames())
    {
        if (!juce::String (name).contains ("_svg"))
            continue;
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        if (data == nullptr)
            continue;
        result.first.add (name);
        // An SVG that can't be parsed adds a null pointer rather than being skipped, which would
        // shift later drawables against their names. Callers must check for null.
        result.second.push_back (
            createDrawableFromSvgText (juce::String::fromUTF8 (data, juce::jmax (0, size))));
    }
    return result;
}

std::pair<juce::StringArray, juce::Array<juce::Image>> loadImageResources()
{
    std::pair<juce::StringArray, juce::Array<juce::Image>> result;
    for (auto* name : sortedResourceNames())
    {
        // This look-up compares pointers, so name has to come from sortedResourceNames and not
        // from a copied string.
        const auto* original = BinaryData::getNamedResourceOriginalFilename (name);
        if (original == nullptr)
            continue;
        // The file type is read from the original file name, in lower case, so "Logo.PNG" counts
        // as a PNG. No file is opened; the File object serves only to split off the extension.
        const auto extension =
            juce::File::createFileWithoutCheckingPath (original).getFileExtension().toLowerCase();
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg")
            continue;
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        result.first.add (name);
        // Image data that can't be decoded still adds an invalid image, which keeps both lists
        // equally long.
        result.second.add (juce::ImageCache::getFromMemory (data, size));
    }
    return result;
}

// Collects numbered frames by name: base "spin" and index 3 give "spin_frame_03_png". Missing
// frames are skipped, so the result can be shorter than count and an index in it need not match
// the frame's number. A count of zero or less gives an empty array.
juce::Array<juce::Image> loadFrameImageResources (const juce::String& baseName, int count)
{
    juce::Array<juce::Image> frames;
    for (int i = 0; i < count; ++i)
    {
        const auto name = baseName + "_frame_" + juce::String (i).paddedLeft ('0', 2) + "_png";
        int size = 0;
        if (const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size))
            frames.add (juce::ImageCache::getFromMemory (data, size));
    }
    return frames;
}

// Returns null for empty text, for text that isn't valid XML and for XML that JUCE can't read as
// an SVG, so callers have to check the result.
std::shared_ptr<juce::Drawable> createDrawableFromSvgText (const juce::String& text)
{
    if (text.isEmpty())
        return {};
    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return {};
    return std::shared_ptr<juce::Drawable> (juce::Drawable::createFromSVG (*xml).release());
}

std::vector<std::shared_ptr<juce::Drawable>>
createDrawablesFromSvgTexts (const juce::StringArray& texts)
{
    std::vector<std::shared_ptr<juce::Drawable>> drawables;
    // Null results are kept, so the drawables line up with the texts by index.
    for (auto& text : texts)
        drawables.push_back (createDrawableFromSvgText (text));
    return drawables;
}

juce::DropShadow makeMenuShadow (juce::Colour colour)
{
    // withAlpha replaces the given colour's own opacity. The blur radius is 10 and the shadow
    // falls 2 pixels downwards.
    return juce::DropShadow (colour.withAlpha (0.7f), 10, { 0, 2 });
}

// Shared by popup menus and call-out boxes to give both the same shadow. Draw it before the shape
// itself, which then covers the inner part.
void drawMenuShadow (juce::Graphics& g, const juce::Path& path)
{
    makeMenuShadow (Palette::black).drawForPath (g, path);
}

float getStateAlpha (bool first, bool second, bool third)
{
    // The second flag outranks the first, and the first outranks the third: first and third
    // together give 0.7, and no flag at all gives 0.4.
    return second ? 1.0f : (first ? 0.7f : (third ? 0.5f : 0.4f));
}

// Movement of up to 9 pixels doesn't count as a drag, so a slightly shaky click remains a click;
// 10 pixels do.
bool isDragGesture (const juce::MouseEvent& event)
{
    return juce::roundToInt (event.getDistanceFromDragStart()) > 9;
}

juce::Rectangle<float> getRotaryArcBounds (float x, float y, float width, float height)
{
    // Both insets come from the width: 100 by 100 gives a square of 80 at (10, 10). The stroke for
    // that width is about 8.3, half of which fits in the margin of 10, so the arc stays inside the
    // knob's body.
    const auto inset = width / 10.0f;
    return { x + inset, y + inset, juce::jmax (0.0f, width - 2.0f * inset),
             juce::jmax (0.0f, height - 2.0f * inset) };
}

juce::PathStrokeType getRotaryStroke (float size)
{
    // Scales the line with the knob: a width of 120 gives a stroke of 10.
    return juce::PathStrokeType (size / 12.0f, juce::PathStrokeType::curved,
                                 juce::PathStrokeType::rounded);
}

float getFontStyleHeight (int style)
{
    // An out-of-range style falls back to the nearest valid one, so -1 reads entry 0. The table
    // needs numFontStyles entries for the upper limit to hold.
    return fontStyleHeights[juce::jlimit (0, (int) numFontStyles - 1, style)];
}
} // namespace quorlan
